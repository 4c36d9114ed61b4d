/*
 * Culls by distance in two independent ways: per layer, through the camera's own layer distances,
 * and per object, by switching attachments. For the second, Awake adds an object to the manager's
 * set and OnDestroy takes it out. A frame service registered with the current world calls
 * UpdateCull, which hands the main camera's pose to the members. A member compares that pose with
 * its own position and touches its attachment only when the result changes.
 */
#include "render/CameraDistanceCulling.h"

#include <array>
#include <cstdint>
#include <string>

#include "engine/data/Type.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/support/Errors.h"

KALVORA_TYPE(Kalvora::CameraCullingDistance, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::CameraCullObj, "Kalvora", engine::Behaviour);

namespace Kalvora {

void CameraCullingDistance::AddRequired(engine::GameObject& go) {
    if (!go.GetComponent<engine::Camera>()) go.AddComponent<engine::Camera>();
}

void CameraCullingDistance::Start() {
    camera_ = engine::Ref<engine::Camera>(GetComponent<engine::Camera>());
    UpdateDistances();
}

void CameraCullingDistance::UpdateDistances() {
    // Starts at zero, so a layer without a positive entry goes back to the far plane. Among
    // positive entries for the same layer the last one wins.
    std::array<float, 32> distances{};
    for (const CameraLayerInfo& info : CullDistances) {
        if (info.layer < 0 || info.layer >= 32)
            throw engine::IndexOutOfRangeException("Index was outside the bounds of the array. (layer " +
                                                   std::to_string(info.layer) + ")");
        if (info.distance > 0) distances[info.layer] = info.distance;
    }
    // Before Start has set camera_ nothing is assigned here; Start then applies the list.
    if (engine::Camera* camera = camera_.get()) camera->layerCullDistances = distances;
}

void CameraCullingDistance::SetDistance(int layer, float distance) {
    if (distance < 0) return;
    bool found = false;
    for (CameraLayerInfo& info : CullDistances)
        if (info.layer == layer) {
            info.distance = distance;
            found = true;
            break;
        }
    if (!found) CullDistances.emplace_back(layer, distance);
    UpdateDistances();
}

void CameraCullObjMgr::AddCullObj(CameraCullObj* obj) {
    if (!obj) return;
    cullObjs_.insert(obj);
    EnsureFrameService();
}

void CameraCullObjMgr::RemoveCullObj(CameraCullObj* obj) {
    cullObjs_.erase(obj);
}

void CameraCullObjMgr::EnsureFrameService() {
    // The token lives in the service's closure: when the world goes, so does the service, and
    // the next member registers one with the new world.
    if (!serviceToken_.expired()) return;
    engine::World* world = engine::World::TryCurrent();
    // Without a world the object still joins the set, and the next AddCullObj tries to register
    // again.
    if (!world) return;
    auto token = std::make_shared<int>(0);
    serviceToken_ = token;
    world->AddService(engine::FramePhase::Animation, [token] { CameraCullObjMgr::Instance().UpdateCull(); });
}

void CameraCullObjMgr::UpdateCull() {
    const float now = engine::Time::time();
    const float elapsed = now - nextCheckCullTime;
    // After a check at 10.0 a call at 10.1 returns here, while one at 10.25 runs and becomes the
    // new base.
    if (static_cast<double>(elapsed) < kRefreshInterval) return;
    // Stamped before the camera test, so without a main camera the next attempt waits a full
    // interval as well.
    nextCheckCullTime = now;
    // Culling toggles attachments only, never the camera, so its pose is read once.
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector3 position = camera->transform()->position();
    const engine::Vector3 forward = camera->transform()->forward();
    // A snapshot, so members added or removed by a refresh take effect after it.
    walk_.clear();
    // The set can't be walked directly during the refresh: an insert may rehash it and invalidate
    // the iterators.
    for (CameraCullObj* obj : cullObjs_)
        walk_.emplace_back(obj);
    for (const auto& ref : walk_)
        if (CameraCullObj* obj = ref.get()) obj->RefreshCullStatus(position, forward);
    walk_.clear();
}

void CameraCullObj::AddRequired(engine::GameObject& go) {
    if (!go.GetComponent<GameObjectAttach>()) go.AddComponent<GameObjectAttach>();
}

void CameraCullObj::DeclareFields(engine::FieldList<CameraCullObj>& f) {
    f.Add("cullDistance", &CameraCullObj::cullDistance);
}

void CameraCullObj::Awake() {
    objAttach = engine::Ref<GameObjectAttach>(GetComponent<GameObjectAttach>());
    // Must agree with isCulled, which starts true: SetIsCulled ignores an unchanged state, so the
    // first refresh that finds the object visible is what switches the attachment on.
    if (GameObjectAttach* attach = objAttach.get()) attach->SetEnabled(false);
    CameraCullObjMgr::Instance().AddCullObj(this);
}

void CameraCullObj::OnDestroy() {
    // The set holds raw pointers, so the entry has to go before the object does.
    CameraCullObjMgr::Instance().RemoveCullObj(this);
}

void CameraCullObj::RefreshCullStatus() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    RefreshCullStatus(camera->transform()->position(), camera->transform()->forward());
}

void CameraCullObj::RefreshCullStatus(const engine::Vector3& cameraPosition,
                                      const engine::Vector3& cameraForward) {
    const engine::Vector3 d = cameraPosition - transform()->position();
    // The square of the distance in 64 bits: an int product overflows above 46,340.
    const int64_t limit = static_cast<int64_t>(cullDistance) * cullDistance;
    const double lengthSq =
        static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y + static_cast<double>(d.z) * d.z;
    // Squares are compared, which saves a square root. With cullDistance 50 the limit is 2500: an
    // object 50 away is culled, one 49 away (2401) goes on to the direction test.
    bool culled = lengthSq >= static_cast<double>(limit);
    // d runs from the object to the camera, so a positive dot product means the object is behind.
    // With the camera at the origin looking along +z, an object at z = -5 gives d.z = 5 and is
    // culled; at z = 5 the product is -5 and it stays. Exactly beside the camera it is 0, which
    // also stays.
    if (!culled) culled = engine::Vector3::Dot(d, cameraForward) > 0;
    SetIsCulled(culled);
}

void CameraCullObj::SetIsCulled(bool culled) {
    if (culled == isCulled) return;
    isCulled = culled;
    if (GameObjectAttach* attach = objAttach.get()) attach->SetEnabled(!culled);
}

} // namespace Kalvora
