/*
 * Brings the scripts up, feeds them engine events and tears them down again. Awake prepares the
 * surroundings, then Start hands the scheduler a coroutine that builds loader, script state and
 * bindings in a fixed order before it runs the main script. The instance pointer and the start-up
 * status live outside the object, so they can be asked for while one root replaces another. Frame,
 * focus and pause events reach the scripts only while a state exists and the entry function is
 * bound.
 */
#include "host/GameRoot.h"
#include "host/HostSurface.h"

#include <cmath>

#include "assets/AssetManager.h"
#include "assets/AssetPools.h"
#include "assets/GameObjectPool.h"
#include "audio/AudioManager.h"
#include "core/LogConsole.h"
#include "core/LogSystem.h"
#include "core/Scheduler.h"
#include "device/ChannelAgent.h"
#include "diagnostics/AppFrameRate.h"
#include "engine/assets/Resources.h"
#include "engine/data/Instantiate.h"
#include "engine/platform/CrashReport.h"
#include "engine/platform/Tween.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Scene.h"
#include "engine/support/Console.h"
#include "engine/support/Errors.h"
#include "host/LogGlobals.h"
#include "host/LuaBundleLoader.h"
#include "lua/LuaConst.h"
#include "lua/LuaDebugLog.h"
#include "lua/LuaNatives.h"
#include "lua/LuaState.h"
#include "lua/LuaWaits.h"
#include "script_api/LuaBinder.h"
#include "ui_visuals/FontTextureReBuild.h"

KALVORA_TYPE(Kalvora::GameRoot, "", engine::Behaviour);

namespace Kalvora {

namespace {

// Not an owner. A root clears it only while it still points to that root, so an old root destroyed
// late cannot wipe out its successor's entry.
GameRoot* g_instance = nullptr;

// Both flags false means the start-up has not finished yet. The error text is meaningful only with
// failed set.
struct StartupStatus {
    bool done = false;
    bool failed = false;
    std::string error;
};
StartupStatus& Status() {
    static StartupStatus status;
    return status;
}
void Fail(std::string error) {
    Status().failed = true;
    Status().error = std::move(error);
}

std::function<void(std::string_view)>& Trace() {
    static std::function<void(std::string_view)> trace;
    return trace;
}
void Step(std::string_view name) {
    if (Trace()) Trace()(name);
}

// One console appender for the process, however many roots are created.
void EnsureConsoleAppender() {
    static std::shared_ptr<LogConsole> console;
    if (!console) console = std::make_shared<LogConsole>();
    LogSystem::RemoveAppender(console);
    LogSystem::AddAppender(console);
}

// The search resumes where the last match was cut out, so "Loading(Clone)(Clone)" becomes
// "Loading". The text in what must not be empty: empty text is found everywhere and the loop would
// not end.
void RemoveAll(std::string& text, std::string_view what) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
}

void ClearAllUnusedPools() {
    GameObjectPool::Instance().ClearAllUnused();
    PrefabPool::Instance().ClearAllUnused();
    ScriptablePool::Instance().ClearAllUnused();
    SpritePool::Instance().ClearAllUnused();
}

} // namespace

void GameRoot::DeclareFields(engine::FieldList<GameRoot>& f) {
    f.Add("loadingPrefab", &GameRoot::loadingPrefab);
}

GameRoot::GameRoot() = default;

// Covers a root that goes away without OnDestroy. The low-memory listener captures this, so it
// must not outlive the object; after OnDestroy the id is 0 and nothing is removed twice.
GameRoot::~GameRoot() {
    if (g_instance == this) g_instance = nullptr;
    if (lowMemoryId_) engine::Application::RemoveLowMemoryListener(lowMemoryId_);
}

namespace {
// ShowFPS sits below the script host and reads the script memory through this hook.
[[maybe_unused]] const bool g_showFpsMemory = [] {
    ShowFPS::SetScriptMemorySource([](double& kilobytes) {
        GameRoot* root = GameRoot::Instance();
        if (!root) return false;
        kilobytes = root->Collectgarbage("count");
        return true;
    });
    return true;
}();
} // namespace

GameRoot* GameRoot::Instance() {
    return g_instance;
}

