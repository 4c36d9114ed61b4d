#pragma once
// Makes a display camera see the object shown in the UI. Before each cull of the camera it
// walks the shown object's active hierarchy and puts every renderer that was enabled when first
// met on the display layer (the only layer the camera sees), with the main texture's mipmap bias
// at -5. A UI3DDisplayRecord on each such object remembers the layer, enabled flag and bias and
// puts them back when the object stops being shown, leaves the camera's subtree, or the
// record goes.
//
// The bias belongs to the shared texture: a texture captured by several records keeps its
// first-seen bias and a count, and gets that bias back when its last record restores.
#include <cstdint>
#include <unordered_map>

#include "engine/data/Field.h"
#include "engine/render/CameraPass.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace Kalvora {

class UI3DDisplayCamera;

class UI3DDisplayRecord : public engine::Behaviour {
  public:
    static constexpr float kDisplayMipMapBias = -5.0f;

    // Takes the renderer's state and applies the texture bias.
    void CaptureRenderer(engine::Renderer* renderer, UI3DDisplayCamera* owner);
    // Puts the captured state back; a second call does nothing.
    void ManualDestroy();

    void OnDestroy() override;
    void OnTransformParentChanged() override;

    static void DeclareFields(engine::FieldList<UI3DDisplayRecord>&) {}

    int32_t savedLayer = 0;
    bool savedEnabled = false;
    float savedMipMapBias = 0.0f;
    engine::Ref<engine::Renderer> renderer;
    engine::Ref<UI3DDisplayCamera> ownerCamera;
    engine::Ref<engine::Texture> capturedTexture;
};

// A weak handle that keeps the address too, so that the per-cull walk tells a live object
// without taking a strong reference (main thread only).
template <class T> struct DisplayHandle {
    DisplayHandle& operator=(T* object) {
        ref = object;
        raw = object;
        return *this;
    }
    T* get() const { return raw && !ref.weak().expired() && !raw->IsDestroyed() ? raw : nullptr; }
    engine::Ref<T> ref;
    T* raw = nullptr;
};

// One transform of the shown hierarchy met by a cull.
struct DisplayRendererEntry {
    int transformId = 0;      // tells the keyed transform from a later one at the same address
    uint32_t visitedCull = 0; // the visited flag: the number of the cull that last met it
    DisplayHandle<engine::Renderer> renderer;
    DisplayHandle<UI3DDisplayRecord> record;
};

class UI3DDisplayCamera : public engine::Behaviour, public engine::IPreCullHandler {
  public:
    // A different object first restores and forgets the old one's renderers; null clears.
    void SetDisplayObject(engine::GameObject* object);
    engine::GameObject* shownObject() const { return shownObject_.get(); }
    // Objects go on layer (displayLayer & 31), the layer the camera's mask holds.
    int32_t displayLayer() const { return displayLayer_; }
    void SetDisplayLayer(int32_t layer) { displayLayer_ = layer; }
    size_t entryCount() const { return rendererEntries_.size(); }

    void OnPreCull() override;
    void OnDisable() override;

    static void DeclareFields(engine::FieldList<UI3DDisplayCamera>&) {}

  private:
    void RegisterRenderers(engine::Transform* transform);
    UI3DDisplayRecord* GetOrCreateRecord(engine::Transform* transform, engine::Renderer* renderer);
    void RestoreDisplayRenderers(engine::Transform* transform);
    void ForgetRenderers(engine::Transform* transform);

    engine::Ref<engine::GameObject> shownObject_;
    std::unordered_map<const engine::Transform*, DisplayRendererEntry> rendererEntries_;
    int32_t displayLayer_ = 0;
    uint32_t cull_ = 0;
    size_t visited_ = 0;
};

} // namespace Kalvora
