/*
 * Turns Base64 text into packed LZMA bytes and those into the mask's bytes, within a size limit
 * set by the caller. DecodeText unpacks the text into a scratch buffer and passes it to Decode,
 * which reads the properties, sets up liblzma and grows the output until the end marker or the
 * limit. Bad input comes back as false with an error text, not as an exception. A decoder keeps
 * its liblzma stream and scratch buffer between calls, so two threads must not use one at the same
 * time.
 */
#include "engine/platform/MaskCodec.h"

#include <lzma.h>

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::string LzmaMessage(lzma_ret ret) {
    switch (ret) {
    case LZMA_MEM_ERROR:
        return "out of memory";
    case LZMA_OPTIONS_ERROR:
        return "unsupported LZMA properties";
    case LZMA_DATA_ERROR:
        return "corrupt LZMA data";
    case LZMA_BUF_ERROR:
        return "LZMA data is truncated";
    case LZMA_PROG_ERROR:
        return "LZMA decoder misuse";
    default:
        return "LZMA error " + std::to_string(int(ret));
    }
}

} // namespace

bool DecodeBase64(std::string_view text, std::vector<uint8_t>& out, std::string& error) {
    if (text.size() % 4 != 0) {
        error = "invalid Base64 text: length " + std::to_string(text.size()) + " is not a multiple of 4";
        return false;
    }
    size_t pad = 0;
    // At most two '=' count as padding; a third stays in the body and fails there as a bad
    // character.
    if (!text.empty() && text.back() == '=') pad = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    const size_t body = text.size() - pad;
    uint32_t acc = 0;
    int bits = 0;
    for (size_t i = 0; i < body; ++i) {
        const int v = Sextet(text[i]);
        if (v < 0) {
            error = "invalid Base64 text: bad character at offset " + std::to_string(i);
            return false;
        }
        // Old bits fall off the top of acc, which does no harm because at most six are still
        // waiting. For "QQ==" both sextets are 16: acc becomes 1040 with 12 bits, 1040 >> 4 gives
        // the byte 65, and four zero bits remain. "QR==" ends with 1041, whose lowest bit is set,
        // and is refused after the loop.
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(uint8_t(acc >> bits));
        }
    }
    // The unused low bits of the last sextet must be zero (canonical form).
    if (bits > 0 && (acc & ((1u << bits) - 1)) != 0) {
        error = "invalid Base64 text: non-zero padding bits";
        return false;
    }
    out = std::move(bytes);
    return true;
}

std::string EncodeBase64(const uint8_t* data, size_t size) {
    std::string s;
    s.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        // Missing bytes of the last group count as zero, and '=' replaces the sextets that hold
        // nothing else: the single byte 0x41 gives "QQ==".
        const uint32_t n = uint32_t(data[i]) << 16 | (i + 1 < size ? uint32_t(data[i + 1]) << 8 : 0) |
                           (i + 2 < size ? uint32_t(data[i + 2]) : 0);
        s += kAlphabet[n >> 18 & 63];
        s += kAlphabet[n >> 12 & 63];
        s += i + 1 < size ? kAlphabet[n >> 6 & 63] : '=';
        s += i + 2 < size ? kAlphabet[n & 63] : '=';
    }
    return s;
}

// Defined here so that the header does not need lzma.h. The initialiser must be in place before
// liblzma first sees the stream; each Decode then sets up its decoder over the previous one, and
// lzma_end runs only in the destructor.
struct MaskDecoder::Stream {
    lzma_stream strm = LZMA_STREAM_INIT;
};

MaskDecoder::MaskDecoder() : stream_(new Stream) {}

MaskDecoder::~MaskDecoder() {
    lzma_end(&stream_->strm);
    delete stream_;
}

bool MaskDecoder::DecodeText(std::string_view base64, size_t cap, std::vector<uint8_t>& out,
                             std::string& error, size_t expected) {
    // Cleared before the Base64 step, so an error there also leaves the output empty.
    out.clear();
    if (!DecodeBase64(base64, scratch_, error)) return false;
    const bool ok = Decode(scratch_.data(), scratch_.size(), cap, out, error, expected);
    scratch_.clear();
    scratch_.shrink_to_fit();
    return ok;
}

