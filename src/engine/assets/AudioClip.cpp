/*
 * Holds audio either as interleaved floats in memory or as packed header facts without samples.
 * Create and the field setters size the buffer to samples times channels, and GetData and SetData
 * rely on that size for their bounds. CreateFromFile takes its counts from ReadAudioFileInfo and
 * leaves the buffer empty.
 */
#include "engine/assets/AudioClip.h"

#include <algorithm>
#include <limits>

#include "engine/assets/AudioFileInfo.h"
#include "engine/support/Console.h"

namespace engine {

namespace {
// The limit counts samples per channel, not seconds: 86,400,000 samples last 15 minutes at 96 kHz.
constexpr int kMaxSamples = 48000 * 60 * 30; // half an hour at 48 kHz
}

AudioClip::AudioClip(const AudioClip& other)
    : Object(other.name()), samples_(other.samples_), channels_(other.channels_),
      frequency_(other.frequency_), data_(other.data_), packed_(other.packed_) {}
AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, int lengthSamples, int channels,
                                             int frequency) {
    // Bad counts are refused here, whereas the field setters clamp them.
    if (lengthSamples <= 0 || lengthSamples > kMaxSamples || channels <= 0 || channels > 8 ||
        frequency <= 0 || frequency > 192000) {
        Console::LogError("AudioClip.Create: length, channels and frequency must be positive and in range");
        return nullptr;
    }
    auto clip = New<AudioClip>();
    clip->SetName(name);
    clip->samples_ = lengthSamples;
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->data_.assign(size_t(lengthSamples) * size_t(channels), 0.0f);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateFromFile(const std::string& name, const uint8_t* data,
                                                     size_t size, std::string* error) {
    auto clip = New<AudioClip>();
    clip->SetName(name);
    // Set before the header is read, so a clip from refused bytes is packed too. The result is
    // never null: a failure shows as length 0 and in the error text, with channels and frequency
    // left at their defaults.
    clip->packed_ = true;
    clip->samples_ = 0;
    AudioFileInfo info;
    std::string why;
    if (!ReadAudioFileInfo(data, size, info, why)) {
        if (error) *error = why;
        return clip;
    }
    // Frames arrive as 64 bits but are stored as int, so a larger count is refused instead of
    // truncated.
    if (info.frames > std::numeric_limits<int>::max()) {
        if (error) *error = "the file is too long";
        return clip;
    }
    clip->samples_ = int(info.frames);
    clip->channels_ = info.channels;
    clip->frequency_ = info.sampleRate;
    return clip;
}

bool AudioClip::GetData(std::vector<float>& data, int offsetSamples) const {
    if (packed_) return false;
    // An offset equal to the length is allowed and copies nothing. The check also keeps the
    // subtraction below from wrapping around.
    if (offsetSamples < 0 || offsetSamples > samples_) return false;
    size_t start = size_t(offsetSamples) * size_t(channels_);
    // The caller's vector sets how much is read and is not resized. With 100 stereo samples and
    // offset 90, start is 180 and at most 20 floats are copied; the rest of the vector keeps its
    // contents.
    size_t n = std::min(data.size(), data_.size() - start);
    std::copy_n(data_.begin() + std::ptrdiff_t(start), n, data.begin());
    return true;
}

bool AudioClip::SetData(const std::vector<float>& data, int offsetSamples) {
    if (packed_) return false;
    if (offsetSamples < 0 || offsetSamples > samples_) return false;
    size_t start = size_t(offsetSamples) * size_t(channels_);
    // Input that would run past the end of the clip is cut off, and the call still answers true.
    size_t n = std::min(data.size(), data_.size() - start);
    std::copy_n(data.begin(), n, data_.begin() + std::ptrdiff_t(start));
    return true;
}

void AudioClip::SetSamples(int n) {
    samples_ = std::clamp(n, 0, kMaxSamples);
    // Refilling discards earlier audio. As both setters recompute the full size, channels and
    // samples can be set in either order.
    data_.assign(size_t(samples_) * size_t(channels_), 0.0f);
}
void AudioClip::SetChannels(int n) {
    channels_ = std::clamp(n, 1, 8);
    data_.assign(size_t(samples_) * size_t(channels_), 0.0f);
}

void AudioClip::DeclareFields(FieldList<AudioClip>& f) {
    f.Property("channels", &AudioClip::channels, &AudioClip::SetChannels)
        .Property("frequency", &AudioClip::frequency,
                  [](AudioClip& c, int v) { c.frequency_ = std::max(v, 1); })
        .Property("samples", &AudioClip::samples, &AudioClip::SetSamples);
}

} // namespace engine
