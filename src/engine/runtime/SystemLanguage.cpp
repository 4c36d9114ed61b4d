/*
 * Converts between SystemLanguage values and text through one table of names indexed by the enum's
 * number. Both directions share that table and its size as the range limit, so a name or an
 * in-range number read by the parser always gives a value that the name function can spell.
 */
#include "engine/runtime/SystemLanguage.h"

#include <array>
#include <charconv>

namespace engine {

namespace {
// Must keep the order of the enum, since the position is the value: "Russian" stands at 30,
// "Unknown" last at 42. The size is spelled out, so with a name missing the last entry would be a
// null pointer that the lookups below would use.
constexpr std::array<const char*, 43> kNames = {"Afrikaans",
                                                "Arabic",
                                                "Basque",
                                                "Belarusian",
                                                "Bulgarian",
                                                "Catalan",
                                                "Chinese",
                                                "Czech",
                                                "Danish",
                                                "Dutch",
                                                "English",
                                                "Estonian",
                                                "Faroese",
                                                "Finnish",
                                                "French",
                                                "German",
                                                "Greek",
                                                "Hebrew",
                                                "Hungarian",
                                                "Icelandic",
                                                "Indonesian",
                                                "Italian",
                                                "Japanese",
                                                "Korean",
                                                "Latvian",
                                                "Lithuanian",
                                                "Norwegian",
                                                "Polish",
                                                "Portuguese",
                                                "Romanian",
                                                "Russian",
                                                "SerboCroatian",
                                                "Slovak",
                                                "Slovenian",
                                                "Spanish",
                                                "Swedish",
                                                "Thai",
                                                "Turkish",
                                                "Ukrainian",
                                                "Vietnamese",
                                                "ChineseSimplified",
                                                "ChineseTraditional",
                                                "Unknown"};
} // namespace

std::string SystemLanguageName(SystemLanguage language) {
    const auto value = static_cast<int32_t>(language);
    // The lower bound matters because the underlying type is signed: a cast from -1 would
    // otherwise index far outside the table.
    if (value >= 0 && value < static_cast<int32_t>(kNames.size())) return kNames[static_cast<size_t>(value)];
    // A value of 99 gives "99", which ParseSystemLanguage turns into Unknown rather than back into
    // 99.
    return std::to_string(value);
}

SystemLanguage ParseSystemLanguage(const std::string& text) {
    // Names are tried first and must match exactly, including case: "russian" is not found here
    // and, not being a number either, ends as Unknown.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (text == kNames[i]) return static_cast<SystemLanguage>(i);
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be the number: "30" gives Russian, while "30x" stops before the end
    // and fails. Empty text and overflow set ec, and "-1" parses but falls to the range check.
    if (ec == std::errc() && end == text.data() + text.size() && value >= 0 &&
        value < static_cast<int32_t>(kNames.size()))
        return static_cast<SystemLanguage>(value);
    return SystemLanguage::Unknown;
}

} // namespace engine
