#pragma once
// The header of an audio file (WAV, Ogg Vorbis, FLAC, whatever libsndfile reads), read from
// bytes in memory: frames per channel, channels and sample rate. Nothing is decoded beyond
// the header, so the cost is bounded by the header, not by the length of the sound.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

struct AudioFileInfo {
    int64_t frames = 0;
    int channels = 0;
    int sampleRate = 0;
};

// True with `info` filled when libsndfile accepts the bytes; false with its message otherwise.
bool ReadAudioFileInfo(const uint8_t* data, size_t size, AudioFileInfo& info, std::string& error);

// The extensions the content builder packs as audio clips (lower case, with the point).
bool IsAudioFileExtension(const std::string& lowerExtension);

} // namespace engine
