#pragma once
// Audio clip data: samples per channel, channel count, frequency and the interleaved samples.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Field.h"
#include "engine/scene/Object.h"

namespace engine {

class AudioClip : public Object {
  public:
    AudioClip() = default;
    AudioClip(const AudioClip& other);
    ~AudioClip() override;

    // lengthSamples per channel; null (and an error line) for counts out of range.
    static std::shared_ptr<AudioClip> Create(const std::string& name, int lengthSamples, int channels,
                                             int frequency);
    // A clip packed from an audio file: the header's frames, channels and rate, read with
    // libsndfile; no samples are kept. Bytes libsndfile refuses give a clip of length 0, and
    // `error` (when given) its message.
    static std::shared_ptr<AudioClip> CreateFromFile(const std::string& name, const uint8_t* data,
                                                     size_t size, std::string* error = nullptr);
    // Packed clips keep no samples: GetData and SetData answer false for them.
    bool packed() const { return packed_; }

    int samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Seconds.
    float length() const { return frequency_ > 0 ? float(samples_) / float(frequency_) : 0.0f; }
    // Interleaved samples from `offsetSamples` (per channel) on; false when out of range.
    bool GetData(std::vector<float>& data, int offsetSamples) const;
    bool SetData(const std::vector<float>& data, int offsetSamples);

    static void DeclareFields(FieldList<AudioClip>& f);

  private:
    void SetSamples(int n);
    void SetChannels(int n);
    int samples_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
    std::vector<float> data_;
    bool packed_ = false;
};

} // namespace engine
