#pragma once
// Small static utilities the scripts call: 32-bit MD5 reductions, the hex digest, string
// operations counted in 16-bit text units, a recolouring of a screen's images, and a counting
// number tween on a UI text.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/Tween.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace Kalvora {

class MD5 {
  public:
    // The first four digest bytes read little-endian.
    static uint32_t GetMD5FromString(std::string_view data);
    // Raises IOException "GetMD5FromFile fail:..." when the file cannot be read.
    static uint32_t GetMD5FromFile(const std::string& filePath);
};

class MD52 {
  public:
    static std::string GetMD5(std::string_view data);
};

class StringUtil {
  public:
    static int32_t GetCharacterCount(std::string_view text);
    // Raises ArgumentOutOfRangeException for a range outside the text.
    static std::string Substring(std::string_view text, int32_t start, int32_t length);
    static int32_t LastIndexOf(std::string_view text, std::string_view value);
};

class IosAudit {
  public:
    // "RRGGBBAA". Applied only when the object holds both images and raw images; a bad colour
    // text raises FormatException before anything changes.
    static void ChangeUISkinColor(engine::GameObject* gameobj, std::string_view hex);
};

class TestExtensions {
  public:
    static engine::TweenPtr DoNumberTo(engine::Text* text, int32_t from, int32_t to, float duration,
                                       std::function<void()> complete);
};

} // namespace Kalvora
