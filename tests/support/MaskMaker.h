#pragma once
// Test-side writer of map masks: LZMA "alone" data without its eight size bytes, as Base64.
#include <lzma.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/MaskCodec.h"

namespace kalvora::test {

// Five property bytes and the raw stream (with its end marker).
inline std::vector<uint8_t> PackMask(const std::vector<uint8_t>& cells, uint32_t dictSize = 1u << 16) {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    options.dict_size = dictSize;
    lzma_stream s = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&s, &options) != LZMA_OK) throw std::runtime_error("lzma_alone_encoder");
    std::vector<uint8_t> out(cells.size() + cells.size() / 2 + 1024);
    s.next_in = cells.data();
    s.avail_in = cells.size();
    s.next_out = out.data();
    s.avail_out = out.size();
    const lzma_ret ret = lzma_code(&s, LZMA_FINISH);
    const size_t n = out.size() - s.avail_out;
    lzma_end(&s);
    if (ret != LZMA_STREAM_END) throw std::runtime_error("lzma_code");
    out.resize(n);
    out.erase(out.begin() + 5, out.begin() + 13); // the size field
    return out;
}

inline std::string MaskText(const std::vector<uint8_t>& packed) {
    return engine::EncodeBase64(packed.data(), packed.size());
}

inline std::string MakeMask(const std::vector<uint8_t>& cells) {
    return MaskText(PackMask(cells));
}

} // namespace kalvora::test
