#pragma once
// Height fog: VerticalFog on the main camera owns the fog's current colour, density and
// height band, publishes them as global shader values around each render of its camera and
// blends to the settings of the atmosphere area the player is in. AreaAtmosphere trigger
// volumes push their settings onto the fog's area stack on entry and pop them on exit;
// VerticalFogAttach lets another camera render with the same fog.
#include <list>
#include <memory>

#include "engine/math/Color.h"
#include "engine/physics/Triggers3D.h"
#include "engine/render/CameraPass.h"
#include "engine/scene/Component.h"

namespace Kalvora {

class AreaAtmosphere;
class VerticalFog;

// One area's fog settings.
struct AtmosphereValues {
    engine::Color color{0.35f, 0.35f, 0.65f, 1};
    float density = 0.5f, startHeight = 0, endHeight = -5;
    float transmitTime = 0.5f;
};

// An element of the fog's area stack. It keeps a copy of the area's values taken when the
// area is destroyed, so the fog never reads a destroyed component.
struct AtmosphereNode {
    engine::Ref<AreaAtmosphere> area;
    AtmosphereValues copy;
    const VerticalFog* owner = nullptr; // null once off the stack
    AtmosphereValues Values() const;
};
using AtmosphereNodePtr = std::shared_ptr<AtmosphereNode>;

class VerticalFog : public engine::Behaviour,
                    public engine::IPreRenderHandler,
                    public engine::IPostRenderHandler {
  public:
    static constexpr const char* kKeyword = "ENABLE_VERTICAL_FOG";
    static int VerticalFogColorKey();
    static int VerticalFogParamKey();

    engine::Color color{0.35f, 0.35f, 0.65f, 1};
    float density = 0.5f;
    float startHeight = 0;
    float endHeight = -5;

    engine::Color Color() const { return color; }
    void SetColor(const engine::Color& c) { color = c; }
    float Density() const { return density; }
    void SetDensity(float v) { density = v; }
    float StartHeight() const { return startHeight; }
    void SetStartHeight(float v) { startHeight = v; }
    float EndHeight() const { return endHeight; }
    void SetEndHeight(float v) { endHeight = v; }

    AtmosphereNodePtr AddAreaAtmosphere(AreaAtmosphere* area);
    void RemoveAreaAtmosphere(const AtmosphereNodePtr& node);
    void UpdateShaderSetting();
    // The before- and after-render steps (also run for an attached camera).
    void BeforeRender();
    void AfterRender();

    // Read by tests.
    float transmitLeftTime() const { return transmitLeftTime_; }
    float transmitTotalTime() const { return transmitTotalTime_; }
    size_t stackSize() const { return atmosphereStack_.size(); }
    AtmosphereValues keeper() const { return keeper_; }

    void Update() override;
    void OnPreRender() override { BeforeRender(); }
    void OnPostRender() override { AfterRender(); }
    void OnDestroy() override;
    static void DeclareFields(engine::FieldList<VerticalFog>& f);

  private:
    void Restart(bool pushed);
    AtmosphereValues Current() const;
    void SetCurrent(const AtmosphereValues& v);

    AtmosphereValues keeper_, from_, to_;
    float transmitLeftTime_ = -1, transmitTotalTime_ = -1;
    std::list<AtmosphereNodePtr> atmosphereStack_;
};

class AreaAtmosphere : public engine::Behaviour, public engine::ITriggerHandler {
  public:
    engine::Ref<VerticalFog> verticalFog;
    engine::Color vfogColor{0.35f, 0.35f, 0.65f, 1};
    float vfogDensity = 0.5f;
    float vfogStartHeight = 0;
    float vfogEndHeight = -5;
    float transmitTime = 0.5f;

    engine::Color VFogColor() const { return vfogColor; }
    float VFogDensity() const { return vfogDensity; }
    float VFogStartHeight() const { return vfogStartHeight; }
    float VFogEndHeight() const { return vfogEndHeight; }
    float TransmitTime() const { return transmitTime; }
    AtmosphereValues Values() const;

    int enterCount() const { return enterCount_; }
    const AtmosphereNodePtr& node() const { return node_; }

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    static void DeclareFields(engine::FieldList<AreaAtmosphere>& f);

  private:
    int enterCount_ = 0;
    AtmosphereNodePtr node_;
};

class VerticalFogAttach : public engine::Behaviour,
                          public engine::IPreRenderHandler,
                          public engine::IPostRenderHandler {
  public:
    static constexpr const char* kMultipleFogs = "Single VerticalFog Expected! Multi In{0}";
    engine::Ref<VerticalFog> vertical_fog;

    void Awake() override;
    void OnPreRender() override;
    void OnPostRender() override;
    static void DeclareFields(engine::FieldList<VerticalFogAttach>&) {}
};

} // namespace Kalvora
