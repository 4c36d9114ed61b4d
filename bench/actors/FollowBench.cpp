// Per-frame cost of the follow components against hand-written loops doing the same work on
// the same transforms:
// - after-update constraints (AttachTransform) over 10, 10^3 and 10^5 followers, one whole
//   frame, against a loop applying the same rule to the same transform pairs;
// - TrailRendererController over 10, 10^3 and 10^4 trail renderers against a loop of the same
//   distance test over their positions;
// - one CameraFollow frame (smoothing, auto-rotation, placement, ground ray against 10, 10^3
//   and 10^5 walkable colliders) against a loop of the same arithmetic and ray query.
// Heap allocations are counted per frame.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "actors/CameraFollow.h"
#include "actors/FollowComponents.h"
#include "actors/TrailRendererController.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LayerNames.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "render/GameLayers.h"
#include "support/CountingNew.h"

namespace {

using namespace engine;

// The same step is handed to the world and used in the hand-written arithmetic, so both variants
// move by equal amounts.
constexpr float kDt = 1.0f / 32;

// Gives each run a world of its own, destroyed when the benchmark function returns.
struct WorldScope {
    WorldScope() { World::Create(); }
    ~WorldScope() { World::Destroy(); }
};

void BM_AttachConstraints(benchmark::State& state) {
    const int count = int(state.range(0));
    // The second argument picks the variant: 0 is the hand loop, 1 the component.
    const bool plain = state.range(1) == 0;
    WorldScope world;
    // The seed is fixed and the draws don't depend on the variant, so both work on the same
    // positions and turns.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> pos(-100, 100);
    struct Pair {
        Transform* target;
        Transform* self;
        Vector3 offset, rotation;
    };
    std::vector<Pair> pairs;
    for (int i = 0; i < count; ++i) {
        Transform* target = GameObject::Create("t")->transform();
        target->SetPositionAndRotation({pos(rng), pos(rng), pos(rng)}, Quaternion::Euler(0, pos(rng), 0));
        GameObject* go = GameObject::Create("f");
        const Pair p{target, go->transform(), {0, 1, 2}, {10, 20, 0}};
        if (!plain) {
            // In the hand variant no component is added, so the world's frame has no constraint to
            // apply and the loop below does that work.
            auto* c = go->AddComponent<AttachTransform>();
            c->target = target, c->offset = p.offset, c->rotation = p.rotation;
        }
        pairs.push_back(p);
    }
    // One frame before counting, so the work of a component's first frame isn't measured.
    World::Current().Step(kDt);
    {
        kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
        for (auto _ : state) {
            if (plain) {
                // The empty frame is paid here too, so that the difference between the two
                // variants is the constraint work and not the cost of stepping a world.
                World::Current().Step(kDt);
                for (const Pair& p : pairs) {
                    const Quaternion turn = p.target->rotation();
                    // The offset is turned with the target before it is added. For a target at (5,
                    // 0, 5) turned half round about y, the offset (0, 1, 2) becomes (0, 1, -2) and
                    // the follower lands at (5, 1, 3).
                    p.self->SetPositionAndRotation(p.target->position() + turn * p.offset,
                                                   turn * Quaternion::Euler(p.rotation));
                }
            } else {
                World::Current().Step(kDt);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetLabel(plain ? "empty frame + hand loop" : "frame with AttachTransform");
}
BENCHMARK(BM_AttachConstraints)->ArgsProduct({{10, 1000, 100000}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_TrailRefresh(benchmark::State& state) {
    const int count = int(state.range(0));
    const bool plain = state.range(1) == 0;
    WorldScope world;
    GameObject* effect = GameObject::Create("effect");
    std::vector<TrailRenderer*> trails;
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("trail");
        go->transform()->SetParent(effect->transform());
        // Local x runs from 0 to 6 and repeats, and nothing moves the trails afterwards.
        go->transform()->SetLocalPosition({float(i % 7), 0, 0});
        trails.push_back(go->AddComponent<TrailRenderer>());
    }
    auto* controller = effect->AddComponent<TrailRendererController>();
    std::vector<Vector3> last(trails.size());
    int clears = 0;
    {
        kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
        for (auto _ : state) {
            if (plain) {
                // Walks from the last trail to the first. The test compares before it decrements,
                // so the unsigned index stops at 0 instead of wrapping, and an empty list runs no
                // pass.
                for (size_t i = trails.size(); i-- > 0;) {
                    const Vector3 p = trails[i]->transform()->position();
                    // Compares squared lengths to save a root: 16 stands for a distance of 4.
                    // Since the trails stand still, the distance is 0 after the first pass and
                    // clears stops growing.
                    if ((p - last[i]).sqrMagnitude() >= 16) ++clears;
                    last[i] = p;
                }
            } else {
                controller->RefreshTrailRender();
            }
        }
    }
    // Using the count after the loop keeps the compiler from removing the distance tests.
    benchmark::DoNotOptimize(clears);
    state.SetItemsProcessed(state.iterations() * count);
    state.SetLabel(plain ? "distance loop" : "RefreshTrailRender");
}
BENCHMARK(BM_TrailRefresh)->ArgsProduct({{10, 1000, 10000}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_CameraFollowFrame(benchmark::State& state) {
    const int colliders = int(state.range(0));
    const bool plain = state.range(1) == 0;
    WorldScope world;
    // The layer must have its name before the objects below are put on it and before the rig runs
    // its first frame.
    LayerMask::SetLayerName(8, "Walkable");
    GameLayers::ResetForTest();
    EditorSupport::ResetForTest();
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> pos(-2000, 2000);
    for (int i = 0; i < colliders; ++i) {
        GameObject* go = GameObject::Create("ground");
        go->SetLayer(8);
        go->transform()->SetPosition({pos(rng), 0, pos(rng)});
        // Each box covers 4 by 4 units of a field 4000 units wide, so even 100000 of them cover at
        // most a tenth of it. Many ground rays therefore find nothing, and the count mainly loads
        // the ray query.
        go->AddComponent<BoxCollider>()->size = {4, 1, 4};
    }
    Transform* hero = GameObject::Create("hero")->transform();
    GameObject* rigObject = GameObject::Create("rig");
    GameObject* cameraObject = GameObject::Create("camera");
    cameraObject->AddComponent<Camera>();
    // The camera is a child of the rig: moving the rig carries the camera along, and its local
    // position is set relative to the rig.
    cameraObject->transform()->SetParent(rigObject->transform());
    auto* rig = rigObject->AddComponent<CameraFollow>();
    rig->SetTarget(hero);
    rig->SetAutoRotation(true);
    // Runs the rig's first frame, so the focal point, rotation and distance read below come from a
    // rig that has already been updated.
    World::Current().Step(kDt);
    Transform* rigT = rigObject->transform();
    Transform* camT = cameraObject->transform();
    // The hand loop moves the rig's own focal point, rig and camera transforms, so both variants
    // write to the same objects.
    Transform* focus = rig->focalPoint();
    const int mask = LayerBit(8);
    // The smoothed values start from the rig's own, then live in locals which only the hand loop
    // changes.
    Quaternion oldRotation = rig->oldRotation();
    float oldDistance = rig->oldDistance(), yaw = 10;
    float frame = 0;
    {
        kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
        for (auto _ : state) {
            // The hero walks a circle, so the yaw keeps turning.
            frame += kDt;
            // Radius 10, with the angle in radians for the position and times 57.3 in degrees for
            // the turn. A lap takes about 201 frames.
            hero->SetPositionAndRotation({std::cos(frame) * 10, 0, std::sin(frame) * 10},
                                         Quaternion::Euler(0, frame * 57.3f, 0));
            if (plain) {
                const Vector3 forward = hero->forward();
                const Vector3 d = hero->position() - rigT->position();
                const float side = Vector3::Cross(forward, d).y;
                // The yaw changes only when the rig's offset is more than 1 to the side or the
                // hero faces back towards the rig. The step is 0.5 * 43 / 32, about 0.67 degrees a
                // frame, signed by the side.
                if (std::fabs(side) > 1 || Vector3::Dot(d, forward) < 0)
                    yaw += 0.1f * 5 * (side < 0 ? 1.0f : -1.0f) * kDt * 43;
                // The zero offset adds nothing to the position; it is there so that the loop pays
                // for the rotation as well.
                focus->SetPosition(hero->position() + hero->rotation() * Vector3::zero);
                const Vector3 f = focus->position();
                oldRotation = Quaternion::Slerp(oldRotation, Quaternion::Euler(45, yaw, 0), kDt * 10);
                // Closes 2.5/32, about 7.8 percent, of the gap to 18 each frame: 10 becomes
                // 10.625. The rotation above closes 10/32 of its gap in the same way.
                oldDistance += (18 - oldDistance) * kDt * 2.5f;
                // Steps back from the focus along the smoothed view direction. The position has to
                // be set before LookAt, which turns the rig from where it stands.
                rigT->SetPosition(f - (oldRotation * Vector3::forward) * oldDistance);
                rigT->LookAt(f);
                // Resets the camera before the ray test, so that a lift from the frame before
                // isn't carried over.
                camT->SetLocalPosition({0, 0, -3});
                const Vector3 c = camT->position();
                RaycastHit hit;
                // The ray starts at height 1000 above the camera and reaches down to -1000, so
                // ground above the camera is found too. If the hit is at 0.5, a camera at 0.8 is
                // raised to 1.0 and one at 3 stays where it is.
                if (Physics::Raycast(Ray({c.x, 1000, c.z}, Vector3::down), hit, 2000, mask) &&
                    hit.point.y + 0.5f >= c.y)
                    camT->SetPosition({c.x, hit.point.y + 0.5f, c.z});
            } else {
                // Called directly, Update before LateUpdate, without stepping the world, so just
                // the component's own work is timed.
                rig->Update();
                rig->LateUpdate();
            }
        }
    }
    benchmark::DoNotOptimize(oldDistance);
    state.SetLabel(plain ? "hand loop" : "CameraFollow");
    // These settings are reached through static calls and don't belong to the world, so they are
    // reset by hand for the benchmarks that follow.
    LayerMask::ResetForTest();
    GameLayers::ResetForTest();
    EditorSupport::ResetForTest();
}
BENCHMARK(BM_CameraFollowFrame)->ArgsProduct({{10, 1000, 100000}, {0, 1}})->Unit(benchmark::kMicrosecond);

} // namespace
