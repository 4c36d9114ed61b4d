#pragma once
// Decoder of map masks: strict standard Base64 text whose bytes are five LZMA property bytes
// followed by a raw LZMA stream without a size field, ended by the end-of-stream marker.
// Decoding is bounded: the output may not exceed the caller's cap, and the dictionary the
// decoder allocates is clamped to that cap (a stream never reaches back past its own output),
// so a forged header or an endless stream cannot exhaust memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Strict standard Base64 (A-Z a-z 0-9 + /, '=' padding to a multiple of four; no white
// space). Returns false with `error` set on any other text; `out` is replaced only on success.
bool DecodeBase64(std::string_view text, std::vector<uint8_t>& out, std::string& error);
std::string EncodeBase64(const uint8_t* data, size_t size);

class MaskDecoder {
  public:
    static constexpr const char* kTooShort = "input .lzma is too short";

    MaskDecoder();
    ~MaskDecoder();
    MaskDecoder(const MaskDecoder&) = delete;
    MaskDecoder& operator=(const MaskDecoder&) = delete;

    // Decodes `packed` (property bytes and raw stream) into `out`, at most `cap` bytes;
    // `expected` (0: unknown) sizes the output buffer up front. On failure returns false with
    // `error` set and leaves `out` empty.
    bool Decode(const uint8_t* packed, size_t size, size_t cap, std::vector<uint8_t>& out, std::string& error,
                size_t expected = 0);
    // Base64 text, then Decode.
    bool DecodeText(std::string_view base64, size_t cap, std::vector<uint8_t>& out, std::string& error,
                    size_t expected = 0);

    // Memory the decoder needs for the last stream's (clamped) properties, in bytes.
    uint64_t lastMemoryUsage() const { return lastMemory_; }

  private:
    struct Stream;
    Stream* stream_;
    uint64_t lastMemory_ = 0;
    std::vector<uint8_t> scratch_;
};

} // namespace engine
