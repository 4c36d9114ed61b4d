#pragma once
// Layer bits of culling and collision masks. The index is taken modulo 32, so a bad index
// never shifts out of range.
#include <cstdint>

namespace engine {

constexpr int LayerBit(int layer) {
    return int(1u << (unsigned(layer) & 31u));
}
constexpr bool MaskHasLayer(int mask, int layer) {
    return (unsigned(mask) & unsigned(LayerBit(layer))) != 0;
}

} // namespace engine
