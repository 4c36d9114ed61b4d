/*
 * Maps 32 layer indices to names and back through one shared table, filled with default names on
 * first use.
 */
#include "engine/render/LayerNames.h"

#include <array>

namespace engine {

namespace {
struct Table {
    std::array<std::string, 32> names;
    int lookups = 0;
    Table() {
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
    }
};
Table& T() {
    static Table table;
    return table;
}
} // namespace

int LayerMask::NameToLayer(const std::string& name) {
    Table& t = T();
    ++t.lookups;
    // Unnamed slots hold empty strings, so without this an empty name would match layer 3 in a
    // fresh table.
    if (name.empty()) return -1;
    // Of duplicate names, the lowest index wins.
    for (int i = 0; i < 32; ++i)
        if (t.names[size_t(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? T().names[size_t(layer)] : std::string();
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) T().names[size_t(layer)] = std::move(name);
}

int LayerMask::lookups() {
    return T().lookups;
}

void LayerMask::ResetForTest() {
    // Also zeroes the lookup count.
    T() = Table();
}

} // namespace engine
