/*
 * Measures the frame rate in three independent ways, each with its own counters. FPSSampler adds
 * up capped unscaled time and calls its listeners when a period runs out. ShowFPS uses the
 * engine's deltaTime and formats a line once its measuring time has passed. Statistics counts in
 * Update but computes and draws in OnGUI, and only while a live Lua state is set.
 */
#include "diagnostics/AppFrameRate.h"

#include <algorithm>
#include <cmath>

#include "diagnostics/DiagnosticsFPSProfiler.h"
#include "engine/data/Type.h"
#include "engine/platform/SystemInfo.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/support/Console.h"
#include "engine/text/Format.h"
#include "engine/text/NumberFormat.h"
#include "lua/LuaState.h"

#include <lua.hpp>

KALVORA_TYPE(FPSSampler, "", engine::Behaviour);
KALVORA_TYPE(ShowFPS, "", engine::Behaviour);
KALVORA_TYPE(Kalvora::Statistics, "Kalvora", engine::Behaviour);

namespace Kalvora {

// Invoke calls each entry without a test, and calling an empty std::function throws, so empty
// callbacks are kept out here.
void FPSEventList::Add(const Delegate& d) {
    if (!d.IsEmpty()) list_.push_back(d);
}
void FPSEventList::Remove(const Delegate& d) {
    // Searches from the end and removes one entry: taking A out of A, B, A leaves A, B. A listener
    // without a key equals nothing, not even itself, so it cannot be removed.
    for (size_t i = list_.size(); i-- > 0;) {
        if (list_[i] == d) {
            list_.erase(list_.begin() + std::ptrdiff_t(i));
            return;
        }
    }
}
void FPSEventList::Invoke(int fps) const {
    // Works on a copy, so a listener may add or remove entries while it runs. One removed during
    // the round is still called in that round.
    auto snapshot = list_;
    for (const auto& d : snapshot)
        d(fps);
}

} // namespace Kalvora

using Kalvora::SaturatingInt;

// --- FPSSampler -------------------------------------------------------------------------------

void FPSSampler::DeclareFields(engine::FieldList<FPSSampler>& f) {
    f.Add("samplePeriod", &FPSSampler::samplePeriod)
        .Add("thresholdDeltaTime", &FPSSampler::thresholdDeltaTime);
}

void FPSSampler::Awake() {
    // The period is copied into the countdown, so a changed samplePeriod counts from the next
    // period on.
    sampleTimeLeft_ = samplePeriod;
    sampleAccumTime_ = 0;
    sampleFrameCount_ = 0;
}

void FPSSampler::Update() {
    // A long stall counts as thresholdDeltaTime at most: with 0.1 a frame of 2 seconds adds 0.1,
    // and the reported rate cannot drop much below 10.
    const float d = std::min(engine::Time::unscaledDeltaTime(), thresholdDeltaTime);
    sampleTimeLeft_ -= d;
    sampleAccumTime_ += d;
    sampleFrameCount_ += 1;
    if (sampleTimeLeft_ > 0) return;
    // A zero capped sum has no rate: nothing is reported for that period.
    if (event_.HasListeners() && sampleAccumTime_ > 0)
        event_.Invoke(SaturatingInt(std::nearbyint(float(sampleFrameCount_) / sampleAccumTime_)));
    // The next period starts in full; time by which the last frame overshot is not carried over.
    sampleTimeLeft_ = samplePeriod;
    sampleAccumTime_ = 0;
    sampleFrameCount_ = 0;
}

// --- ShowFPS ----------------------------------------------------------------------------------

namespace {
// Shared by every ShowFPS, so one call switches them all.
bool g_swich = false;
// A local static exists from its first use, so the source can be installed before any display
// runs.
ShowFPS::ScriptMemorySource& ScriptMemory() {
    static ShowFPS::ScriptMemorySource source;
    return source;
}
} // namespace

void ShowFPS::DeclareFields(engine::FieldList<ShowFPS>& f) {
    f.Add("fpsMeasuringDelta", &ShowFPS::fpsMeasuringDelta).Add("text", &ShowFPS::text);
}

