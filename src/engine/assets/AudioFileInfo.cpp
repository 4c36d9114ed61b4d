/*
 * Reads an audio file's header by letting libsndfile pull bytes from memory through callbacks.
 * ReadAudioFileInfo puts a Span on its stack and passes it as the user pointer; the callbacks move
 * its position, which stays between 0 and the size.
 */
#include "engine/assets/AudioFileInfo.h"

#include <algorithm>
#include <cstring>
#include <sndfile.h>

namespace engine {

namespace {

// Virtual I/O over a read-only span of bytes.
struct Span {
    const uint8_t* data;
    sf_count_t size;
    sf_count_t at = 0;
};

sf_count_t Length(void* user) {
    return static_cast<Span*>(user)->size;
}
sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto& s = *static_cast<Span*>(user);
    sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? s.at + offset : s.size + offset;
    // Seeking exactly to the end is allowed; a refused seek leaves the position as it was.
    if (to < 0 || to > s.size) return -1;
    s.at = to;
    return s.at;
}
sf_count_t Read(void* out, sf_count_t count, void* user) {
    auto& s = *static_cast<Span*>(user);
    // Reads are cut at the end of the span: at 40 of 44 bytes, a request for 16 returns 4.
    const sf_count_t n = std::clamp<sf_count_t>(s.size - s.at, 0, std::max<sf_count_t>(count, 0));
    if (n > 0) std::memcpy(out, s.data + s.at, size_t(n));
    s.at += n;
    return n;
}
sf_count_t Write(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t Tell(void* user) {
    return static_cast<Span*>(user)->at;
}

} // namespace

bool ReadAudioFileInfo(const uint8_t* data, size_t size, AudioFileInfo& info, std::string& error) {
    Span span{data, sf_count_t(size)};
    SF_VIRTUAL_IO io{&Length, &Seek, &Read, &Write, &Tell};
    // Zeroed because libsndfile expects the format field to be 0 when opening for reading.
    SF_INFO header{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &header, &span);
    if (!file) {
        // With no handle to ask, the null argument fetches the error of the failed open.
        error = sf_strerror(nullptr);
        return false;
    }
    // Closing before the checks covers both exits; the header is a local copy and stays readable.
    sf_close(file);
    if (header.channels <= 0 || header.samplerate <= 0 || header.frames < 0) {
        error = "the file names no channels, sample rate or length";
        return false;
    }
    info.frames = header.frames;
    info.channels = header.channels;
    info.sampleRate = header.samplerate;
    return true;
}

bool IsAudioFileExtension(const std::string& ext) {
    // The match is exact: ".WAV" and "wav" both give false.
    return ext == ".wav" || ext == ".ogg" || ext == ".flac";
}

} // namespace engine
