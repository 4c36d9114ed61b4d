#pragma once
// Small components that scene and template data put on objects to adjust materials and
// renderers. Where an object carries a KalvoraRenderer, a component that changes materials
// writes that component's list (so keywords, queues and render effects keep working); only
// without one does it write the engine renderer's shared materials.
#include <memory>
#include <string>
#include <vector>

#include "core/ListenerList.h"
#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Kalvora {

class KalvoraRenderer;

// Gives its renderer a private copy of a template material with its own main texture, once,
// at creation; the copy is destroyed with the component.
class BatchRenderer : public engine::Behaviour {
  public:
    // "The template material."
    std::shared_ptr<engine::Material> templateMaterial;
    // "The main texture"
    std::shared_ptr<engine::Texture> mainTexture;

    const std::shared_ptr<engine::Material>& TemplateMaterial() const { return templateMaterial; }
    const std::shared_ptr<engine::Texture>& MainTexture() const { return mainTexture; }
    // The copy made at creation (null when none was made).
    const std::shared_ptr<engine::Material>& batchMaterial() const { return copy_; }

    void Awake() override;
    void OnDestroy() override;
    static void DeclareFields(engine::FieldList<BatchRenderer>& f);

  private:
    std::shared_ptr<engine::Material> copy_;
};

} // namespace Kalvora

// A named set of materials for one renderer.
struct MaterialRecord {
    std::string name;
    engine::MaterialList materials;

    const std::string& Name() const { return name; }
    // Onto the renderer's KalvoraRenderer when its object has one, else its shared materials.
    void Active(engine::Renderer& renderer) const;
    static void DeclareFields(engine::FieldList<MaterialRecord>& f);
};

// Switches a renderer between named material sets on the scripts' request.
class MaterialSwitcher : public engine::Behaviour {
  public:
    engine::Ref<engine::Renderer> renderer;
    std::vector<MaterialRecord> materials;

    // Out of range, or no renderer: nothing happens.
    void Switch(int index);
    // The first record named exactly so; none: nothing happens.
    void Switch(const std::string& name);
    static void DeclareFields(engine::FieldList<MaterialSwitcher>& f);
};

// Sets the mip-map bias of its textures while enabled, and 0 when disabled (not the earlier
// value). Acts whether or not the game is playing.
class MipmapControl : public engine::Behaviour {
  public:
    float mipMapBias = -1.0f;
    std::vector<std::shared_ptr<engine::Texture>> textures;

    void OnEnable() override;
    void OnDisable() override;
    static void DeclareFields(engine::FieldList<MipmapControl>& f);

  private:
    void SetBias(float bias);
};

// A group of scene renderers, listed process-wide from creation to destruction.
class SceneRenderers : public engine::Behaviour {
  public:
    using GroupList = Kalvora::ListenerList<SceneRenderers*>;

    // The live groups in creation order.
    static GroupList& Instances();
    // Every KalvoraRenderer of the group's object and its children (inactive ones too),
    // collected on the first read and never refreshed. Destroyed entries read as none.
    const std::vector<engine::Ref<Kalvora::KalvoraRenderer>>& Renderers();

    void Awake() override;
    void OnDestroy() override;
    static void DeclareFields(engine::FieldList<SceneRenderers>&) {}

  private:
    std::vector<engine::Ref<Kalvora::KalvoraRenderer>> renderers_;
    bool collected_ = false;
    GroupList::NodePtr node_;
};

// Shows its effect objects only while it sits under a 3D model view of the UI; checked when
// its object's parent changes while playing (the authored states stand until then).
class LimitSceneEffects : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> effects;

    void CheckEffects();
    void ShowEffects();
    void OnTransformParentChanged() override;
    static void DeclareFields(engine::FieldList<LimitSceneEffects>& f);

  private:
    void SetEffectsActive(bool active);
};

// Renderer-and-material pairs for the scripts.
class OcclusionObject : public engine::Behaviour {
  public:
    // A value: scripts get copies.
    struct OcclusionItme {
        engine::Ref<engine::GameObject> renderer; // a scene object, despite its name
        std::shared_ptr<engine::Material> occlusionMaterial;
        static void DeclareFields(engine::FieldList<OcclusionItme>& f);
    };

    std::vector<OcclusionItme> items;
    const std::vector<OcclusionItme>& Items() const { return items; }
    static void DeclareFields(engine::FieldList<OcclusionObject>& f);
};