void ShowFPS::SetSwich(const std::string& on) {
    engine::Console::Log(on);
    // Only the exact text "true" switches on; "True" or "1" switches off.
    g_swich = on == "true";
}
bool ShowFPS::swich() {
    return g_swich;
}
void ShowFPS::SetScriptMemorySource(ScriptMemorySource source) {
    ScriptMemory() = std::move(source);
}

void ShowFPS::Start() {
    timePassed_ = 0;
}

void ShowFPS::Update() {
    // Leaves before counting, so frames passed while the display is off do not enter the next
    // rate.
    if (!engine::Application::isDebugBuild() && !g_swich) return;
    m_FrameCount_ += 1;
    timePassed_ += engine::Time::deltaTime();
    if (!(timePassed_ > fpsMeasuringDelta)) return;
    // 61 frames in 1.01 seconds give 60.4, shown as 60.
    m_FPS_ = std::floor(float(m_FrameCount_) / timePassed_);
    timePassed_ = 0;
    m_FrameCount_ = 0;
    const int64_t memory = engine::Profiler::GetTotalAllocatedMemoryLong() / 1000000 +
                           engine::Profiler::GetTotalReservedMemoryLong() / 1000000;
    double kilobytes = 0;
    // Stays 0 when no source is installed or the source returns false; 2500 kilobytes become 2.
    int script = 0;
    if (ScriptMemory() && ScriptMemory()(kilobytes)) script = SaturatingInt(kilobytes / 1000.0);
    // The arguments fill {0} to {3} in this order; the last is a fixed text because no value is
    // measured for that place.
    s_ = engine::Format(format, m_FPS_, memory, script, "无法获取");
    if (engine::Text* t = text.get()) t->SetText(s_);
}

namespace Kalvora {

// --- Statistics -------------------------------------------------------------------------------

float Statistics::itemHeight = 30;
float Statistics::itemWidth = 120;

std::shared_ptr<LuaState> Statistics::GetLuaState() const {
    auto state = luaState_.lock();
    return state && !state->IsDisposed() ? state : nullptr;
}

std::string Statistics::MemoryText(int kb) {
    // Works in hundredths so that the floor cuts after two decimals: 1000 KB give 97.65, then 97,
    // shown as 0.97. The product is formed in 64 bits because kb * 100 could exceed an int.
    const int hundredths = SaturatingInt(std::floor(float(int64_t(kb) * 100) * (1.0f / 1024.0f)));
    return engine::Format("lua: {0}MB", float(hundredths) / 100.0f);
}

void Statistics::Update() {
    timeCount_ += engine::Time::deltaTime();
    // Frames are counted here and not in OnGUI, so the rate does not depend on how often the GUI
    // is drawn.
    frameCount_ += 1;
}

void Statistics::OnGUI() {
    // The shared pointer is held to the end of the pass, so the state cannot be freed between the
    // calls below.
    auto state = GetLuaState();
    if (!state) return;
    lua_State* L = state->L();
    const int kb = lua_gc(L, LUA_GCCOUNT, 0);
    const float screenH = float(engine::Screen::height());
    // The item sizes are meant for a screen 768 high: at 1536 the factor is 2 and an item of 120
    // by 30 becomes 240 by 60.
    const float k = screenH / 768.0f, h = itemHeight * k, w = itemWidth * k;
    memoryLine_ = MemoryText(kb);
    engine::GUI::Label(engine::Rect(0, screenH - h, w, h), memoryLine_);
    // The label above was made before this full collection, so the lower figure appears on the
    // next pass.
    if (engine::GUI::Button(engine::Rect(w, screenH - h, w, h), "Lua GC")) lua_gc(L, LUA_GCCOLLECT, 0);
    // Averages over at least ten frames to steady the number: 10 frames in 0.25 seconds give 40.
    if (frameCount_ > 9) {
        // No time passed (time scale 0): the previous rate stays.
        if (timeCount_ > 0) fps_ = SaturatingInt(std::floor(1.0f / (timeCount_ / float(frameCount_))));
        timeCount_ = 0;
        frameCount_ = 0;
    }
    fpsLine_ = "fps: ";
    engine::AppendNumber(fpsLine_, fps_);
    engine::GUI::Label(engine::Rect(0, screenH - 2 * h, w, h), fpsLine_);
}

} // namespace Kalvora
