#include "ui_visuals/UI3DDisplayCamera.h"

#include "engine/assets/Texture.h"
#include "engine/data/Type.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

KALVORA_TYPE(Kalvora::UI3DDisplayRecord, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::UI3DDisplayCamera, "Kalvora", engine::Behaviour);

namespace Kalvora {

using engine::GameObject;
using engine::Renderer;
using engine::Texture;
using engine::Transform;

namespace {

// Biases of captured textures: the bias before the first capture and the live captures.
struct BiasHold {
    engine::Ref<Texture> texture;
    float original = 0.0f;
    int captures = 0;
};
std::unordered_map<const Texture*, BiasHold>& Holds() {
    static std::unordered_map<const Texture*, BiasHold> holds;
    return holds;
}

void HoldBias(Texture* texture) {
    BiasHold& hold = Holds()[texture];
    if (hold.texture.get() != texture) hold = BiasHold{engine::Ref<Texture>(texture), texture->mipMapBias, 0};
    ++hold.captures;
    texture->mipMapBias = UI3DDisplayRecord::kDisplayMipMapBias;
}

// The bias to put back when one capture of `texture` ends, or false while others still hold it.
bool ReleaseBias(Texture* texture, float& bias) {
    auto it = Holds().find(texture);
    if (it == Holds().end() || it->second.texture.get() != texture) return true; // bias stays as saved
    if (--it->second.captures > 0) return false;
    bias = it->second.original;
    Holds().erase(it);
    return true;
}

} // namespace

void UI3DDisplayRecord::CaptureRenderer(Renderer* r, UI3DDisplayCamera* owner) {
    renderer = r;
    ownerCamera = owner;
    savedLayer = r->gameObject()->layer();
    savedEnabled = r->enabled();
    if (auto texture = r->mainTexture()) {
        capturedTexture = engine::Ref<Texture>(texture.get());
        savedMipMapBias = texture->mipMapBias;
        HoldBias(texture.get());
    }
}

void UI3DDisplayRecord::ManualDestroy() {
    Texture* texture = capturedTexture.get();
    capturedTexture = nullptr;
    // The texture's count is returned even when the renderer went first, so that its other
    // users get the bias back.
    float bias = savedMipMapBias;
    if (texture && ReleaseBias(texture, bias)) texture->mipMapBias = bias;
    Renderer* r = renderer.get();
    renderer = nullptr;
    if (!r) return;
    r->SetEnabled(savedEnabled);
    r->gameObject()->SetLayer(savedLayer);
}

void UI3DDisplayRecord::OnDestroy() {
    ManualDestroy();
}

void UI3DDisplayRecord::OnTransformParentChanged() {
    UI3DDisplayCamera* owner = ownerCamera.get();
    const Transform* cameraTransform = owner ? owner->transform() : nullptr;
    for (const Transform* t = transform(); t && cameraTransform; t = t->parent())
        if (t == cameraTransform) return;
    // Outside the camera's subtree: restored now; the next cull takes it again if it is
    // still shown.
    engine::Object::DestroyImmediate(this);
}

void UI3DDisplayCamera::SetDisplayObject(GameObject* object) {
    GameObject* current = shownObject_.get();
    if (object && current == object) return;
    if (current) {
        RestoreDisplayRenderers(current->transform());
        ForgetRenderers(current->transform());
    } else {
        rendererEntries_.clear(); // entries of an object destroyed meanwhile
    }
    shownObject_ = object;
}

void UI3DDisplayCamera::OnPreCull() {
    GameObject* shown = shownObject_.get();
    if (!shown) return;
    // A new cull number clears every visited flag at once. The walk also puts each visited
    // entry's renderer back on the display layer: the entries that stay are the visited ones.
    if (++cull_ == 0) {
        for (auto& item : rendererEntries_)
            item.second.visitedCull = 0;
        cull_ = 1;
    }
    visited_ = 0;
    RegisterRenderers(shown->transform());
    if (visited_ != rendererEntries_.size())
        std::erase_if(rendererEntries_,
                      [this](const auto& item) { return item.second.visitedCull != cull_; });
}

void UI3DDisplayCamera::OnDisable() {
    if (GameObject* shown = shownObject_.get()) RestoreDisplayRenderers(shown->transform());
}

void UI3DDisplayCamera::RegisterRenderers(Transform* transform) {
    auto it = rendererEntries_.find(transform);
    if (it == rendererEntries_.end() || it->second.transformId != transform->GetInstanceID()) {
        DisplayRendererEntry entry;
        entry.transformId = transform->GetInstanceID();
        Renderer* r = transform->gameObject()->GetComponent<Renderer>();
        // A renderer disabled at first sight is not taken while its entry lives.
        if (r && r->enabled()) {
            entry.renderer = r;
            entry.record = GetOrCreateRecord(transform, r);
        }
        it = rendererEntries_.insert_or_assign(transform, std::move(entry)).first;
    } else if (Renderer* r = it->second.renderer.get(); r && !it->second.record.get()) {
        it->second.record = GetOrCreateRecord(transform, r);
    }
    DisplayRendererEntry& entry = it->second;
    if (entry.visitedCull != cull_) ++visited_;
    entry.visitedCull = cull_;
    // Again each cull, in case other code moved it.
    if (Renderer* r = entry.renderer.get(); r && entry.record.get())
        r->gameObject()->SetLayer(displayLayer_ & 31);
    const int count = transform->childCount();
    for (int i = 0; i < count; ++i) {
        Transform* child = transform->GetChild(i);
        if (child->gameObject()->activeSelf()) RegisterRenderers(child);
    }
}

UI3DDisplayRecord* UI3DDisplayCamera::GetOrCreateRecord(Transform* transform, Renderer* renderer) {
    GameObject* go = transform->gameObject();
    if (auto* existing = go->GetComponent<UI3DDisplayRecord>()) return existing;
    auto* record = renderer->gameObject()->AddComponent<UI3DDisplayRecord>();
    record->SetHideFlags(engine::HideFlags::DontSave);
    record->CaptureRenderer(renderer, this);
    renderer->gameObject()->SetLayer(displayLayer_ & 31);
    return record;
}

void UI3DDisplayCamera::RestoreDisplayRenderers(Transform* transform) {
    GameObject* go = transform->gameObject();
    if (go->GetComponent<Renderer>()) {
        if (auto* record = go->GetComponent<UI3DDisplayRecord>()) {
            record->ManualDestroy();
            engine::Object::DestroyImmediate(record);
        }
    }
    if (auto it = rendererEntries_.find(transform); it != rendererEntries_.end()) it->second.record = nullptr;
    const int count = transform->childCount();
    for (int i = 0; i < count; ++i)
        RestoreDisplayRenderers(transform->GetChild(i));
}

void UI3DDisplayCamera::ForgetRenderers(Transform* transform) {
    rendererEntries_.erase(transform);
    const int count = transform->childCount();
    for (int i = 0; i < count; ++i)
        ForgetRenderers(transform->GetChild(i));
}

} // namespace Kalvora