bool GameRoot::StartupDone() {
    return Status().done;
}
bool GameRoot::StartupFailed() {
    return Status().failed;
}
const std::string& GameRoot::StartupError() {
    return Status().error;
}

void GameRoot::SetStartupTraceForTest(std::function<void(std::string_view)> trace) {
    Trace() = std::move(trace);
}

bool GameRoot::IsBoundForTest(std::string_view global) const {
    const LuaFunction* refs[] = {&luaUpdate, &luaStop,      &luaFocus,
                                 &luaPause,  &luaExecuteGm, &luaCollectgarbage};
    const char* names[] = {"GameUpdate", "GameStop", "GameFocus", "GamePause", "ExecuteGm", "Collectgarbage"};
    for (int i = 0; i < 6; ++i)
        if (global == names[i]) return !refs[i]->IsEmpty();
    return false;
}

// --- creation ---

void GameRoot::Awake() {
    Status() = StartupStatus{};
    // The loading screen survives scene loads, so after a restart it may still be there and is not
    // made twice. Find goes by name, hence the "(Clone)" suffix is removed from the new object.
    if (!engine::GameObject::Find("Loading") && loadingPrefab) {
        if (engine::GameObject* loading = engine::Instantiate(loadingPrefab.get())) {
            std::string name = loading->name();
            RemoveAll(name, "(Clone)");
            loading->SetName(name);
            engine::Object::DontDestroyOnLoad(loading);
        }
    }
    InitCrashReportSDK();
    g_instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    EnsureConsoleAppender();
    if (lowMemoryId_) engine::Application::RemoveLowMemoryListener(lowMemoryId_);
    lowMemoryId_ = engine::Application::AddLowMemoryListener([this] { OnLowMemory(); });
    FontTextureReBuild::Instance().isOpen = true;
}

void GameRoot::InitCrashReportSDK() {
    // A host without the channel agent must not keep the game from starting: the SDK then
    // gets an empty channel and the failure is logged.
    std::string channel;
    try {
        channel = ChannelAgent::GetChannelID().value_or(std::string());
    } catch (const std::exception& e) {
        engine::Console::LogError("GetChannelID failed: " + engine::FullText(e));
    }
    engine::CrashReport::Configure(channel, engine::Application::version(), "", int64_t{0});
    engine::CrashReport::Initialize(engine::CrashReport::BuildAppID());
    engine::CrashReport::EnableExceptionHandler();
}

void GameRoot::Start() {
    Scheduler::RunCoroutine(StartGame());
}

// --- the start-up task ---

