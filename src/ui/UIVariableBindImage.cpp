/*
 * Two binds that put asset variables into image widgets through loads that finish by callback.
 * Each records the wanted asset before asking for it, and a completion is checked against the
 * current state before it touches the widget. The sprite bind compares asset IDs and gives the
 * load's reference back at once. The raw image bind compares request numbers and holds its texture
 * until the asset changes or the bind is unbound or freed.
 */
#include "ui/UIVariableBindImage.h"

#include "engine/data/Type.h"
#include "engine/runtime/Application.h"
#include "engine/support/Console.h"
#include "engine/text/Format.h"
#include "ui/UIImageLoads.h"

KALVORA_TYPE(Kalvora::UIVariableBindImage, "Kalvora", Kalvora::UIVariableBind);
KALVORA_TYPE(Kalvora::UIVariableBindRawImage, "Kalvora", Kalvora::UIVariableBind);

namespace Kalvora {

// ---- sprite and fill ----

namespace {
Logger& ImageLogger() {
    static const LoggerPtr logger = LogSystem::GetLogger("UIVariableBindImage");
    return *logger;
}
Logger& RawImageLogger() {
    static const LoggerPtr logger = LogSystem::GetLogger("UIVariableBindRawImage");
    return *logger;
}
} // namespace

// The base call comes first and may already bind and request a sprite, which is why ApplySprite
// looks up the image for itself as well.
void UIVariableBindImage::Awake() {
    UIVariableBind::Awake();
    if (!image_) image_ = GetComponent<engine::Image>();
    AutoDisable(); // an image without a sprite starts hidden
}

void UIVariableBindImage::BindVariables() {
    engine::Assert(!spriteVariable_ && !fillVariable_, "the bind holds a variable already");
    // Slots 0 and 1 keep the two handlers unequal, so when both names lead to the same variable
    // each removal takes out its own handler.
    const UIVariableAction sprite = Handler(&UIVariableBindImage::ApplySprite, 0);
    spriteVariable_ = BindName(spriteBind, ImageLogger(), sprite, sprite);
    if (spriteVariable_) ApplySprite();
    const UIVariableAction fill = Handler(&UIVariableBindImage::ApplyFill, 1);
    fillVariable_ = BindName(fillAmountBind, ImageLogger(), fill, fill);
    if (fillVariable_) ApplyFill();
}

void UIVariableBindImage::UnbindVariables() {
    Unsubscribe(spriteVariable_);
    Unsubscribe(fillVariable_);
    spriteVariable_.reset();
    fillVariable_.reset();
}

void UIVariableBindImage::ApplySprite() {
    if (!image_) image_ = GetComponent<engine::Image>();
    engine::Image* image = image_.get();
    if (!image || !spriteVariable_) return;
    const AssetID& next = spriteVariable_->assetValue;
    // An unchanged asset starts no second load; only the enabled state is brought up to date.
    if (next == current_) {
        AutoDisable();
        return;
    }
    current_ = next;
    if (current_.IsEmpty()) {
        image->SetSprite(nullptr);
        AutoDisable();
        return;
    }
    // The image keeps its sprite until the completion; a later change makes this one stale.
    engine::Ref<UIVariableBindImage> self(this);
    // Copied for the callback, because current_ may name another asset by the time the load
    // completes.
    const AssetID requested = current_;
    UIImageLoads::Current().LoadSprite(
        requested, [self, requested](const std::shared_ptr<engine::Sprite>& sprite) {
            // Given back before the bind is looked up, so a bind destroyed in the meantime leaves
            // no reference behind.
            if (sprite) UIImageLoads::Current().FreeSprite(sprite); // the load's own reference
            if (UIVariableBindImage* bind = self.get()) bind->OnSprite(requested, sprite);
        });
}

void UIVariableBindImage::OnSprite(const AssetID& requested, const std::shared_ptr<engine::Sprite>& sprite) {
    engine::Image* image = image_.get();
    if (!image) return;
    if (!sprite)
        engine::Console::LogError(engine::Format("Load sprite {0} failed.", requested), gameObject());
    // After a change from A to B, the completion for A stops here, though a failure of A has been
    // logged by then. The check is by asset, not by request: after A, B, A, a completion of either
    // A load is applied.
    if (!(requested == current_)) return;
    UIImageLoads::Current().SetImageSprite(image, sprite); // a null sprite leaves the previous one
    if (autoFitNativeSize && sprite) image->SetNativeSize();
    AutoDisable();
}

// With autoDisable off the enabled state is left alone.
void UIVariableBindImage::AutoDisable() {
    if (!autoDisable) return;
    if (engine::Image* image = image_.get()) image->SetEnabled(image->sprite() != nullptr);
}

void UIVariableBindImage::ApplyFill() {
    if (!image_) image_ = GetComponent<engine::Image>();
    // Without an image there is nothing to fill.
    if (engine::Image* image = image_.get(); image && fillVariable_)
        image->SetFillAmount(fillVariable_->floatValue);
}

void UIVariableBindImage::DeclareFields(engine::FieldList<UIVariableBindImage>& f) {
    f.Add("spriteBind", &UIVariableBindImage::spriteBind)
        .Add("fillAmountBind", &UIVariableBindImage::fillAmountBind)
        .Add("autoFitNativeSize", &UIVariableBindImage::autoFitNativeSize)
        .Add("autoDisable", &UIVariableBindImage::autoDisable);
}

// ---- raw image ----

UIVariableBindRawImage::~UIVariableBindRawImage() {
    // Freed without its destruction step (never created): what it holds goes back still.
    if (held_) UIImageLoads::Current().FreeTexture(held_);
    if (early_) UIImageLoads::Current().FreeTexture(early_);
}

void UIVariableBindRawImage::SetNativeSize(const std::string&) {
    if (engine::RawImage* raw = rawImage_.get()) raw->SetNativeSize();
}

// The base call may bind and start a load while created_ is still false; a completion arriving
// inside it is parked by OnTexture. The image is disabled before the parked texture is shown,
// because Show enables it again.
void UIVariableBindRawImage::Awake() {
    UIVariableBind::Awake();
    created_ = true;
    rawImage_ = GetComponent<engine::RawImage>();
    engine::RawImage* raw = rawImage_.get();
    if (raw) raw->SetEnabled(false); // hidden until a completion shows it
    // A separate flag is needed because a failed load parks a null texture, which Show must still
    // report.
    if (hasEarly_) {
        // Completed inside the Load call made while the table bound the subtree.
        auto texture = std::move(early_);
        early_.reset();
        hasEarly_ = false;
        if (raw)
            Show(current_, texture);
        else if (texture)
            UIImageLoads::Current().FreeTexture(texture);
    }
    if (!textureVariable_) return;
    // Returns without a new load when binding has already requested this asset.
    Apply();
}

void UIVariableBindRawImage::BindVariables() {
    engine::Assert(!textureVariable_, "the bind holds a variable already");
    const UIVariableAction handler = Handler(&UIVariableBindRawImage::Apply);
    textureVariable_ = BindName(textureBind, RawImageLogger(), handler, handler);
    if (textureVariable_) Apply();
}

void UIVariableBindRawImage::UnbindVariables() {
    Unsubscribe(textureVariable_);
    textureVariable_.reset();
    ReleaseHeld();
    ++request_; // completions still under way are stale now
}

// Both pointers are cleared after being given back, so neither a later call nor the destructor
// frees the same texture twice. Outside play the held texture is dropped without a call to
// FreeTexture.
void UIVariableBindRawImage::ReleaseHeld() {
    if (held_ && engine::Application::isPlaying()) UIImageLoads::Current().FreeTexture(held_);
    held_.reset();
    if (early_) UIImageLoads::Current().FreeTexture(early_);
    early_.reset();
    hasEarly_ = false;
}

void UIVariableBindRawImage::Apply() {
    if (!textureVariable_) return;
    const AssetID& next = textureVariable_->assetValue;
    if (next == current_) return;
    ReleaseHeld();
    current_ = next;
    // Counted up for an empty asset too, so clearing the variable also makes a pending load stale.
    // If A was request 1 and B is request 2, A's completion arrives with 1, differs from request_
    // and only frees its texture.
    const uint64_t request = ++request_;
    if (current_.IsEmpty()) {
        if (engine::RawImage* raw = rawImage_.get()) raw->SetTexture(nullptr); // enabled state stays
        return;
    }
    engine::Ref<UIVariableBindRawImage> self(this);
    const AssetID requested = current_;
    UIImageLoads::Current().LoadTexture(
        requested, [self, request, requested](const std::shared_ptr<engine::Texture>& texture) {
            if (UIVariableBindRawImage* bind = self.get())
                bind->OnTexture(request, requested, texture);
            else if (texture)
                UIImageLoads::Current().FreeTexture(texture);
        });
}

void UIVariableBindRawImage::OnTexture(uint64_t request, const AssetID& requested,
                                       const std::shared_ptr<engine::Texture>& texture) {
    if (request != request_) {
        // For an asset no longer current: given back at once, nothing changes.
        if (texture) UIImageLoads::Current().FreeTexture(texture);
        return;
    }
    // Before Awake the raw image has not been looked up, so the result waits there, null or not.
    if (!created_) {
        early_ = texture;
        hasEarly_ = true;
        return;
    }
    // No widget to show it on: the reference goes straight back instead of being held.
    if (!rawImage_) {
        if (texture) UIImageLoads::Current().FreeTexture(texture);
        return;
    }
    Show(requested, texture);
}

// Takes over the load's reference until ReleaseHeld or the destructor returns it. Callers must
// have checked that the raw image exists. Unlike a failed sprite, a failed texture replaces the
// previous one with null, and the image is enabled all the same.
void UIVariableBindRawImage::Show(const AssetID& requested, const std::shared_ptr<engine::Texture>& texture) {
    held_ = texture;
    if (!texture)
        engine::Console::LogError(engine::Format("Load texture {0} failed.", requested), gameObject());
    engine::RawImage* raw = rawImage_.get();
    raw->SetTexture(texture);
    raw->SetEnabled(true);
    if (autoFitNativeSize) raw->SetNativeSize();
}

void UIVariableBindRawImage::DeclareFields(engine::FieldList<UIVariableBindRawImage>& f) {
    f.Add("textureBind", &UIVariableBindRawImage::textureBind)
        .Add("autoFitNativeSize", &UIVariableBindRawImage::autoFitNativeSize);
}

} // namespace Kalvora
