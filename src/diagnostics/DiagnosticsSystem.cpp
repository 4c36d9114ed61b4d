/*
 * Drives the diagnostics overlay from one component's callbacks. Awake either marks the host
 * inactive and destroys its object or publishes it as the shared instance; Start then hands the
 * member panes to the dock and the bench. Update asks the hot spot whether to open the bench and
 * samples the frame rate, and each GUI pass draws the dock and, while it is open, the bench. The
 * bench keeps its tab and scroll position between passes and reports whether it stays open.
 */
#include "diagnostics/DiagnosticsSystem.h"

#include "diagnostics/DiagnosticsGUI.h"
#include "diagnostics/DiagnosticsStyles.h"
#include "engine/data/Type.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"

KALVORA_TYPE(Kalvora::DiagnosticsSystem, "Kalvora", engine::Behaviour);

namespace Kalvora {

using engine::GUILayout;

namespace {
DiagnosticsSystem* g_instance = nullptr;
}

// The unnamed parameter only selects the overload by enum type. The numbers repeat those of the
// enum's declaration, so both must change together.
const std::vector<std::pair<std::string_view, int>>& KalvoraEnumNames(DiagnosticsDockAnchor) {
    static const std::vector<std::pair<std::string_view, int>> names{
        {"None", 0}, {"UpperLeft", 1}, {"UpperRight", 2}, {"LowerLeft", 3}, {"LowerRight", 4}};
    return names;
}

// --- bench ----------------------------------------------------------------------------------

void DiagnosticsBench::AddPane(IDiagnosticsPane* pane) {
    panes_.push_back(pane);
    namesDirty_ = true;
}

bool DiagnosticsBench::DrawWindow(DiagnosticsSystem*) {
    const bool portrait = engine::Screen::width() < engine::Screen::height();
    // Laid out for a 768 x 1280 or 1280 x 768 canvas, which OnGUI scales to the screen: 50 + 668 +
    // 50 = 768 and 50 + 1180 + 50 = 1280 leave an equal margin on every side.
    const engine::Rect window = portrait ? engine::Rect(50, 50, 668, 1180) : engine::Rect(50, 50, 1180, 668);
    GUILayout::BeginArea(window, DiagnosticsStyles::Window());
    GUILayout::BeginHorizontal(DiagnosticsStyles::Header());
    GUILayout::Space(20);
    GUILayout::Label("Diagnostics Bench", DiagnosticsStyles::Title());
    const bool closed = DiagnosticsGUI::CloseBenchButton();
    GUILayout::EndHorizontal();
    // Names are fetched again only after AddPane, so a pane that changed its name later would keep
    // its old tab text.
    if (namesDirty_) {
        names_.clear();
        for (IDiagnosticsPane* p : panes_)
            names_.push_back(p->Name());
        namesDirty_ = false;
    }
    // A tab clicked in an event pass shows from the next layout pass on: every pass of a
    // frame must draw what its layout pass measured.
    const engine::GuiEvent* event = engine::GuiEvent::current();
    if (!event || event->type == engine::GuiEventKind::Layout) shown_ = selected_;
    selected_ = GUILayout::Toolbar(selected_, names_, DiagnosticsStyles::Toolbar());
    GUILayout::BeginVertical(DiagnosticsStyles::Content());
    scroll_ = GUILayout::BeginScrollView(scroll_, engine::GUIStyle::none());
    // The range test lets a bench without panes draw its empty frame.
    if (shown_ >= 0 && shown_ < int(panes_.size())) panes_[size_t(shown_)]->Draw();
    GUILayout::EndScrollView();
    GUILayout::Space(10);
    GUILayout::EndVertical();
    GUILayout::EndArea();
    return !closed;
}

// --- host -----------------------------------------------------------------------------------

void DiagnosticsSystem::DeclareFields(engine::FieldList<DiagnosticsSystem>& f) {
    f.Add("makePersistent", &DiagnosticsSystem::makePersistent)
        .Add("destroyOnRelease", &DiagnosticsSystem::destroyOnRelease)
        .Add("hotspot", &DiagnosticsSystem::hotspot)
        .Add("generic", &DiagnosticsSystem::generic)
        .Add("fpsProfiler", &DiagnosticsSystem::fpsProfiler)
        .Add("memoryProfiler", &DiagnosticsSystem::memoryProfiler)
        .Add("log", &DiagnosticsSystem::log);
}

DiagnosticsSystem::~DiagnosticsSystem() {
    // The comparison keeps an inactive host from clearing the pointer to a live one.
    if (g_instance == this) g_instance = nullptr;
}

DiagnosticsSystem* DiagnosticsSystem::Instance() {
    return g_instance;
}

void DiagnosticsSystem::Awake() {
    if (destroyOnRelease && !engine::Application::isDebugBuild()) {
        // Set before returning so that callbacks still arriving for this object do nothing; its
        // panes are neither set up nor registered.
        inactive_ = true;
        engine::Object::Destroy(gameObject());
        return;
    }
    g_instance = this;
    if (makePersistent) engine::Object::DontDestroyOnLoad(gameObject());
    fpsProfiler.ResetSamples();
    log.Setup();
}

void DiagnosticsSystem::Start() {
    if (inactive_) return;
    // The dock and the bench keep pointers to members of this host. The order here is the tab
    // order, with the first pane shown at the start; the log goes to the bench alone.
    docker_.AddDockable(&generic);
    docker_.AddDockable(&fpsProfiler);
    docker_.AddDockable(&memoryProfiler);
    bench_.AddPane(&generic);
    bench_.AddPane(&fpsProfiler);
    bench_.AddPane(&memoryProfiler);
    bench_.AddPane(&log);
}

void DiagnosticsSystem::Update() {
    if (inactive_) return;
    if (!benchOpen_ && hotspot.ShouldOpen()) benchOpen_ = true;
    // While the bench is open, a new error counts as seen, which ends the error flash that OnGUI
    // would otherwise ask for.
    if (benchOpen_ && generic.ErrorTips() && log.HasNewError()) log.SetHasNewError(false);
    fpsProfiler.SampleFrame();
}

void DiagnosticsSystem::OnGUI() {
    if (inactive_) return;
    if (generic.ErrorTips() && log.HasNewError())
        hotspot.FlashError();
    else if (generic.HotspotTips())
        hotspot.FlashHint();
    // Drawn before the matrix changes, so the dock does not get the bench's scaling.
    docker_.DrawDock();
    if (!benchOpen_) return;
    const bool portrait = engine::Screen::height() > engine::Screen::width();
    const float refW = portrait ? 768.0f : 1280.0f, refH = portrait ? 1280.0f : 768.0f;
    const engine::Matrix4x4 saved = engine::GUI::matrix;
    // Each axis scales on its own: at 1920 x 1080 the factors are 1920 / 1280 = 1.5 and 1080 / 768
    // = about 1.41, so the bench always fills the same share of the screen.
    engine::GUI::matrix = engine::Matrix4x4::Scale(
        engine::Vector3(float(engine::Screen::width()) / refW, float(engine::Screen::height()) / refH, 1));
    benchOpen_ = bench_.DrawWindow(this);
    engine::GUI::matrix = saved;
}

void DiagnosticsSystem::OnDestroy() {
    if (!inactive_) g_instance = nullptr;
}

} // namespace Kalvora
