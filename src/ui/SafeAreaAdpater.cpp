/*
 * Keeps stretched panels inside the device's safe area and sets how a root canvas matches its
 * reference resolution. A panel's Awake applies the area already held in the statics, if there is
 * one. Its Update then polls the device, converts a differing area from screen pixels to reference
 * units, stores it in the statics and sets the panel's offsets from it.
 */
#include "ui/SafeAreaAdpater.h"

#include <exception>

#include "core/LogSystem.h"
#include "device/DeviceTool.h"
#include "engine/data/Type.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

KALVORA_TYPE(SafeAreaAdpater, "", engine::Behaviour);
KALVORA_TYPE(ResolutionAdapter, "", engine::Behaviour);

using engine::Rect;
using engine::Vector2;

engine::Vector2 SafeAreaAdpater::referenceResolution_;
engine::Rect SafeAreaAdpater::referenceSafeArea_;

namespace {
const Kalvora::LoggerPtr& Log() {
    static const auto logger = Kalvora::LogSystem::GetLogger("SafeAreaAdpater");
    return logger;
}
} // namespace

void SafeAreaAdpater::ResetSharedForTest() {
    referenceResolution_ = Vector2();
    referenceSafeArea_ = Rect();
}

SafeAreaAdpater* SafeAreaAdpater::Bind(engine::GameObject* go) {
    if (!engine::IsAlive(go)) return nullptr;
    if (auto* existing = go->GetComponent<SafeAreaAdpater>()) return existing;
    return go->AddComponent<SafeAreaAdpater>();
}

void SafeAreaAdpater::Awake() {
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    rectTransform_ = rect;
    if (rect) {
        rect->SetAnchorMin(Vector2(0, 0));
        rect->SetAnchorMax(Vector2(1, 1));
    }
    // The first panel that finds a scaler above it sets the shared resolution; later panels keep
    // that value.
    if (referenceResolution_.x == 0 && referenceResolution_.y == 0) {
        if (auto* scaler = gameObject()->GetComponentInParent<engine::CanvasScaler>())
            referenceResolution_ = scaler->referenceResolution();
    }
    AdjustLayout();
}

void SafeAreaAdpater::AdjustLayout() {
    const Rect& r = referenceSafeArea_;
    auto* rect = rectTransform_.get();
    if (!rect || r.width == 0 || r.height == 0) return;
    const Vector2& R = referenceResolution_;
    // With the anchors on the parent's corners, offsetMin counts from the lower left and offsetMax
    // from the upper right. For a 2000 x 1000 reference and an area at (100, 0) of 1800 x 1000,
    // they become (100, 0) and (-100, 0).
    rect->SetOffsetMin(Vector2(r.x, r.y));
    rect->SetOffsetMax(Vector2(r.x + r.width - R.x, r.y + r.height - R.y));
}

void SafeAreaAdpater::Update() {
    if (CheckSafeAreaChanged()) AdjustLayout();
}

bool SafeAreaAdpater::CheckSafeAreaChanged() {
    const float now = engine::Time::time();
    if (lastCheckSafeAreaTime_ != 0 && double(now) < double(lastCheckSafeAreaTime_) + kCheckInterval)
        return false;
    // The time is stored before the device is read, so a failing read is tried again, and logged
    // again, only after the interval.
    lastCheckSafeAreaTime_ = now;
    auto* rect = rectTransform_.get();
    if (!rect || rect->offsetMin().x < 0) return false;
    Rect area;
    int32_t W = 0, H = 0;
    try {
        Kalvora::DeviceTool::GetScreenSafeAreaFix(area, W, H);
    } catch (const std::exception& e) {
        Log()->LogError(this, std::string("Reading the screen's safe area failed: ") + e.what());
        return false;
    }
    const int screenW = engine::Screen::width(), screenH = engine::Screen::height();
    if (W == 0) W = screenW;
    if (H == 0) H = screenH;
    // A 0 x 0 screen gives no scale: no change rather than infinite insets.
    if (W == 0 || H == 0) return false;
    const float sx = referenceResolution_.x / float(W);
    const float sy = referenceResolution_.y / float(H);
    if (area.width == float(screenW) && area.height == float(screenH)) return false;
    // The comparison uses this panel's own offset and not the shared area, so a panel still
    // follows when another one has recorded the change first.
    const Vector2 lowerLeft = rect->offsetMin();
    if (lowerLeft.x == sx * area.x && lowerLeft.y == sy * area.y) return false;
    referenceSafeArea_ = Rect(sx * area.x, sy * area.y, sx * area.width, sy * area.height);
    return true;
}

void ResolutionAdapter::Start() {
    canvas_ = gameObject()->GetComponent<engine::Canvas>();
    auto* canvas = canvas_.get();
    if (!canvas || !canvas->isRootCanvas()) return;
    if (!scaler_.get()) scaler_ = gameObject()->GetComponent<engine::CanvasScaler>();
    auto* scaler = scaler_.get();
    if (!scaler) return;
    const Vector2& ref = scaler->referenceResolution();
    const float screen = float(engine::Screen::width()) / float(engine::Screen::height());
    // A screen wider than the reference matches by height: 2400 x 1080 is about 2.22 against 1.78
    // for 1920 x 1080, which gives 1. Equal or narrower screens give 0.
    scaler->SetMatchWidthOrHeight(screen > ref.x / ref.y ? 1.0f : 0.0f);
}
