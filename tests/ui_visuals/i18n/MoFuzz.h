#pragma once
// The catalogue fuzz target's body: one byte buffer through the reader, every lookup kind and
// the plural rule. Anything but a catalogue or a FormatException is a fault.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/platform/MoCatalog.h"
#include "engine/support/Errors.h"

namespace kalvora::test {

inline void FuzzMoCatalog(const uint8_t* data, size_t size) {
    std::shared_ptr<engine::MoCatalog> mo;
    try {
        mo = engine::MoCatalog::Load(std::span<const uint8_t>(data, size));
    } catch (const engine::FormatException&) {
        return;
    }
    for (int64_t n :
         {INT64_MIN, int64_t{-1}, int64_t{0}, int64_t{1}, int64_t{2}, int64_t{5}, int64_t{21}, INT64_MAX}) {
        (void)mo->plural().Index(n);
        (void)mo->GetPluralString("apple", "apples", n);
        (void)mo->GetParticularPluralString("menu", "file", "files", n);
    }
    (void)mo->GetString("Hello");
    (void)mo->GetParticularString("menu", "Open");
}

} // namespace kalvora::test
