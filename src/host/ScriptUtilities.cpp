#include "host/ScriptUtilities.h"

#include <memory>
#include <vector>

#include "engine/content/Md5.h"
#include "engine/scene/GameObject.h"
#include "engine/support/Errors.h"
#include "engine/text/Utf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Kalvora {

namespace {

uint32_t Reduce(const engine::Md5::Digest& d) {
    return static_cast<uint32_t>(d[0]) | static_cast<uint32_t>(d[1]) << 8 |
           static_cast<uint32_t>(d[2]) << 16 | static_cast<uint32_t>(d[3]) << 24;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

uint32_t MD5::GetMD5FromString(std::string_view data) {
    return Reduce(engine::Md5::OfText(data));
}

uint32_t MD5::GetMD5FromFile(const std::string& filePath) {
    std::string error;
    std::optional<engine::Md5::Digest> digest;
    try {
        digest = engine::Md5::OfFile(filePath, &error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!digest) throw engine::IOException("GetMD5FromFile fail:" + error);
    return Reduce(*digest);
}

std::string MD52::GetMD5(std::string_view data) {
    return engine::Md5::HexOfText(data);
}

int32_t StringUtil::GetCharacterCount(std::string_view text) {
    return static_cast<int32_t>(engine::Utf16Length(text));
}

std::string StringUtil::Substring(std::string_view text, int32_t start, int32_t length) {
    if (start < 0) throw engine::ArgumentOutOfRangeException("StartIndex cannot be less than zero.");
    if (length < 0) throw engine::ArgumentOutOfRangeException("Length cannot be less than zero.");
    // The rest of the range is checked by the cut itself.
    return engine::Utf16Substring(text, static_cast<size_t>(start), static_cast<size_t>(length));
}

int32_t StringUtil::LastIndexOf(std::string_view text, std::string_view value) {
    return static_cast<int32_t>(engine::Utf16LastIndexOf(text, value));
}

void IosAudit::ChangeUISkinColor(engine::GameObject* gameobj, std::string_view hex) {
    if (!gameobj) return;
    const auto images = gameobj->GetComponentsInChildren<engine::Image>(true);
    const auto rawImages = gameobj->GetComponentsInChildren<engine::RawImage>(true);
    if (images.empty() || rawImages.empty()) return;
    if (hex.size() < 8)
        throw engine::ArgumentOutOfRangeException("The colour text needs eight hexadecimal digits");
    float channel[4];
    for (int i = 0; i < 4; ++i) {
        const int high = HexDigit(hex[static_cast<size_t>(2 * i)]),
                  low = HexDigit(hex[static_cast<size_t>(2 * i + 1)]);
        if (high < 0 || low < 0) throw engine::FormatException("Could not find any recognizable digits.");
        channel[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    const engine::Color color(channel[0], channel[1], channel[2], channel[3]);
    for (auto* image : images)
        image->SetColor(color);
    for (auto* raw : rawImages)
        raw->SetColor(color);
}

engine::TweenPtr TestExtensions::DoNumberTo(engine::Text* text, int32_t from, int32_t to, float duration,
                                            std::function<void()> complete) {
    auto value = std::make_shared<int32_t>(from);
    engine::Ref<engine::Text> target(text);
    engine::TweenPtr tween =
        engine::Tweens::ToInt([value] { return *value; }, [value](int v) { *value = v; }, to, duration);
    tween->OnUpdate([value, target] {
        if (target) target->SetText(std::to_string(*value));
    });
    tween->OnComplete([complete = std::move(complete)] {
        if (complete) complete();
    });
    return tween;
}

} // namespace Kalvora
