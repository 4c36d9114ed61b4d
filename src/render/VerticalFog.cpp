/*
 * Moves the fog's color, density and height range between settings as trigger areas are entered
 * and left, and hands them to shaders around a camera's render. An AreaAtmosphere pushes a node
 * onto the fog's stack on its first entry and takes it off after the last exit. Each change
 * restarts a timed transition towards the top node, or back to the kept outside values when the
 * stack is empty. Update advances that transition, and VerticalFogAttach turns the shader keyword
 * on before rendering and off afterwards.
 */
#include "render/VerticalFog.h"

#include <algorithm>
#include <string>

#include "engine/assets/Shader.h"
#include "engine/data/Type.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneQueries.h"
#include "engine/support/Console.h"
#include "render/GameLayers.h"

KALVORA_TYPE(Kalvora::VerticalFog, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::AreaAtmosphere, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::VerticalFogAttach, "Kalvora", engine::Behaviour);

namespace Kalvora {

using namespace engine;

// Reads the area itself while it exists, so its edited fields count at the next Restart; after
// that the copy stands in.
AtmosphereValues AtmosphereNode::Values() const {
    if (const AreaAtmosphere* a = area.get()) return a->Values();
    return copy;
}

namespace {
// Made once: the name is too long for a string's inline storage.
const std::string& Keyword() {
    static const std::string keyword = VerticalFog::kKeyword;
    return keyword;
}
} // namespace

int VerticalFog::VerticalFogColorKey() {
    static const int id = Shader::PropertyToID("_VerticalFogColor");
    return id;
}
int VerticalFog::VerticalFogParamKey() {
    static const int id = Shader::PropertyToID("_VerticalFogParam");
    return id;
}

// The transition time keeps its default, since the fog has none of its own.
AtmosphereValues VerticalFog::Current() const {
    AtmosphereValues v;
    v.color = color;
    v.density = density;
    v.startHeight = startHeight;
    v.endHeight = endHeight;
    return v;
}

void VerticalFog::SetCurrent(const AtmosphereValues& v) {
    color = v.color;
    density = v.density;
    startHeight = v.startHeight;
    endHeight = v.endHeight;
}

// The returned node is the handle for RemoveAreaAtmosphere, and its owner field marks it as being
// on this stack.
AtmosphereNodePtr VerticalFog::AddAreaAtmosphere(AreaAtmosphere* area) {
    auto node = std::make_shared<AtmosphereNode>();
    node->area = Ref<AreaAtmosphere>(area);
    if (area) node->copy = area->Values();
    node->owner = this;
    atmosphereStack_.push_back(node);
    Restart(true);
    return node;
}

void VerticalFog::RemoveAreaAtmosphere(const AtmosphereNodePtr& node) {
    // Clearing owner on removal makes a second removal of the same node a no-op, and a node of
    // another fog is refused too.
    if (!node || node->owner != this) return;
    // The node may sit anywhere in the stack, because areas can be left in a different order than
    // they were entered.
    atmosphereStack_.remove(node);
    node->owner = nullptr;
    Restart(false);
}

void VerticalFog::Restart(bool pushed) {
    const size_t n = atmosphereStack_.size();
    // Only the first area saves the outside values; leaving one of two areas keeps them.
    if (pushed && n == 1) keeper_ = Current();
    // Starting from the present values keeps a change in mid-transition from jumping.
    from_ = Current();
    if (n == 0) {
        to_ = keeper_;
        // The kept values bring no time, so the way out takes as long as the last transition:
        // after an area with 2 seconds it also takes 2.
        transmitLeftTime_ = transmitTotalTime_;
        return;
    }
    to_ = atmosphereStack_.back()->Values();
    transmitLeftTime_ = transmitTotalTime_ = to_.transmitTime;
}

// Stops once the remaining time is below zero; the step that crosses zero still runs with t
// clamped to 1 and so lands on the target. With 0.5 of 2 seconds left, t is 0.75, and a density
// going from 0.2 to 0.6 stands at 0.5.
void VerticalFog::Update() {
    if (transmitLeftTime_ < 0) return;
    transmitLeftTime_ -= Time::deltaTime();
    // A total time of zero jumps straight to the target and avoids the division.
    const float t = transmitTotalTime_ == 0
                        ? 1.0f
                        : std::clamp(1.0f - transmitLeftTime_ / transmitTotalTime_, 0.0f, 1.0f);
    color = engine::Color::LerpUnclamped(from_.color, to_.color, t);
    density = from_.density + (to_.density - from_.density) * t;
    startHeight = from_.startHeight + (to_.startHeight - from_.startHeight) * t;
    endHeight = from_.endHeight + (to_.endHeight - from_.endHeight) * t;
}

void VerticalFog::UpdateShaderSetting() {
    Shader::EnableKeyword(Keyword());
    Shader::SetGlobalColor(VerticalFogColorKey(), color);
    Shader::SetGlobalVector(VerticalFogParamKey(), Vector4(density, startHeight, endHeight, 0));
}

void VerticalFog::BeforeRender() {
    if (enabled()) UpdateShaderSetting();
}

void VerticalFog::AfterRender() {
    // Runs even when the component is disabled, so the global keyword is not left on if that
    // happens between the two calls.
    Shader::DisableKeyword(Keyword());
}

void VerticalFog::OnDestroy() {
    // Areas may still hold these nodes, and a raw owner pointer must not outlive the fog.
    for (auto& node : atmosphereStack_)
        node->owner = nullptr;
    atmosphereStack_.clear();
}

void VerticalFog::DeclareFields(FieldList<VerticalFog>& f) {
    f.Add("color", &VerticalFog::color)
        .Add("density", &VerticalFog::density)
        .Add("startHeight", &VerticalFog::startHeight)
        .Add("endHeight", &VerticalFog::endHeight);
}

AtmosphereValues AreaAtmosphere::Values() const {
    return {vfogColor, vfogDensity, vfogStartHeight, vfogEndHeight, transmitTime};
}

void AreaAtmosphere::Awake() {
    // A scene without the layer keeps the object's own (the engine refuses -1).
    if (const int layer = GameLayers::AreaAtmosphere(); layer >= 0) gameObject()->SetLayer(layer);
    // A fog assigned beforehand wins over the one on the main camera.
    if (!verticalFog) {
        Camera* main = Camera::main();
        verticalFog = Ref<VerticalFog>(main ? main->GetComponent<VerticalFog>() : nullptr);
    }
}

void AreaAtmosphere::OnDestroy() {
    // The element stays on the stack; from now on the fog reads this copy.
    if (node_) node_->copy = Values();
}

void AreaAtmosphere::OnTriggerEnter(Collider*) {
    // Counts colliders so that only the first one pushes a node. With two inside, the first exit
    // lowers the count to 1 and keeps the node; the second removes it.
    if (enterCount_++ != 0) return;
    if (VerticalFog* fog = verticalFog.get()) node_ = fog->AddAreaAtmosphere(this);
}

void AreaAtmosphere::OnTriggerExit(Collider*) {
    --enterCount_;
    if (enterCount_ > 0) return;
    VerticalFog* fog = verticalFog.get();
    // The owner test skips a node that its fog has already released or that belongs to a different
    // fog.
    if (fog && node_ && node_->owner == fog) fog->RemoveAreaAtmosphere(node_);
    node_.reset();
}

void AreaAtmosphere::DeclareFields(FieldList<AreaAtmosphere>& f) {
    f.Add("verticalFog", &AreaAtmosphere::verticalFog)
        .Add("vfogColor", &AreaAtmosphere::vfogColor)
        .Add("vfogDensity", &AreaAtmosphere::vfogDensity)
        .Add("vfogStartHeight", &AreaAtmosphere::vfogStartHeight)
        .Add("vfogEndHeight", &AreaAtmosphere::vfogEndHeight)
        .Add("transmitTime", &AreaAtmosphere::transmitTime);
}

// Accepts exactly one fog in the scene. With several, each is reported by name and none is used;
// with none, the field stays as it was.
void VerticalFogAttach::Awake() {
    const std::vector<VerticalFog*> fogs = FindObjectsOfType<VerticalFog>();
    if (fogs.size() > 1) {
        const std::string text = kMultipleFogs;
        // The message has to contain this placeholder, since the text is cut around its position.
        const size_t at = text.find("{0}");
        for (VerticalFog* fog : fogs)
            Console::LogError(text.substr(0, at) + fog->gameObject()->name() + text.substr(at + 3), this);
        vertical_fog = Ref<VerticalFog>();
        return;
    }
    if (fogs.size() == 1) vertical_fog = Ref<VerticalFog>(fogs[0]);
}

void VerticalFogAttach::OnPreRender() {
    if (VerticalFog* fog = vertical_fog.get()) fog->BeforeRender();
}

void VerticalFogAttach::OnPostRender() {
    if (VerticalFog* fog = vertical_fog.get()) fog->AfterRender();
}

} // namespace Kalvora
