#pragma once
// Bundle names come from downloaded manifests and from scripts and are joined into cache
// paths and URLs, so they are checked before any such use.
#include <optional>
#include <string>
#include <string_view>

namespace Kalvora {

class BundleNames {
  public:
    // Null when the name is safe; otherwise the reason. Refused: the empty name, an empty,
    // "." or ".." segment, a leading '/', any '\\', a drive prefix ("c:"), a control
    // character.
    static std::optional<std::string> Check(std::string_view name);
    static bool IsSafe(std::string_view name) { return !Check(name).has_value(); }

    // Percent-encodes every byte a URL path cannot carry as is; '/' stays.
    static std::string EncodePath(std::string_view text);
    // As EncodePath, for a query value ('/' encoded too).
    static std::string EncodeQuery(std::string_view text);

    // True when text is exactly 32 lower-case hex digits (a hash's text form).
    static bool IsHashText(std::string_view text);
    // True when fileName is prefix + "-" + a hash text.
    static bool IsHashedName(std::string_view fileName, std::string_view prefix);
};

} // namespace Kalvora
