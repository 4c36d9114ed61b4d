#pragma once
// The application root: the component on the root object of scene 0. On creation it shows
// the loading screen, configures the crash-report SDK, publishes itself as Instance, adds the
// console log appender (once per process), subscribes to low memory and switches the font
// rebuild helper on. When started it hands its start-up task (StartGame) to the scheduler,
// which creates the script file loader and the Lua state, runs "main.lua" and binds the six
// script entry functions. Afterwards it forwards frames, focus, pause, GM commands and
// garbage-collection requests to those functions, relieves memory and restarts the whole
// application by reloading scene 0. Main thread only, except StopEvent registration.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <lua.hpp>

#include "engine/data/Type.h"
#include "engine/runtime/Coroutine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "lua/LuaRef.h"

namespace Kalvora {

// Hands the root's script surface to the binding registry (done by the start-up before it binds).
void InstallGameRootSurface();

class LuaState;
class LuaBundleLoader;

class GameRoot : public engine::Behaviour {
  public:
    GameRoot();
    ~GameRoot() override;

    static void DeclareFields(engine::FieldList<GameRoot>& f);

    // The serialized loading screen template.
    std::shared_ptr<engine::GameObject> loadingPrefab;

    // The live root, or null.
    static GameRoot* Instance();
    // The current script state, or null.
    LuaState* GetLuaState() const { return luaState.get(); }
    LuaBundleLoader* GetLuaLoader() const { return luaLoader.get(); }

    // Listeners raised by Restart before the state is dropped; safe from any thread.
    int AddStopEvent(std::function<void()> listener);
    void RemoveStopEvent(int id);

    void Restart();
    void PruneLuaBundles();
    void SetCrashReportUserID(std::string_view userID);
    void SetCrashReportSceneID(int32_t sceneID);
    void LimitScreenResolution(int32_t limit);
    void ReduceMemory(bool isClearAllPool);
    void ExecuteGm(std::string_view gm);
    double Collectgarbage(std::string_view param);

    // The per-frame step the engine's Update runs: collect step, "GameUpdate", font helper.
    void FrameStep();

    // The native openers stored in the preload table.
    static int LuaOpen_Socket_Core(lua_State* L);
    static int LuaOpen_Mime_Core(lua_State* L);

    // How the latest start-up went (the player reports it): done once "main.lua" ran and
    // the entry functions were looked up; failed when the task stopped early or the script
    // raised an error; the error text then says why.
    static bool StartupDone();
    static bool StartupFailed();
    static const std::string& StartupError();

    // Tests: each start-up step's name as it runs (empty: none), and the bound entry
    // functions.
    static void SetStartupTraceForTest(std::function<void(std::string_view step)> trace);
    bool IsBoundForTest(std::string_view global) const;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool pauseStatus) override;
    void OnDestroy() override;

  private:
    engine::Routine StartGame();
    void InitCrashReportSDK();
    void OnLowMemory();

    std::shared_ptr<LuaState> luaState;
    std::unique_ptr<LuaBundleLoader> luaLoader;
    LuaFunction luaUpdate;
    LuaFunction luaStop;
    LuaFunction luaFocus;
    LuaFunction luaPause;
    LuaFunction luaExecuteGm;
    LuaFunction luaCollectgarbage;

    std::mutex stopMutex_;
    std::vector<std::pair<int, std::function<void()>>> stopEvent_;
    int nextStopId_ = 0;
    int lowMemoryId_ = 0;
};

} // namespace Kalvora
