#pragma once
// ASCII case folding for names (bundle and asset paths, script modules, protocol tokens):
// only 'A'-'Z' change, whatever locale the host has set, so the same name folds the same way
// everywhere. Text shown to people uses ToLower/ToUpper (Utf.h) instead.
#include <algorithm>
#include <string>
#include <string_view>

namespace engine {

constexpr char AsciiLowerChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string AsciiLower(std::string text) {
    for (char& c : text)
        c = AsciiLowerChar(c);
    return text;
}
inline std::string AsciiLower(std::string_view text) {
    return AsciiLower(std::string(text));
}
inline std::string AsciiLower(const char* text) {
    return AsciiLower(std::string(text));
}

constexpr bool AsciiEqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLowerChar(x) == AsciiLowerChar(y);
           });
}

} // namespace engine
