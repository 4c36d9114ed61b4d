#pragma once
// The device's language as the engine numbers it; Unknown when the device does not say.
#include <cstdint>
#include <string>

namespace engine {

enum class SystemLanguage : int32_t {
    Afrikaans = 0,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown
};

// The enumeration name ("ChineseSimplified"), or the number for a value without one.
std::string SystemLanguageName(SystemLanguage language);
// The value of a name or a number ("Russian", "30"); Unknown for anything else.
SystemLanguage ParseSystemLanguage(const std::string& text);

} // namespace engine
