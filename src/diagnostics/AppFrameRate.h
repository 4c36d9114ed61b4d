#pragma once
// The application's own frame-rate displays, outside the overlay: FPSSampler reports a capped
// long-period rate to its listeners, ShowFPS writes a status line into a UI text, Statistics
// draws the Lua state's memory, a collection button and the rate in the lower left corner.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Field.h"
#include "engine/gui/Gui.h"
#include "engine/ui/Text.h"

namespace Kalvora {

class LuaState;

// Listeners of FPSSampler's results: a callback with a key that makes two callbacks made from
// one script function compare equal.
struct FPSListener {
    std::function<void(int)> fn;
    std::shared_ptr<const void> key;
    bool IsEmpty() const { return !fn; }
    void operator()(int fps) const { fn(fps); }
    friend bool operator==(const FPSListener& a, const FPSListener& b) { return a.key && a.key == b.key; }
};

class FPSEventList {
  public:
    using Delegate = FPSListener;
    void Add(const Delegate& d);
    void Remove(const Delegate& d);
    bool HasListeners() const { return !list_.empty(); }
    void Invoke(int fps) const;

  private:
    std::vector<Delegate> list_;
};

} // namespace Kalvora

// FPSSampler and ShowFPS are global-namespace classes, as the scripts name them.
class FPSSampler : public engine::Behaviour {
  public:
    float samplePeriod = 60;
    float thresholdDeltaTime = 0.1f;

    float SamplePeriod() const { return samplePeriod; }
    void SetSamplePeriod(float v) { samplePeriod = v; }
    float ThresholdDeltaTime() const { return thresholdDeltaTime; }
    void SetThresholdDeltaTime(float v) { thresholdDeltaTime = v; }
    Kalvora::FPSEventList& FPSEvent() { return event_; }

    void Awake() override;
    void Update() override;
    int sampleFrameCount() const { return sampleFrameCount_; }

    static void DeclareFields(engine::FieldList<FPSSampler>& f);

  private:
    float sampleTimeLeft_ = 0, sampleAccumTime_ = 0;
    int sampleFrameCount_ = 0;
    Kalvora::FPSEventList event_;
};

class ShowFPS : public engine::Behaviour {
  public:
    float fpsMeasuringDelta = 1;
    engine::Ref<engine::Text> text;
    std::string format = "fps:{0} 内存:{1} lua:{2} dc:{3}";

    static void SetSwich(const std::string& on);
    static bool swich();
    // The script memory in kilobytes; false when no application root exists. The script host
    // installs it (it sits above this library).
    using ScriptMemorySource = std::function<bool(double& kilobytes)>;
    static void SetScriptMemorySource(ScriptMemorySource source);

    engine::Text* Text() const { return text.get(); }
    void SetText(engine::Text* t) { text = engine::Ref<engine::Text>(t); }
    const std::string& line() const { return s_; }
    float fps() const { return m_FPS_; }

    void Start() override;
    void Update() override;

    static void DeclareFields(engine::FieldList<ShowFPS>& f);

  private:
    float timePassed_ = 0;
    int m_FrameCount_ = 0;
    float m_FPS_ = 0;
    std::string s_;
};

namespace Kalvora {

class Statistics : public engine::GuiBehaviour {
  public:
    static float itemHeight;
    static float itemWidth;

    // Held weakly: a state disposed or gone (after a restart) reads as none.
    std::shared_ptr<LuaState> GetLuaState() const;
    void SetLuaState(const std::shared_ptr<LuaState>& state) { luaState_ = state; }
    int fps() const { return fps_; }
    // "lua: {0}MB" with the kilobytes in megabytes, floored to two decimals.
    static std::string MemoryText(int kilobytes);

    void Update() override;
    void OnGUI() override;

    static void DeclareFields(engine::FieldList<Statistics>&) {}

  private:
    std::weak_ptr<LuaState> luaState_;
    float timeCount_ = 0;
    int frameCount_ = 0;
    int fps_ = 0;
    std::string memoryLine_, fpsLine_;
};

} // namespace Kalvora