engine::Routine GameRoot::StartGame() {
    // The scheduler runs this task, so it can outlive the root. self tests false once the root is
    // destroyed, and every wait must be followed by that test before a member is touched.
    engine::Ref<GameRoot> self(this);
    try {
        LuaDebugLog::Log("Start loading local manifest.");
        Step("AssetManager.Dispose");
        co_await AssetManager::Dispose();
        // A restart while waiting destroys this root: its successor runs its own task.
        if (!self) co_return;
        Step("AssetManager.LoadLocalManifest");
        auto wait = AssetManager::LoadLocalManifest("AssetBundle");
        if (!wait) {
            Fail("Can not load local manifest: AssetBundle");
            co_return;
        }
        co_await std::static_pointer_cast<engine::CustomYieldInstruction>(wait);
        if (!self) co_return;
        if (wait->Error()) {
            const std::string line = "Load local manifest failed: " + *wait->Error();
            engine::Console::LogError(line);
            Fail(line);
            co_return;
        }
        LuaDebugLog::Log("Local manifest loaded.");
        Step("AssetManager.IgnoreHashCheck");
        AssetManager::SetIgnoreHashCheck(true);

        Step("LuaBundleLoader");
        // The loader has to be ready before the state runs "main.lua", since script files are read
        // through it.
        luaLoader = std::make_unique<LuaBundleLoader>();
        Step("LuaBundleLoader.SetupLoadTable");
        luaLoader->SetupLoadTable();

        Step("LuaState");
        // No wait follows from here to the end, so no frame can see a state whose libraries or
        // entry functions are only half set up.
        luaState = std::make_shared<LuaState>();
        Step("LuaState.Start");
        luaState->Start();
        LuaState& state = *luaState;

        Step("struct");
        state.OpenLibs(&luaopen_struct);

        Step("socket");
        LuaConst::openLuaSocket = true;
        // Preloading only records the openers; each runs when a script first requires its name.
        state.BeginPreLoad();
        state.AddPreLoad("socket.core", &GameRoot::LuaOpen_Socket_Core);
        state.AddPreLoad("mime.core", &GameRoot::LuaOpen_Mime_Core);
        state.EndPreLoad();

        Step("cjson");
        // Pushes Lua's table of loaded modules, so that require finds both modules without a file.
        // On an empty stack loaded is 1: LuaSetTop(2) keeps one result of the opener above the
        // table, LuaSetField stores and pops it, and the table is on top again for the second
        // module.
        lua_getfield(state.L(), LUA_REGISTRYINDEX, "_LOADED");
        int loaded = state.LuaGetTop();
        state.OpenLibs(&luaopen_cjson);
        state.LuaSetTop(loaded + 1);
        state.LuaSetField(loaded, "cjson");
        state.OpenLibs(&luaopen_cjson_safe);
        state.LuaSetTop(loaded + 1);
        state.LuaSetField(loaded, "cjson.safe");

        Step("LuaLog.OpenLibs");
        LuaLog::OpenLibs(state);
        Step("LuaSetTop");
        state.LuaSetTop(0);
        Step("LuaBinder.Bind");
        // Must precede Bind: it sets the registration functions that Bind then calls.
        InstallHostSurfaces();
        LuaBinder::Bind(state);
        // Delegates are made from script functions on demand by the binding's templates:
        // the factory has nothing to set up, the step only keeps its place.
        Step("DelegateFactory");
        Step("LuaWaits.Register");
        LuaWaits::Register(state, this);

        Step("main.lua");
        try {
            // Runs first because the script defines the globals looked up next. A missing one
            // gives an empty reference, which the callers test for.
            state.DoFile("main.lua");
            luaUpdate = state.GetFunction("GameUpdate");
            luaStop = state.GetFunction("GameStop");
            luaFocus = state.GetFunction("GameFocus");
            luaPause = state.GetFunction("GamePause");
            luaExecuteGm = state.GetFunction("ExecuteGm");
            luaCollectgarbage = state.GetFunction("Collectgarbage");
        } catch (const LuaException& e) {
            engine::Console::LogError(e.Message());
            Fail(e.Message());
            co_return;
        }
        Step("done");
        Status().done = true;
    } catch (const std::exception& e) {
        // Reported by the engine as the task ends; the player sees it too.
        Fail(engine::FullText(e));
        throw;
    }
}

int GameRoot::LuaOpen_Socket_Core(lua_State* L) {
    return luaopen_socket_core(L);
}
int GameRoot::LuaOpen_Mime_Core(lua_State* L) {
    return luaopen_mime_core(L);
}

// --- engine events ---

void GameRoot::Update() {
    FrameStep();
}

void GameRoot::FrameStep() {
    if (luaState) {
        luaState->Collect();
        if (luaUpdate) luaUpdate.Call();
    }
    FontTextureReBuild::Instance().Update();
}

void GameRoot::OnApplicationFocus(bool hasFocus) {
    if (luaState && luaFocus) luaFocus.Call(hasFocus);
}

void GameRoot::OnApplicationPause(bool pauseStatus) {
    if (luaState && luaPause) luaPause.Call(pauseStatus);
}

void GameRoot::OnDestroy() {
    if (g_instance == this) g_instance = nullptr;
    if (lowMemoryId_) {
        engine::Application::RemoveLowMemoryListener(lowMemoryId_);
        lowMemoryId_ = 0;
    }
}

void GameRoot::OnLowMemory() {
    // References are dropped first, by the pools and then by the scripts, because an asset still
    // referred to does not count as unused.
    ClearAllUnusedPools();
    Collectgarbage("collect");
    if (luaState) luaState->Collect();
    engine::Resources::UnloadUnusedAssets();
    engine::GC::Collect();
}

// --- operations ---