bool MaskDecoder::Decode(const uint8_t* packed, size_t size, size_t cap, std::vector<uint8_t>& out,
                         std::string& error, size_t expected) {
    out.clear();
    if (size < 5) {
        error = kTooShort;
        return false;
    }
    // liblzma expects the filter list to end with an LZMA_VLI_UNKNOWN entry.
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_ret ret = lzma_properties_decode(&filters[0], nullptr, packed, 5);
    if (ret != LZMA_OK) {
        error = "bad LZMA properties: " + LzmaMessage(ret);
        return false;
    }
    auto* options = static_cast<lzma_options_lzma*>(filters[0].options);
    // The stream never refers further back than what it has written, so a dictionary larger
    // than the output cap is never needed.
    const uint64_t clamp = std::max<uint64_t>(LZMA_DICT_SIZE_MIN, std::min<uint64_t>(cap, UINT32_MAX));
    // With a cap of 100 the clamp is liblzma's minimum of 4096; a header that asks for less than
    // the clamp keeps its own size.
    if (options->dict_size > clamp) options->dict_size = uint32_t(clamp);
    lastMemory_ = lzma_raw_decoder_memusage(filters);
    ret = lzma_raw_decoder(&stream_->strm, filters);
    // Released before ret is looked at, so the failure path frees it too.
    free(options); // liblzma allocates the options with the default allocator
    if (ret != LZMA_OK) {
        error = "LZMA decoder: " + LzmaMessage(ret);
        return false;
    }
    lzma_stream& s = stream_->strm;
    s.next_in = packed + 5;
    s.avail_in = size - 5;
    // One byte of room beyond the cap tells an over-long stream from one that fills it.
    // Sizes stay below cap + 1 without overflow on 32-bit targets.
    const size_t limit = cap + 1;
    // Guesses four times the packed size; comparing with limit / 4 first keeps the product from
    // overflowing. With a cap of 65536, 5000 stream bytes give 20000, while 20000 stream bytes
    // give the full 65537.
    size_t guess = (size - 5) > limit / 4 ? limit : std::max<size_t>(4096, (size - 5) * 4);
    // One byte beyond the expected size, so a stream of exactly that size ends without a
    // regrowth.
    if (expected > 0) guess = std::min(limit, expected + 1);
    // The floor of 4096 can exceed a small limit, hence this second minimum.
    out.resize(std::min(limit, guess));
    size_t written = 0;
    bool ok = false;
    for (;;) {
        if (written == out.size()) {
            // A full buffer larger than the cap means the stream is too long. Otherwise the buffer
            // doubles up to the limit: for a cap of 10000 it goes 4096, 8192, 10001.
            if (out.size() > cap) break;
            out.resize(out.size() > limit / 2 ? limit : out.size() * 2);
        }
        // Set again in each round, because resize may have moved the buffer.
        s.next_out = out.data() + written;
        s.avail_out = out.size() - written;
        ret = lzma_code(&s, LZMA_FINISH);
        written = out.size() - s.avail_out;
        if (ret == LZMA_STREAM_END) {
            ok = true;
            break;
        }
        // A full buffer only needs more room. LZMA_OK with room left means the input ran out
        // before the end marker.
        if (ret == LZMA_OK && s.avail_out == 0) continue;
        if (ret == LZMA_OK || ret == LZMA_BUF_ERROR) {
            error = "LZMA data is truncated (no end marker after " + std::to_string(written) + " bytes)";
        } else {
            error = LzmaMessage(ret);
        }
        out.clear();
        return false;
    }
    // The end marker can also arrive in the round that fills the extra byte, so the size is
    // checked here as well.
    if (!ok || written > cap) {
        error = "mask decompresses to more than " + std::to_string(cap) + " bytes";
        out.clear();
        return false;
    }
    out.resize(written);
    return true;
}

} // namespace engine
