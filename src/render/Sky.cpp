/*
 * Drives a skybox material from the component's fields. Update makes the material when it is
 * missing, installs it in RenderSettings and hands over to UpdateMaterial, which bakes a gradient
 * again only when its dirty flag is set or the texture height no longer fits. A blend runs through
 * StartBlending, UpdateBlending and StopBlending; these only store state, and the next Update
 * shows it. Disabling or destroying the component drops the material and marks both gradients for
 * a new bake.
 */
#include "render/Sky.h"

#include <algorithm>

#include "engine/data/Type.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/support/Console.h"

KALVORA_TYPE(Kalvora::Sky, "Kalvora", engine::Behaviour);

namespace Kalvora {

using namespace engine;

namespace {
constexpr const char* kNoGradient = "【渐变天空盒】Gradient为null";
constexpr const char* kNotBlending = "【渐变天空盒】没有在blending状态";
constexpr const char* kNoShader = "【渐变天空盒】无法创建天空盒材质，天空盒已关闭";

struct Ids {
    int mainTex = Shader::PropertyToID("_MainTex"), stretch = Shader::PropertyToID("_Stretch"),
        exposure = Shader::PropertyToID("_Exposure"), sunColor = Shader::PropertyToID("_SunColor"),
        sunOffset = Shader::PropertyToID("_SunOffset"), moonTex = Shader::PropertyToID("_MoonTex"),
        moonDirSize = Shader::PropertyToID("_MoonDirSize"), moonAlpha = Shader::PropertyToID("_MoonAlpha"),
        spaceTex = Shader::PropertyToID("_SpaceTex"), spaceTrans = Shader::PropertyToID("_SpaceTrans"),
        spaceAlpha = Shader::PropertyToID("_SpaceAlpha"), blendTex = Shader::PropertyToID("_BlendTex"),
        blendFactor = Shader::PropertyToID("_BlendFactor");
};
// The ids are looked up once, on the first call, and shared by all Sky instances.
const Ids& PropertyIds() {
    static const Ids ids;
    return ids;
}

// Enables `on` and disables `off`.
void Switch(Material& m, const char* on, const char* off) {
    m.DisableKeyword(off);
    m.EnableKeyword(on);
}

// Runs from a pale yellow at time 0 to a grey blue at time 1, with full alpha at both ends.
Gradient DefaultSkyGradient() {
    Gradient g;
    g.SetKeys({{Color(0.94f, 0.97f, 0.83f, 1), 0.0f}, {Color(0.35f, 0.45f, 0.62f, 1), 1.0f}},
              {{1, 0}, {1, 1}});
    return g;
}

} // namespace

// A null pointer is accepted, so a repeated call does nothing. Only the pointer passed in is
// reset; DestroyMaterial therefore clears RenderSettings::skybox beforehand.
void DestroyRuntimeMaterial(std::shared_ptr<Material>& material) {
    if (material) Object::DestroyImmediate(material.get());
    material.reset();
}

Sky::Sky() : SkyGradient(DefaultSkyGradient()) {
    _blendGradient.SetKeys({}, {});
}

// Null is ignored without a warning and keeps the present sky. A running blend goes on.
void Sky::SetGradient(const Gradient* gradient) {
    if (!gradient) return;
    SkyGradient.SetKeys(gradient->colorKeys(), gradient->alphaKeys());
    _tex0Dirty = true;
}

// Calling this during a blend swaps the target and restarts the factor at 0; the mix reached so
// far is not carried into SkyGradient.
void Sky::StartBlending(const Gradient* gradient) {
    if (!gradient) {
        Console::LogWarning(kNoGradient, this);
        return;
    }
    isBlending = true;
    _blendGradient.SetKeys(gradient->colorKeys(), gradient->alphaKeys());
    _blendFactor = 0;
    _tex1Dirty = true;
}

void Sky::UpdateBlending(float factor) {
    if (!isBlending) {
        Console::LogWarning(kNotBlending, this);
        return;
    }
    // Stored as given, without clamping.
    _blendFactor = factor;
}

// The second gradient becomes the sky gradient whatever the factor has reached. Its keys are baked
// into _tex0 on the next Update, while _tex1 stays around for a later blend.
void Sky::StopBlending() {
    if (!isBlending) {
        Console::LogWarning(kNotBlending, this);
        return;
    }
    SkyGradient.SetKeys(_blendGradient.colorKeys(), _blendGradient.alphaKeys());
    _tex0Dirty = true;
    isBlending = false;
}

int Sky::BakedRows(int textureSize) {
    // Sizes outside the enumeration would divide by zero (1) or make an empty texture (0).
    return std::clamp(textureSize, 2, 1024);
}

// The first three components are the forward axis turned by the two angles. The fourth runs
// against the size, from 8 at size 0 down to 0.5 at size 1; the default 0.8 gives 8 - 7.5 * 0.8 =
// 2.
Vector4 Sky::MoonDirSize(float rotX, float rotY, float size) {
    const Vector3 dir = Quaternion::Euler(rotX, rotY, 0) * Vector3(0, 0, 1);
    const float s = 8.0f + (0.5f - 8.0f) * std::clamp(size, 0.0f, 1.0f);
    return {dir.x, dir.y, dir.z, s};
}

// Needs at least two rows, because times are spread over rows - 1 steps. With 32 rows, row 0
// samples time 0, row 15 samples 15/31 (about 0.48) and row 31 samples exactly 1.
void Sky::Bake(const Gradient& gradient, int rows, std::shared_ptr<Texture2D>& texture) {
    if (!texture || texture->height() != rows) {
        texture = New<Texture2D>(1, rows, TextureFormat::RGB24, false);
        // Clamping keeps bilinear filtering from mixing the top row with the bottom one at the
        // edges.
        texture->wrapMode = TextureWrapMode::Clamp;
        texture->filterMode = FilterMode::Bilinear;
        texture->anisoLevel = 1;
    }
    std::vector<Color32> pixels(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        pixels[size_t(i)] = Color32(gradient.Evaluate(float(i) / float(rows - 1)));
    texture->SetPixels32(pixels);
    texture->Apply(false);
}

void Sky::Update() {
    if (!_material) {
        if (!SkyboxShader) {
            Console::LogWarning(kNoShader, this);
            // Switching itself off keeps the warning from repeating every frame.
            SetEnabled(false);
            return;
        }
        _material = New<Material>(SkyboxShader);
        _material->SetHideFlags(HideFlags::DontSave);
    }
    RenderSettings::skybox = _material;
    UpdateMaterial();
}

// Needs _material to exist, which Update ensures. A layer that is switched off keeps its old
// property values in the material; only its keywords change.
void Sky::UpdateMaterial() {
    const Ids& id = PropertyIds();
    Material& m = *_material;
    const int rows = BakedRows(int(TextureSize));
    // Catches a changed TextureSize, for which no setter raises the flag.
    if (!_tex0 || _tex0->height() != rows) _tex0Dirty = true;
    if (_tex0Dirty) {
        Bake(SkyGradient, rows, _tex0);
        _tex0Dirty = false;
    }
    m.SetTexture(id.mainTex, _tex0);
    m.SetFloat(id.stretch, Stretch);
    m.SetFloat(id.exposure, Exposure);

    // Weighted brightness of the color: black turns the sun layer off. The default color gives
    // about 0.15 + 0.19 + 0.003 = 0.34, so the sun is on.
    if (0.299f * SunColor.r + 0.587f * SunColor.g + 0.114f * SunColor.b > 0) {
        Switch(m, "SUN_ON", "SUN_OFF");
        m.SetColor(id.sunColor, SunColor);
        m.SetFloat(id.sunOffset, SunOffset);
    } else {
        Switch(m, "SUN_OFF", "SUN_ON");
    }
    if (MoonAlpha > 0) {
        Switch(m, "MOON_ON", "MOON_OFF");
        m.SetTexture(id.moonTex, MoonTex);
        m.SetVector(id.moonDirSize, MoonDirSize(MoonRotX, MoonRotY, MoonSize));
        m.SetFloat(id.moonAlpha, MoonAlpha);
    } else {
        Switch(m, "MOON_OFF", "MOON_ON");
    }
    if (SpaceAlpha > 0) {
        Switch(m, "SPACE_ON", "SPACE_OFF");
        m.SetTexture(id.spaceTex, SpaceTex);
        // No translation and unit scale leave a pure rotation of the star texture.
        m.SetMatrix(
            id.spaceTrans,
            Matrix4x4::TRS(Vector3(), Quaternion::Euler(SpaceRotX, SpaceRotY, SpaceRotZ), Vector3(1, 1, 1)));
        m.SetFloat(id.spaceAlpha, SpaceAlpha);
    } else {
        Switch(m, "SPACE_OFF", "SPACE_ON");
    }
    // The second texture is made only once a blend is under way.
    if (isBlending) {
        if (!_tex1 || _tex1->height() != rows) _tex1Dirty = true;
        if (_tex1Dirty) {
            Bake(_blendGradient, rows, _tex1);
            _tex1Dirty = false;
        }
        m.EnableKeyword("BLEND_ON");
        m.SetTexture(id.blendTex, _tex1);
        m.SetFloat(id.blendFactor, _blendFactor);
    } else {
        m.DisableKeyword("BLEND_ON");
    }
}

void Sky::DestroyMaterial() {
    // Clears the scene's skybox only if it is still this material, and before the material is
    // destroyed, so the scene is not left pointing at a dead object.
    if (_material && RenderSettings::skybox == _material) RenderSettings::skybox.reset();
    DestroyRuntimeMaterial(_material);
    _tex0Dirty = _tex1Dirty = true;
}

void Sky::OnDisable() {
    DestroyMaterial();
}

// May follow OnDisable; the material is already null then and the second pass does no harm.
void Sky::OnDestroy() {
    DestroyMaterial();
}

// Edited gradient keys are noticed only through this flag, while the plain numbers and colors are
// sent every frame. An inactive component needs no mark, since disabling it already set one.
void Sky::OnValidate() {
    if (isActiveAndEnabled()) _tex0Dirty = true;
}

void Sky::DeclareFields(FieldList<Sky>& f) {
    f.Add("SkyGradient", &Sky::SkyGradient)
        .Add("SunColor", &Sky::SunColor)
        .Add("SunOffset", &Sky::SunOffset)
        .Add("MoonRotX", &Sky::MoonRotX)
        .Add("MoonRotY", &Sky::MoonRotY)
        .Add("MoonSize", &Sky::MoonSize)
        .Add("MoonAlpha", &Sky::MoonAlpha)
        .Add("SpaceRotX", &Sky::SpaceRotX)
        .Add("SpaceRotY", &Sky::SpaceRotY)
        .Add("SpaceRotZ", &Sky::SpaceRotZ)
        .Add("SpaceAlpha", &Sky::SpaceAlpha)
        .Add("Stretch", &Sky::Stretch)
        .Add("Exposure", &Sky::Exposure);
}

} // namespace Kalvora