int GameRoot::AddStopEvent(std::function<void()> listener) {
    std::lock_guard lock(stopMutex_);
    // Ids start at 1, and the counter is raised and read under the lock, so two threads adding at
    // once get different ones.
    stopEvent_.emplace_back(++nextStopId_, std::move(listener));
    return nextStopId_;
}

void GameRoot::RemoveStopEvent(int id) {
    std::lock_guard lock(stopMutex_);
    std::erase_if(stopEvent_, [id](const auto& entry) { return entry.first == id; });
}

void GameRoot::Restart() {
    if (luaState) {
        if (luaStop) luaStop.Call();
        // The list is copied under the lock and called without it: a listener may then add or
        // remove stop events, which would deadlock on a held mutex. Such changes do not affect
        // this round.
        std::vector<std::pair<int, std::function<void()>>> listeners;
        {
            std::lock_guard lock(stopMutex_);
            listeners = stopEvent_;
        }
        for (auto& [id, listener] : listeners)
            listener();
        // Emptying the member makes GetLuaState return null and stops frame, focus and pause
        // calls, and a second Restart skips this block.
        std::shared_ptr<LuaState> old = std::move(luaState);
        luaState.reset();
        // The dropped loader stays the installed reader while the old state lives (its
        // scripts may still require), unless the next root's loader replaces it first.
        std::shared_ptr<LuaBundleLoader> oldLoader = std::move(luaLoader);
        luaLoader.reset();
        // Not inside this call, which may itself come from the old state's scripts.
        Scheduler::Delay([old, oldLoader]() mutable {
            // The old state goes before its loader. Holding the loader by shared pointer keeps the
            // lambda copyable, and mutable lets it release the loader right here.
            old->Dispose();
            oldLoader.reset();
        });
    }
    engine::Tweens::KillAll(false);
    GameObjectPool::Instance().Clear();
    PrefabPool::Instance().Clear();
    ScriptablePool::Instance().Clear();
    SpritePool::Instance().Clear();
    AudioManager::StopAll();
    engine::Resources::UnloadUnusedAssets();
    engine::GC::Collect();
    // Loading scene 0 alone would not remove this root, which is kept across scene loads; the
    // scene brings its own.
    engine::Object::Destroy(gameObject());
    engine::SceneManager::LoadScene(0);
}

void GameRoot::PruneLuaBundles() {
    if (luaLoader) luaLoader->PruneLuaBundles();
}

void GameRoot::SetCrashReportUserID(std::string_view userID) {
    engine::CrashReport::SetUserID(userID);
}

void GameRoot::SetCrashReportSceneID(int32_t sceneID) {
    engine::CrashReport::SetSceneID(sceneID);
}

// Caps the shorter side at limit and keeps the proportions, never enlarging. 2532 x 1170 with
// limit 1080 gives a width of 1080 * 2.1641, cut to 2337, by 1080; upright, 1170 x 2532 becomes
// 1080 x 2337. A square screen takes the second branch.
void GameRoot::LimitScreenResolution(int32_t limit) {
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    const float lim = static_cast<float>(limit);
    int newWidth, newHeight;
    if (width > height) {
        if (height <= limit) return;
        newWidth =
            static_cast<int>(std::trunc(lim * (static_cast<float>(width) / static_cast<float>(height))));
        newHeight = limit;
    } else {
        if (width <= limit) return;
        newWidth = limit;
        newHeight =
            static_cast<int>(std::trunc(lim * (static_cast<float>(height) / static_cast<float>(width))));
    }
    engine::Screen::SetResolution(newWidth, newHeight, true);
}

// With false only unused assets go. With true, pools, bundles and script garbage are released
// first, so that the closing unload can find more to free.
void GameRoot::ReduceMemory(bool isClearAllPool) {
    if (isClearAllPool) {
        ClearAllUnusedPools();
        AssetManager::UnloadAllUnUsedAssetBundle();
        if (luaState) luaState->Collect();
        engine::GC::Collect();
    }
    engine::Resources::UnloadUnusedAssets();
}

void GameRoot::ExecuteGm(std::string_view gm) {
    if (luaExecuteGm) luaExecuteGm.Call(gm);
}

double GameRoot::Collectgarbage(std::string_view param) {
    if (!luaCollectgarbage) return 0.0;
    return luaCollectgarbage.Call<double>(param);
}

} // namespace Kalvora
