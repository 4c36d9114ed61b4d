// The sky's per-frame material update and its 1,024-row rebake, the fog's frame step with
// its shader publishing around 1, 10 and 100 camera renders, the per-camera lighting swap and
// the mirror's per-camera matrices, each against a plain hand-written version of the same job.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Shader.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "render/EnvLighting.h"
#include "render/Mirror.h"
#include "render/Sky.h"
#include "render/VerticalFog.h"
#include "support/CountingNew.h"

using namespace engine;
using namespace Kalvora;

namespace {

// As the first local of a benchmark it is destroyed last, after any allocation counter. The
// destructor takes down the world, then resets the static render settings and shader globals,
// which would otherwise carry over into the next benchmark.
struct EnvWorld {
    EnvWorld() {
        Application::Reset();
        World::Create();
    }
    ~EnvWorld() {
        World::Destroy();
        RenderSettings::ResetForTest();
        Shader::ResetGlobalsForTest();
    }
};

void BM_SkyUpdate(benchmark::State& state) {
    EnvWorld w;
    auto* sky = GameObject::Create("sky")->AddComponent<Sky>();
    sky->SkyboxShader = std::make_shared<Shader>("sky");
    sky->MoonAlpha = 0.5f;
    sky->SpaceAlpha = 0.5f;
    sky->Update(); // bakes once
    kalvora::bench::AllocationCounter allocs(state, "allocs_per_frame");
    for (auto _ : state) {
        sky->Update();
        benchmark::DoNotOptimize(sky->material().get());
    }
}
BENCHMARK(BM_SkyUpdate);

void BM_SkyByHand(benchmark::State& state) {
    Material m(std::make_shared<Shader>("sky"));
    auto tex = std::make_shared<Texture2D>(1, 32, TextureFormat::RGB24, false);
    std::shared_ptr<Texture> none;
    // Names are resolved once, outside the timing. The loop picks ids by position, so the order
    // here matters: 8 is _SpaceAlpha and 9 is _SpaceTrans, though the loop writes 9 first.
    const int ids[10] = {Shader::PropertyToID("_MainTex"),     Shader::PropertyToID("_Stretch"),
                         Shader::PropertyToID("_Exposure"),    Shader::PropertyToID("_SunColor"),
                         Shader::PropertyToID("_SunOffset"),   Shader::PropertyToID("_MoonTex"),
                         Shader::PropertyToID("_MoonDirSize"), Shader::PropertyToID("_MoonAlpha"),
                         Shader::PropertyToID("_SpaceAlpha"),  Shader::PropertyToID("_SpaceTrans")};
    const Matrix4x4 space = Matrix4x4::TRS({}, Quaternion::Euler(0, 0, 0), {1, 1, 1});
    for (auto _ : state) {
        m.SetTexture(ids[0], tex);
        m.SetFloat(ids[1], 16);
        m.SetFloat(ids[2], 1);
        // Sun, moon and space each have an OFF and an ON keyword. One is cleared as the other is
        // set, so the two are not on together after the pair.
        m.DisableKeyword("SUN_OFF");
        m.EnableKeyword("SUN_ON");
        m.SetColor(ids[3], Color(0.51f, 0.32f, 0.03f, 1));
        m.SetFloat(ids[4], 0);
        m.DisableKeyword("MOON_OFF");
        m.EnableKeyword("MOON_ON");
        m.SetTexture(ids[5], none);
        m.SetVector(ids[6], Sky::MoonDirSize(45, 0, 0.8f));
        m.SetFloat(ids[7], 0.5f);
        m.DisableKeyword("SPACE_OFF");
        m.EnableKeyword("SPACE_ON");
        m.SetMatrix(ids[9], space);
        m.SetFloat(ids[8], 0.5f);
        m.DisableKeyword("BLEND_ON");
        RenderSettings::skybox.reset();
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_SkyByHand);

// Alpha is 1 at both ends, so the gradient is opaque throughout. Both 1,024-row benchmarks use it
// and so evaluate the same curve.
Gradient SkyGradient() {
    Gradient g;
    g.SetKeys({{Color(0.94f, 0.97f, 0.83f, 1), 0.0f}, {Color(0.35f, 0.45f, 0.62f, 1), 1.0f}},
              {{1, 0}, {1, 1}});
    return g;
}

void BM_SkyRebake1024(benchmark::State& state) {
    const Gradient g = SkyGradient();
    std::shared_ptr<Texture2D> tex;
    // Starts from a null pointer; the timed calls are handed the texture it leaves, so this first
    // bake is not measured.
    Sky::Bake(g, 1024, tex);
    for (auto _ : state) {
        Sky::Bake(g, 1024, tex);
        benchmark::DoNotOptimize(tex.get());
    }
}
BENCHMARK(BM_SkyRebake1024);

void BM_GradientIntoArray1024(benchmark::State& state) {
    const Gradient g = SkyGradient();
    std::vector<Color32> rows(1024);
    for (auto _ : state) {
        // Dividing by 1023 puts row 0 at exactly 0 and row 1023 at exactly 1; row 341 falls at a
        // third.
        for (int i = 0; i < 1024; ++i)
            rows[size_t(i)] = Color32(g.Evaluate(float(i) / 1023.0f));
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_GradientIntoArray1024);

// One frame of the fog: the transition step, then the shader values around each camera render.
void BM_FogFrame(benchmark::State& state) {
    EnvWorld w;
    auto* fog = GameObject::Create("fog")->AddComponent<VerticalFog>();
    auto* area = GameObject::Create("area")->AddComponent<AreaAtmosphere>();
    area->transmitTime = 1e9f; // a transition that runs for the whole benchmark
    fog->AddAreaAtmosphere(area);
    const int cameras = int(state.range(0));
    // Runs one frame in the loop's order, the step and then a before/after pair, so that first-use
    // allocations stay out of allocs_per_frame.
    fog->Update();
    fog->BeforeRender();
    fog->AfterRender();
    kalvora::bench::AllocationCounter allocs(state, "allocs_per_frame");
    for (auto _ : state) {
        fog->Update();
        for (int c = 0; c < cameras; ++c) {
            fog->BeforeRender();
            fog->AfterRender();
        }
    }
}
BENCHMARK(BM_FogFrame)->Arg(1)->Arg(10)->Arg(100);

void BM_FogByHand(benchmark::State& state) {
    EnvWorld w;
    const int colorId = Shader::PropertyToID("_VerticalFogColor"),
              paramId = Shader::PropertyToID("_VerticalFogParam");
    const int cameras = int(state.range(0));
    const std::string keyword = "ENABLE_VERTICAL_FOG";
    Color from(0, 0, 0, 1), to(1, 1, 1, 1), current;
    float t = 0;
    // Uses the keyword once before timing and leaves it off, as each camera pass below does.
    Shader::EnableKeyword(keyword);
    Shader::DisableKeyword(keyword);
    for (auto _ : state) {
        // The tiny step keeps the blend under way, like the long transition in BM_FogFrame: a
        // million frames bring t to about 0.001.
        t += 1e-9f;
        current = Color::LerpUnclamped(from, to, t);
        for (int c = 0; c < cameras; ++c) {
            Shader::EnableKeyword(keyword);
            Shader::SetGlobalColor(colorId, current);
            Shader::SetGlobalVector(paramId, Vector4(0.5f, 0, -5, 0));
            Shader::DisableKeyword(keyword);
        }
        benchmark::DoNotOptimize(current);
    }
}
BENCHMARK(BM_FogByHand)->Arg(1)->Arg(10)->Arg(100);

void BM_EnvLightingSaveRestore(benchmark::State& state) {
    EnvWorld w;
    auto* env = GameObject::Create("cam")->AddComponent<CameraEnvLighting>();
    // The order matters: the post step puts back what the pre step replaced. One untimed pair
    // keeps first-use allocations out of the count.
    env->OnPreRender();
    env->OnPostRender();
    kalvora::bench::AllocationCounter allocs(state, "allocs_per_render");
    for (auto _ : state) {
        env->OnPreRender();
        env->OnPostRender();
    }
}
BENCHMARK(BM_EnvLightingSaveRestore);

void BM_TwentyFieldWrites(benchmark::State& state) {
    EnvWorld w;
    // The loop fills this by position, so the member order must match the list there. Swapping i
    // with ri, or two of the four colours, would still compile but write values back to the wrong
    // settings.
    struct Saved {
        DefaultReflectionMode r;
        AmbientMode m;
        float i, ri;
        Color l, s, e, g;
        std::shared_ptr<Cubemap> cube;
        bool fog;
    } saved{};
    for (auto _ : state) {
        // Ten reads are followed by ten writes of the same values. Copying the cubemap pointer
        // also costs reference counting.
        saved = {RenderSettings::defaultReflectionMode, RenderSettings::ambientMode,
                 RenderSettings::ambientIntensity,      RenderSettings::reflectionIntensity,
                 RenderSettings::ambientLight(),        RenderSettings::ambientSkyColor(),
                 RenderSettings::ambientEquatorColor,   RenderSettings::ambientGroundColor,
                 RenderSettings::customReflection,      RenderSettings::fog};
        RenderSettings::defaultReflectionMode = saved.r;
        RenderSettings::ambientMode = saved.m;
        RenderSettings::ambientIntensity = saved.i;
        RenderSettings::SetAmbientLight(saved.l);
        RenderSettings::SetAmbientSkyColor(saved.s);
        RenderSettings::ambientEquatorColor = saved.e;
        RenderSettings::ambientGroundColor = saved.g;
        RenderSettings::customReflection = saved.cube;
        RenderSettings::reflectionIntensity = saved.ri;
        RenderSettings::fog = saved.fog;
        benchmark::DoNotOptimize(saved);
    }
}
BENCHMARK(BM_TwentyFieldWrites);

// The mirror's per-camera set-up without the nested render.
void BM_MirrorSetup(benchmark::State& state) {
    const Matrix4x4 view = Matrix4x4::LookAt({0, 5, -10}, {0, 0, 0}, {0, 1, 0}).inverse();
    const Matrix4x4 proj = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000);
    const Vector3 n(0, 1, 0), p(0, 0, 0);
    for (auto _ : state) {
        // With n pointing up and p at the origin, d is -0.07, which is the plane y = 0.07.
        // Reflection takes the eye from y = 5 to -4.86.
        const float d = -Vector3::Dot(n, p) - 0.07f;
        const Matrix4x4 r = Mirror::CalculateReflectionMatrix(Vector4(n.x, n.y, n.z, d));
        const Matrix4x4 w2c = view * r;
        const Vector3 eye = r.MultiplyPoint(Vector3(0, 5, -10));
        const Vector4 c = Mirror::CameraSpacePlane(w2c, p, n, 1, 0.07f);
        // The oblique matrix is written in place, so the copy keeps proj intact for the next
        // iteration.
        Matrix4x4 oblique = proj;
        Mirror::CalculateObliqueMatrix(oblique, c);
        benchmark::DoNotOptimize(oblique);
        benchmark::DoNotOptimize(eye);
    }
}
BENCHMARK(BM_MirrorSetup);

void BM_MirrorMatricesByHand(benchmark::State& state) {
    const Matrix4x4 view = Matrix4x4::LookAt({0, 5, -10}, {0, 0, 0}, {0, 1, 0}).inverse();
    const Matrix4x4 proj = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000);
    for (auto _ : state) {
        // The floor plane y = 0.07: reflection is a flip of y about it.
        Matrix4x4 r = Matrix4x4::identity;
        // These two entries give y' = 0.14 - y: 5 becomes -4.86, the constant used for eye, and
        // 0.07 stays where it is.
        r.m11 = -1;
        r.m13 = 0.14f;
        const Matrix4x4 w2c = view * r;
        const Vector3 eye(0, -4.86f, -10);
        const Vector3 cp = w2c.MultiplyPoint(Vector3(0, 0.07f, 0));
        const Vector3 cn = w2c.MultiplyVector(Vector3(0, 1, 0)).normalized();
        // The last component makes the plane's product with any point on the mirror surface zero,
        // in camera space.
        const Vector4 c(cn.x, cn.y, cn.z, -Vector3::Dot(cp, cn));
        // Takes the far corner of clip space on the side the plane's normal points to, and brings
        // it back to camera space. A zero component counts as -1.
        const Vector4 q = proj.inverse() * Vector4(c.x > 0 ? 1.f : -1.f, c.y > 0 ? 1.f : -1.f, 1, 1);
        const float k = 2.0f / (c.x * q.x + c.y * q.y + c.z * q.z + c.w * q.w);
        Matrix4x4 oblique = proj;
        // The third row becomes c * k minus the fourth, so the two add up to c * k and the near
        // plane, where depth is -w, falls on the mirror plane. The 2 in k keeps the corner q on
        // the far plane: its depth comes out as 2 - 1 = 1, equal to its w. The other rows are
        // untouched, so screen x and y do not change.
        oblique.m20 = c.x * k - proj.m30;
        oblique.m21 = c.y * k - proj.m31;
        oblique.m22 = c.z * k - proj.m32;
        oblique.m23 = c.w * k - proj.m33;
        benchmark::DoNotOptimize(oblique);
        benchmark::DoNotOptimize(eye);
    }
}
BENCHMARK(BM_MirrorMatricesByHand);

} // namespace
