// Ray queries over 10, 10^3 and 10^5 sphere colliders against a plain loop of the same
// ray-sphere test over an array of world-space centres and radii.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/CountingNew.h"

namespace {

using namespace engine;

// Scene builds sphere colliders in a fresh world and records each centre and radius in a plain
// array, so the engine's queries and PlainNearest work on the same geometry with the same ray.
// BM_Raycast builds the scene outside the timed loop and then repeats one query, chosen by its
// second argument.
struct Sphere {
    double x, y, z, r;
};

struct Scene {
    // count must be at least 1, because the ray is aimed with the help of spheres[0].
    explicit Scene(int count) {
        World::Create();
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> pos(-500, 500);
        for (int i = 0; i < count; ++i) {
            GameObject* go = GameObject::Create("s");
            const Vector3 p(pos(rng), pos(rng), pos(rng));
            go->transform()->SetPosition(p);
            go->AddComponent<SphereCollider>()->radius = 2;
            spheres.push_back({p.x, p.y, p.z, 2});
        }
        // A ray through the middle that crosses several spheres.
        const Sphere& a = spheres[0];
        const Sphere& b = spheres[spheres.size() / 2];
        // The origin lies 600 before sphere a in z, and the direction is b minus that origin,
        // which is why 600 is added back: the ray passes through b's centre.
        ray = Ray(Vector3(float(a.x), float(a.y), float(a.z)) - Vector3(0, 0, 600),
                  Vector3(float(b.x - a.x), float(b.y - a.y), float(b.z - a.z + 600)));
    }
    ~Scene() { World::Destroy(); }
    std::vector<Sphere> spheres;
    Ray ray;
};

// The hand-written nearest hit: the same entry test, no transforms, no masks.
float PlainNearest(const std::vector<Sphere>& spheres, const Ray& ray) {
    float best = INFINITY;
    const double dx = ray.direction.x, dy = ray.direction.y, dz = ray.direction.z;
    for (const Sphere& s : spheres) {
        const double mx = ray.origin.x - s.x, my = ray.origin.y - s.y, mz = ray.origin.z - s.z;
        const double c = mx * mx + my * my + mz * mz - s.r * s.r;
        const double b = mx * dx + my * dy + mz * dz;
        // Skips spheres that contain the origin (c <= 0) and those whose centre is not ahead of it
        // (b >= 0).
        if (c <= 0 || b >= 0) continue;
        const double disc = b * b - c;
        if (disc < 0) continue;
        // This is the nearer root of t * t + 2bt + c = 0, which holds for a direction of length 1.
        // Looking along z at a sphere 10 away with radius 2, b is -10, c is 96 and disc is 4, so t
        // is 10 - 2 = 8.
        const double t = -b - std::sqrt(disc);
        if (t > 0 && t < best) best = float(t);
    }
    return best;
}

void BM_Raycast(benchmark::State& state) {
    const int count = int(state.range(0));
    const int mode = int(state.range(1)); // 0 baseline, 1 nearest, 2 buffer of 8
    Scene scene(count);
    RaycastHit buffer[8];
    {
        kalvora::bench::AllocationCounter allocs(state, "allocs/query");
        for (auto _ : state) {
            if (mode == 0) {
                benchmark::DoNotOptimize(PlainNearest(scene.spheres, scene.ray));
            } else if (mode == 1) {
                RaycastHit hit;
                benchmark::DoNotOptimize(Physics::Raycast(scene.ray, hit));
            } else {
                benchmark::DoNotOptimize(Physics::RaycastNonAlloc(scene.ray, buffer, 8));
            }
        }
    }
    state.SetLabel(mode == 0 ? "plain loop" : mode == 1 ? "Raycast" : "RaycastNonAlloc(8)");
}
BENCHMARK(BM_Raycast)->ArgsProduct({{10, 1000, 100000}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

} // namespace
