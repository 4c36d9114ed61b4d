// Actor movement and leap physics against hand-written loops doing the same work:
// - walking actors per frame on a scene of 2,000 colliders (plain, leap rule, water checks)
//   against a loop issuing the same ray queries and transform writes;
// - leaping actors per fixed step (component, integration, contacts) against a bare loop
//   integrating the same bodies;
// - one physics step as the static colliders grow, against a plain loop of the same overlap
//   tests and corrections.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "actors/ActorQingGong.h"
#include "actors/ActorQingGongObject.h"
#include "actors/GridFindWay.h"
#include "actors/MoveableObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LayerNames.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "render/GameLayers.h"
#include "support/CountingNew.h"

namespace {

using namespace engine;

// Each benchmark builds a world, fills it with colliders, then times either the engine's
// components or a hand-written loop from the same starting positions, chosen by its last range
// argument. World3D holds the process-wide state (world, layer names, leap statics), so it is
// declared before anything that creates objects. Random generators have fixed seeds, so both sides
// of a comparison meet the same scene. Warm-up steps come before the allocation counter's scope,
// which encloses the timed loop alone.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFixed = 1.0f / 64.0f;

// Layer names are registered before GameLayers is reset and before a box asks for its layer. The
// destructor drops the world first, while the layer tables and leap state are still in place, and
// then clears them for the next benchmark.
struct World3D {
    World3D() {
        World::Create();
        LayerMask::SetLayerName(8, "Walkable");
        LayerMask::SetLayerName(11, "Role");
        LayerMask::SetLayerName(12, "BigBuilding");
        LayerMask::SetLayerName(13, "SmallBuilding");
        GameLayers::ResetForTest();
        Time::SetFixedDeltaTime(kFixed);
    }
    ~World3D() {
        World::Destroy();
        ActorQingGong::ResetForTest();
        LayerMask::ResetForTest();
        GameLayers::ResetForTest();
    }
    // `at` is the centre and `size` the full edge lengths: a box at y = -1 with height 2 has its
    // top face at y = 0.
    static BoxCollider* Box(Vector3 at, Vector3 size, int layer) {
        GameObject* go = GameObject::Create("box");
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
};

// A floor, 1,999 small walkable and building boxes scattered over it, water in one corner.
void Scatter(int count) {
    World3D::Box({0, -1, 0}, {400, 2, 400}, GameLayers::Walkable());
    // The water block spans 100 to 200 in x and z and 0.5 to 1.5 in y, so its surface lies above
    // the floor and above the small boxes, whose tops are at 1.
    World3D::Box({150, 1, 150}, {100, 1, 100}, LayerMask::NameToLayer("Water"));
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-190, 190);
    const int layers[] = {GameLayers::Walkable(), GameLayers::BigBuilding(), GameLayers::SmallBuilding()};
    // Starting at 2 counts the floor and the water block towards the total: 2000 gives 1998 small
    // boxes, 666 on each of the three layers.
    for (int i = 2; i < count; ++i)
        World3D::Box({pos(rng), 0.5f, pos(rng)}, {1, 1, 1}, layers[i % 3]);
}

// The walk's ray: from 10,000 above straight down into a buffer of 8, the highest hit.
float PlainHeight(RaycastHit* hits, Vector3 p, int mask) {
    const int n = Physics::RaycastNonAlloc(Ray(p + Vector3(0, 10000, 0), Vector3::down), hits, 8,
                                           Physics::kInfinity, mask);
    // Minus infinity stands for no hit; it loses to a real height in a comparison, and the caller
    // tests for it before writing a position.
    float best = -INFINITY;
    for (int i = 0; i < n; ++i)
        best = std::max(best, hits[i].point.y);
    return best;
}

void BM_Walk(benchmark::State& state) {
    const int actors = int(state.range(0));
    const int mode = int(state.range(1)); // 0 plain, 1 leap rule, 2 water checks
    const bool baseline = state.range(2) == 1;
    World3D world;
    Scatter(2000);
    auto grid = std::make_shared<Kalvora::GridFindWay>(400, 400);
    ActorQingGong::SetGridFindWay(grid);
    ActorQingGong::SetLogicMap(-200, -200, 1, 1);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> pos(-180, 180);
    std::vector<MoveableObject*> movers;
    std::vector<Transform*> transforms;
    for (int i = 0; i < actors; ++i) {
        GameObject* go = GameObject::Create("actor");
        go->SetLayer(GameLayers::Role());
        auto* m = go->AddComponent<MoveableObject>();
        m->enableQingGong = mode == 1;
        m->checkWater = mode == 2;
        go->transform()->SetPosition({pos(rng), 0, pos(rng)});
        // Slow enough that no actor drifts off the scene while it is measured.
        m->MoveTo(go->transform()->position() + Vector3(100, 0, 0), 1e-4f);
        movers.push_back(m);
        transforms.push_back(go->transform());
    }
    World::Current().time.unscaledDeltaTime = kFrame;
    RaycastHit hits[8];
    const int walk = LayerBit(GameLayers::Walkable());
    const int buildings = LayerBit(GameLayers::BigBuilding()) | LayerBit(GameLayers::SmallBuilding());
    const int water = LayerBit(LayerMask::NameToLayer("Water"));
    {
        kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
        for (auto _ : state) {
            if (!baseline) {
                for (auto* m : movers)
                    m->Update();
                continue;
            }
            for (Transform* t : transforms) {
                Vector3 p = t->position() + Vector3(1e-4f * kFrame, 0, 0);
                float g = PlainHeight(hits, p, walk);
                if (mode == 1) {
                    const float c = PlainHeight(hits, p, buildings);
                    if (c > g) g = c;
                    // Adding 200 shifts the scene's range of -200 to 200 to grid indices from 0: x
                    // = -180 gives column 20. The answer is not used, so DoNotOptimize keeps the
                    // query from being removed.
                    benchmark::DoNotOptimize(grid->IsTunnelArea(int(p.x + 200), int(p.z + 200)));
                } else if (mode == 2) {
                    const float w = PlainHeight(hits, p, water);
                    // Over floor at 0 and water at 1.5 the actor is put on the surface at 1.5.
                    // Where neither ray hits, the difference of two minus infinities is NaN, the
                    // test fails and g stays minus infinity.
                    if (w - g > 0) g = w;
                }
                // Without ground the old height is kept, so an infinite y does not reach the
                // transform.
                if (g > -INFINITY) p.y = g;
                t->SetPosition(p);
            }
        }
    }
    static const char* names[] = {"plain", "leap rule", "water"};
    state.SetLabel(std::string(names[mode]) + (baseline ? ": hand-written loop" : ": MoveableObject"));
    state.SetItemsProcessed(state.iterations() * actors);
}
BENCHMARK(BM_Walk)->ArgsProduct({{10, 1000, 10000}, {0, 1, 2}, {1, 0}})->Unit(benchmark::kMicrosecond);

// Leapers glide 10 units above a floor on an endless flat vertical curve.
void BM_Leap(benchmark::State& state) {
    const int actors = int(state.range(0));
    const bool baseline = state.range(1) == 1;
    World3D world;
    World3D::Box({0, -1, 0}, {4000, 2, 4000}, GameLayers::Walkable());
    auto asset = ScriptableObject::CreateInstance<ActorQingGongObject>();
    // Both keys have the value 0, so the curve gives zero vertical speed and the leapers stay at
    // height 10, clear of the floor.
    asset->verticalCurve = AnimationCurve({{0, 0}, {1e9f, 0}});
    asset->enableVerticalCurve = true;
    std::vector<ActorQingGong*> leaps;
    struct Plain {
        Vector3 x, v;
    };
    std::vector<Plain> plain;
    for (int i = 0; i < actors; ++i) {
        GameObject* go = GameObject::Create("actor");
        go->SetLayer(GameLayers::Role());
        go->AddComponent<SphereCollider>()->center = {0, 0.5f, 0};
        // Rows of 100 with a spacing of 3 keep the spheres apart: actor 250 stands at x = 150, z =
        // 6.
        go->transform()->SetPosition({float(i % 100) * 3, 10, float(i / 100) * 3});
        auto* q = go->AddComponent<ActorQingGong>();
        q->AddJumpForce(asset.get(), 0);
        leaps.push_back(q);
        plain.push_back({go->transform()->position(), {}});
    }
    for (auto* q : leaps)
        q->FixedUpdate();      // the first step makes the bodies
    Physics::Simulate(kFixed); // and sizes the contact pass's list
    {
        kalvora::bench::AllocationCounter allocs(state, "allocs/step");
        for (auto _ : state) {
            if (baseline) {
                // The same arithmetic: the curve's speed, integration, and the floor contact of a
                // sphere of radius 0.5.
                for (auto& b : plain) {
                    b.v.y = asset->verticalCurve.Evaluate(1);
                    b.x = b.x + b.v * kFixed;
                    // The sphere's centre is 0.5 above the body's position, so this reduces to -y:
                    // at height 10 the depth is -10 and the correction is skipped, though its test
                    // is still paid for.
                    const float depth = 0.5f - (b.x.y + 0.5f);
                    if (depth > 0) b.x.y += depth, b.v.y = std::max(0.0f, b.v.y);
                }
                benchmark::DoNotOptimize(plain.data());
            } else {
                for (auto* q : leaps)
                    q->FixedUpdate();
                Physics::Simulate(kFixed);
            }
        }
    }
    state.SetLabel(baseline ? "bare loop" : "ActorQingGong + integration + contacts");
    state.SetItemsProcessed(state.iterations() * actors);
}
BENCHMARK(BM_Leap)->ArgsProduct({{10, 100, 1000}, {1, 0}})->Unit(benchmark::kMicrosecond);

// One physics step of 10 resting bodies over `count` static boxes.
void BM_ContactPass(benchmark::State& state) {
    const int count = int(state.range(0));
    const bool baseline = state.range(1) == 1;
    World3D world;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-1000, 1000);
    struct PlainBox {
        Vector3 c, h;
    };
    std::vector<PlainBox> boxes;
    World3D::Box({0, -1, 0}, {100, 2, 100}, GameLayers::Walkable());
    // The plain list holds half extents, half the size handed to Box; the two descriptions have to
    // be changed together.
    boxes.push_back({{0, -1, 0}, {50, 1, 50}});
    for (int i = 1; i < count; ++i) {
        const Vector3 at(pos(rng), pos(rng), pos(rng));
        World3D::Box(at, {1, 1, 1}, 0);
        boxes.push_back({at, {0.5f, 0.5f, 0.5f}});
    }
    std::vector<Rigidbody*> bodies;
    std::vector<Vector3> plainX, plainV;
    for (int i = 0; i < 10; ++i) {
        GameObject* go = GameObject::Create("body");
        // Ten spheres of diameter 1 at x = 0, 2, ... 18 rest exactly on the floor's top, too far
        // apart to touch one another, so the plain loop has no body-against-body test.
        go->transform()->SetPosition({float(i) * 2, 0.5f, 0});
        go->AddComponent<SphereCollider>()->radius = 0.5f;
        bodies.push_back(go->AddComponent<Rigidbody>());
        plainX.push_back(go->transform()->position());
        plainV.emplace_back();
    }
    Physics::Simulate(kFixed); // sizes the contact pass's list
    {
        kalvora::bench::AllocationCounter allocs(state, "allocs/step");
        for (auto _ : state) {
            if (!baseline) {
                Physics::Simulate(kFixed);
                continue;
            }
            for (size_t i = 0; i < plainX.size(); ++i) {
                // Velocity is updated before position, so the new speed already acts in this step:
                // from rest, -9.81 / 64 is about -0.153, and the body sinks by about 0.0024.
                plainV[i].y += -9.81f * kFixed;
                plainX[i] = plainX[i] + plainV[i] * kFixed;
                for (const PlainBox& b : boxes) {
                    Vector3 q = plainX[i] - b.c, p;
                    // Clamping the centre, relative to the box, to the half extents gives the
                    // box's nearest point. For the sunk body over the floor q.y is 1.4976 and p.y
                    // is 1, so the distance is 0.4976 and the depth 0.0024, which lifts it back to
                    // 0.5.
                    for (int k = 0; k < 3; ++k)
                        p[k] = std::clamp(q[k], -b.h[k], b.h[k]);
                    const Vector3 d = q - p;
                    const float dist = d.magnitude();
                    const float depth = 0.5f - dist;
                    // A zero distance means the centre lies inside the box or on its surface;
                    // there is no direction to push along, and dividing by it would give NaN.
                    if (depth <= 0 || dist == 0) continue;
                    const Vector3 n = d / dist;
                    // The push is applied at once, so the boxes that follow are tested against the
                    // corrected position.
                    plainX[i] = plainX[i] + n * depth;
                    const float into = Vector3::Dot(plainV[i], n);
                    if (into < 0) plainV[i] = plainV[i] - n * into;
                }
            }
            benchmark::DoNotOptimize(plainX.data());
        }
    }
    state.SetLabel(baseline ? "plain loop" : "Physics::Simulate");
}
BENCHMARK(BM_ContactPass)->ArgsProduct({{10, 1000, 100000}, {1, 0}})->Unit(benchmark::kMicrosecond);

} // namespace
