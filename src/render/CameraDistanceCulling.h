#pragma once
// Distance culling. CameraCullingDistance gives its camera a cull distance per object layer;
// CameraCullObj switches its object's GameObjectAttach off while the object is beyond its
// cull distance from the main camera or behind it. CameraCullObjMgr refreshes all of them at
// most every 0.2 s, driven by a frame service after the update phase.
#include <memory>
#include <unordered_set>
#include <vector>

#include "core/Singleton.h"
#include "engine/data/Field.h"
#include "engine/scene/Component.h"
#include "ui/GameObjectAttach.h"

namespace engine {
class Camera;
}

namespace Kalvora {

struct CameraLayerInfo {
    int layer = 0;
    float distance = 0; // 0 or less: the layer uses the camera's far plane
    CameraLayerInfo() = default;
    CameraLayerInfo(int l, float d) : layer(l), distance(d) {}
};

class CameraCullingDistance : public engine::Behaviour {
  public:
    std::vector<CameraLayerInfo> CullDistances;

    // Raises IndexOutOfRangeException at the first entry whose layer is outside 0..31; the
    // camera keeps its old distances then.
    void UpdateDistances();
    // A negative distance is ignored.
    void SetDistance(int layer, float distance);

    void Start() override;
    static void AddRequired(engine::GameObject& go);
    static void DeclareFields(engine::FieldList<CameraCullingDistance>&) {}

  private:
    engine::Ref<engine::Camera> camera_;
};

class CameraCullObj;

class CameraCullObjMgr : public Singleton<CameraCullObjMgr> {
  public:
    static constexpr double kRefreshInterval = 0.2;

    void AddCullObj(CameraCullObj* obj);
    void RemoveCullObj(CameraCullObj* obj);
    // Throttled refresh of every member; members added or removed meanwhile take effect after.
    void UpdateCull();

    size_t count() const { return cullObjs_.size(); }
    float nextCheckCullTime = 0;

  private:
    void EnsureFrameService();
    std::unordered_set<CameraCullObj*> cullObjs_;
    std::vector<engine::Ref<CameraCullObj>> walk_; // reused: a refresh allocates nothing
    std::weak_ptr<int> serviceToken_;
};

class CameraCullObj : public engine::Behaviour {
  public:
    int cullDistance = 50;
    bool isCulled = true;
    engine::Ref<GameObjectAttach> objAttach;

    void RefreshCullStatus();
    // The same against a camera pose read once for a whole refresh.
    void RefreshCullStatus(const engine::Vector3& cameraPosition, const engine::Vector3& cameraForward);
    void SetIsCulled(bool culled);

    void Awake() override;
    void OnDestroy() override;
    static void AddRequired(engine::GameObject& go);
    static void DeclareFields(engine::FieldList<CameraCullObj>& f);
};

} // namespace Kalvora
