#pragma once
// Audio clip data: samples per channel, channel count, frequency and the interleaved samples.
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
};

} // namespace engine
