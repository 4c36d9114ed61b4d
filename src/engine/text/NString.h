#pragma once
// Nullable text. The engine's null text and "" are different values for asset names and
// error texts (an empty error means success, a missing one means "not set"), so those use
// NString; everything else uses std::string.
#include <optional>
#include <string>

namespace engine {

using NString = std::optional<std::string>;

inline bool IsNullOrEmpty(const NString& text) {
    return !text || text->empty();
}

} // namespace engine
