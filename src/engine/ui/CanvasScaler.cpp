/*
 * Works out a canvas's scale factor from constant or screen-relative settings, and combines the
 * CanvasGroup values on and above an object. The scaler's setters store their value and call
 * Handle, which passes the result of ComputeScaleFactor to the canvas on the same object;
 * CanvasUpdate holds the enabled scalers so that a screen change calls Handle too. The group
 * queries share ForGroups, which walks up the hierarchy.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/support/Console.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdate.h"

namespace engine {

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    mode_ = mode;
    Handle();
}
void CanvasScaler::SetScaleFactor(float factor) {
    // The canvas refuses factors of 0 or less, so the constant is held at 0.01 or above.
    constantFactor_ = std::max(factor, 0.01f);
    Handle();
}
void CanvasScaler::SetReferenceResolution(const Vector2& resolution) {
    reference_ = resolution;
    Handle();
}
void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
    matchMode_ = mode;
    Handle();
}
void CanvasScaler::SetMatchWidthOrHeight(float match) {
    match_ = std::clamp(match, 0.0f, 1.0f);
    Handle();
}

float CanvasScaler::ComputeScaleFactor() {
    if (mode_ == ScaleMode::ConstantPixelSize) return constantFactor_;
    float w = float(Screen::width()), h = float(Screen::height());
    if (!(reference_.x > 0) || !(reference_.y > 0) || !(w > 0) || !(h > 0)) {
        if (!warned_) {
            warned_ = true;
            Console::LogWarning("CanvasScaler on '" + name() + "': reference resolution " +
                                    reference_.ToString() + " or screen " + std::to_string(Screen::width()) +
                                    " x " + std::to_string(Screen::height()) +
                                    " gives no scale; the scale factor stays 1",
                                this);
        }
        return 1.0f;
    }
    warned_ = false;
    // Screen 1600 x 600 against 800 x 600: logW is 1 and logH is 0, so match 0.5 gives 2 ^ 0.5,
    // about 1.41, while Expand gives 1 and Shrink gives 2.
    float logW = std::log2(w / reference_.x), logH = std::log2(h / reference_.y);
    float factor;
    switch (matchMode_) {
    case ScreenMatchMode::Expand:
        factor = std::min(w / reference_.x, h / reference_.y);
        break;
    case ScreenMatchMode::Shrink:
        factor = std::max(w / reference_.x, h / reference_.y);
        break;
    default:
        factor = std::pow(2.0f, logW + (logH - logW) * match_);
        break;
    }
    return std::isfinite(factor) && factor > 0 ? factor : 1.0f;
}

void CanvasScaler::Handle() {
    if (!IsActive()) return;
    Canvas* canvas = GetComponent<Canvas>();
    // A nested canvas reads its root's factor, so it is left alone here.
    if (!canvas || !canvas->isRootCanvas()) return;
    canvas->SetScaleFactor(ComputeScaleFactor());
    canvas->referencePixelsPerUnit = referencePixelsPerUnit;
}

void CanvasScaler::OnEnable() {
    CanvasUpdate::AddScaler(this);
    Handle();
}
void CanvasScaler::OnDisable() {
    CanvasUpdate::RemoveScaler(this);
    // Goes back to 1, not to a factor the canvas had before the scaler was enabled.
    if (Canvas* canvas = GetComponent<Canvas>()) canvas->SetScaleFactor(1.0f);
}

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

namespace {
// Calls f on the enabled groups, nearest first. A group with ignoreParentGroups still counts
// itself, then ends the walk.
template <class F> void ForGroups(const GameObject* from, F&& f) {
    for (const GameObject* go = from; go; go = go->Parent())
        for (auto& c : go->components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (!group || !group->isActiveAndEnabled()) continue;
            f(*group);
            if (group->ignoreParentGroups) return;
        }
}
} // namespace

// Alpha 0.5 below a group of 0.8 gives 0.4; without groups the result is 1.
float CanvasGroup::GroupAlpha(const GameObject* from) {
    float alpha = 1.0f;
    ForGroups(from, [&](const CanvasGroup& g) { alpha *= g.alpha(); });
    return alpha;
}
// One group that is not interactable is enough to refuse; without groups the answer is true.
bool CanvasGroup::GroupsAllowInteraction(const GameObject* from) {
    bool allowed = true;
    ForGroups(from, [&](const CanvasGroup& g) { allowed = allowed && g.interactable; });
    return allowed;
}
bool CanvasGroup::GroupsBlockRaycasts(const GameObject* from) {
    bool blocks = true;
    ForGroups(from, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
    return blocks;
}

} // namespace engine
