/*
 * Holds small widget behaviours and helpers: a weighted length limit for input fields, graphics
 * that draw nothing, and functions for sprite loading, listeners and tweens. The input limit works
 * in two stages, a coarse one in the field while typing and an exact one when editing ends. Work
 * that finishes later holds its widget through an engine::Ref and checks it before use.
 */
#include "ui/WidgetHelpers.h"

#include <memory>

#include "assets/AssetPools.h"
#include "engine/data/Type.h"
#include "engine/render/Camera.h"
#include "engine/support/Errors.h"
#include "engine/text/Utf.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/RectTransformUtility.h"
#include "ui/RequireAlive.h"

KALVORA_TYPE(TextInputLimitChar, "", engine::Behaviour);
KALVORA_TYPE(Kalvora::UIBlock, "Kalvora", engine::Graphic);
KALVORA_TYPE(Kalvora::UIBlockPolygon, "Kalvora", engine::Graphic);

// ---- TextInputLimitChar ----

void TextInputLimitChar::DeclareFields(engine::FieldList<TextInputLimitChar>& f) {
    f.Add("maxCharacters", &TextInputLimitChar::maxCharacters);
}

void TextInputLimitChar::Awake() {
    auto* field = GetComponent<engine::InputField>();
    if (!field) return;
    textInput_ = engine::Ref<engine::InputField>(field);
    // ASCII characters weigh less than 1, so the field must admit more than maxCharacters. With a
    // maximum of 10 it takes 20, while 15 ASCII characters (9.75) survive Trim and a 16th (10.4)
    // does not.
    field->characterLimit = 2 * maxCharacters;
    field->onEndEdit.AddListener([this](const std::string&) { Trim(); });
}

// Returns a length in bytes that falls on a code point boundary, so cutting there does not split a
// character.
std::size_t TextInputLimitChar::KeptLength(std::string_view text, int32_t maxCharacters) {
    const float limit = float(maxCharacters);
    float sum = 0.0f; // 32-bit, so the sums land where the field's own count lands
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t next = i;
        const char32_t c = engine::NextCodePoint(text, next);
        if (c >= 0x10000) {
            // Two units of weight 1: the pair stays or goes whole.
            if (sum + 1.0f > limit) break;
            sum += 1.0f;
            // The index has not advanced yet, so stopping here drops the whole pair. At a sum of 9
            // with a limit of 10 the first unit fits, the second does not, and neither is kept.
            if (sum + 1.0f > limit) break;
            sum += 1.0f;
        } else {
            sum += c < 0x80 ? 0.65f : 1.0f;
            // A sum equal to the limit is still accepted; the character that passes it is left out
            // because i has not moved.
            if (sum > limit) break;
        }
        i = next;
    }
    return i;
}

void TextInputLimitChar::Trim() {
    auto* field = textInput_.get();
    if (!field) return;
    const std::string& text = field->text();
    const std::size_t kept = KeptLength(text, maxCharacters);
    // Within the limit nothing is written back, so the field raises no change.
    if (kept != text.size()) field->SetText(text.substr(0, kept));
}

// ---- UIBlock, UIBlockPolygon ----

namespace Kalvora {

void UIBlock::OnPopulateMesh(engine::MeshBuilder& builder) {
    // An empty mesh leaves the graphic in place with nothing to draw.
    builder.Clear();
}

void UIBlockPolygon::OnPopulateMesh(engine::MeshBuilder& builder) {
    builder.Clear();
}

bool UIBlockPolygon::IsRaycastLocationValid(const engine::Vector2& screenPoint,
                                            const engine::Camera* eventCamera) const {
    // The search is made once, even if it finds nothing, so a collider added after the first call
    // is not noticed.
    if (!looked_) {
        looked_ = true;
        collider_ = engine::Ref<engine::PolygonCollider2D>(GetComponent<engine::PolygonCollider2D>());
    }
    const auto* collider = collider_.get();
    // Without a collider no point counts as a hit.
    if (!collider) return false;
    // With no camera the screen point is tested as it is, which fits only if the collider lies in
    // screen coordinates.
    if (!eventCamera) return collider->OverlapPoint(screenPoint);
    engine::Vector3 world;
    if (!engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(rectTransform(), screenPoint,
                                                                          eventCamera, world))
        return false;
    // The collider is flat, so the depth of the world point is dropped.
    return collider->OverlapPoint(engine::Vector2(world.x, world.y));
}

} // namespace Kalvora

// ---- extension methods ----

void ImageExtensions::LoadSprite(engine::Image* image, const engine::NString& bundleName,
                                 const engine::NString& spriteName, std::function<void()> complete) {
    // The image may be destroyed before the sprite arrives, so the callback keeps a reference it
    // can test instead of the bare pointer.
    engine::Ref<engine::Image> target(image);
    auto& pool = Kalvora::SpritePool::Instance();
    pool.Load(
        Kalvora::AssetID(bundleName, spriteName),
        [target, complete = std::move(complete)](const std::shared_ptr<engine::Sprite>& sprite) {
            // After a failed load neither the image changes nor complete runs, so a caller cannot
            // rely on complete to learn that loading is over.
            if (!sprite) return;
            auto& sprites = Kalvora::SpritePool::Instance();
            if (auto* i = target.get()) {
                sprites.SetImageSprite(i, sprite);
                if (complete) complete();
            }
            // Runs whether or not the image still exists, and only after SetImageSprite has had
            // the sprite.
            sprites.Free(sprite);
        },
        true);
}

void InputFieldExtensions::AddEndEditListener(engine::InputField* inputField,
                                              std::function<void(const std::string&)> call) {
    Kalvora::RequireAlive(inputField).onEndEdit.AddListener(std::move(call));
}

void SliderExtensions::AddValueChangedListener(engine::Slider* slider, std::function<void(float)> call) {
    Kalvora::RequireAlive(slider).onValueChanged.AddListener(std::move(call));
}

engine::TweenPtr SliderExtensions::DoValueLiner(engine::Slider* slider, float from, float to, float duration,
                                                std::function<void()> complete, bool fromNow) {
    auto& s = Kalvora::RequireAlive(slider);
    // With fromNow the passed start is ignored: a slider at 0.4 starts from 0.4 even if from is 0.
    if (fromNow) from = s.value();
    // The getter and setter share this number, which outlives the function because both closures
    // own it. The tween therefore reads its own progress and not the slider's value, which the
    // slider may have adjusted.
    auto value = std::make_shared<float>(from);
    engine::Ref<engine::Slider> target(&s);
    auto tween = engine::Tweens::To([value] { return *value; },
                                    [value, target](float v) {
                                        *value = v;
                                        // If the slider is gone the tween still runs to its end,
                                        // so complete can be called without a slider.
                                        if (auto* t = target.get()) t->SetValue(v);
                                    },
                                    to, duration);
    tween->SetEase(engine::Ease::Linear);
    if (complete) tween->OnComplete(std::move(complete));
    return tween;
}

engine::TweenPtr CanvasGroupExtensions::DoAlpha(engine::CanvasGroup* canvasGroup, float initial, float to,
                                                float duration) {
    engine::Ref<engine::CanvasGroup> target(&Kalvora::RequireAlive(canvasGroup));
    // The starting alpha comes from the argument and not from the group, and the group itself is
    // first written when the tween calls the setter.
    auto value = std::make_shared<float>(initial);
    return engine::Tweens::To([value] { return *value; },
                              [value, target](float v) {
                                  *value = v;
                                  if (auto* g = target.get()) g->SetAlpha(v);
                              },
                              to, duration);
}
