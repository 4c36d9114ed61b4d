/*
 * Suspends script coroutines and resumes them from engine tasks. A wait function records the
 * running coroutine in the host's map, starts a task on the behaviour and yields; when the task's
 * engine wait is over, it calls Resume, which removes the entry and continues the script. The map
 * is keyed by coroutine, but the identity of the Wait object decides whether a task still owns its
 * entry, so a stopped or replaced wait cannot resume or erase a newer one.
 */
#include "lua/LuaWaits.h"

#include "engine/support/Console.h"
#include "engine/support/Errors.h"
#include "lua/LuaGuard.h"
#include "lua/LuaObjects.h"
#include "lua/LuaState.h"

#include <string>

namespace Kalvora {

namespace {

enum class Kind { Seconds, FixedUpdate, EndOfFrame, Frame, Object };

// Ends the wait's map entry when the task's frame goes, however it ends.
struct Forgetter {
    std::shared_ptr<LuaWaitHost> host;
    lua_State* co;
    // Used only for comparison, never dereferenced.
    const LuaWaitHost::Wait* wait;
    ~Forgetter() { host->Forget(co, wait); }
};

engine::Routine WaitThenResume(std::shared_ptr<LuaWaitHost> host, lua_State* co,
                               std::shared_ptr<LuaWaitHost::Wait> wait, Kind kind, float seconds,
                               std::shared_ptr<engine::CustomYieldInstruction> object) {
    // Lives in the task's frame, so its shared host outlasts the last Forget. After a normal
    // resume the entry is already gone, or belongs to the coroutine's next wait, and Forget leaves
    // that one alone.
    Forgetter forget{host, co, wait.get()};
    switch (kind) {
    case Kind::Seconds:
        co_await engine::WaitForSeconds{seconds};
        break;
    case Kind::FixedUpdate:
        co_await engine::WaitForFixedUpdate{};
        break;
    case Kind::EndOfFrame:
        co_await engine::WaitForEndOfFrame{};
        break;
    case Kind::Frame:
        co_await engine::NextFrame{};
        break;
    case Kind::Object:
        // The poll at the yield was made by the caller; from the next frame on, once a frame.
        co_await engine::NextFrame{};
        while (object->keepWaiting())
            co_await engine::NextFrame{};
        break;
    }
    host->Resume(co, wait);
}

// Registers the wait of the running coroutine; false when the caller must go on at once.
bool BeginWait(lua_State* L, const char* name, Kind kind, float seconds,
               std::shared_ptr<engine::CustomYieldInstruction> object) {
    LuaState* state = LuaState::Get(L);
    std::shared_ptr<LuaWaitHost> host = state ? state->Waits() : nullptr;
    if (!host)
        throw engine::InvalidOperationException(std::string(name) + ": the wait functions have no host");
    // Returns nonzero for the main thread, which cannot yield. Otherwise the pushed thread stays
    // on the stack for ToRef below, and each way out has to pop it.
    if (lua_pushthread(L)) {
        lua_pop(L, 1);
        throw engine::InvalidOperationException(std::string(name) +
                                                " must be called from inside a coroutine");
    }
    // An object that is already done registers nothing, and the script continues in the same call.
    if (kind == Kind::Object && !object->keepWaiting()) {
        lua_pop(L, 1);
        return false;
    }
    auto wait = std::make_shared<LuaWaitHost::Wait>();
    wait->thread = state->ToRef(L, -1);
    lua_pop(L, 1);
    // Stored before the task starts, so that the task can find its entry whenever it looks. An
    // older entry of the same coroutine is replaced, and its task will no longer match.
    host->waits[L] = wait;
    // Without a live host nothing resumes the coroutine: it stays suspended, as when the host
    // is destroyed during the wait.
    if (engine::Behaviour* behaviour = host->host.get())
        wait->task =
            behaviour->StartCoroutine(WaitThenResume(host, L, wait, kind, seconds, std::move(object)));
    // With no task to end the wait, the entry would otherwise stay and be counted as waiting.
    if (!wait->task) host->Forget(L, wait.get());
    return true;
}

// Numeric strings pass as well, so "0.5" gives 0.5; a missing argument is reported as "no value".
float CheckSeconds(lua_State* L) {
    if (lua_type(L, 1) != LUA_TNUMBER && !(lua_type(L, 1) == LUA_TSTRING && lua_isnumber(L, 1)))
        throw engine::ArgumentException(
            std::string("bad argument #1 to 'WaitForSeconds' (number expected, got ") + luaL_typename(L, 1) +
            ")");
    return static_cast<float>(lua_tonumber(L, 1));
}

// Each global does its work in a helper and yields with no C++ object alive.
int WaitForSecondsFn(lua_State* L) {
    // The result can be ignored: false comes only from the Object kind. The argument is checked
    // before any wait is registered.
    BeginWait(L, "WaitForSeconds", Kind::Seconds, CheckSeconds(L), nullptr);
    return lua_yield(L, 0);
}
int WaitForFixedUpdateFn(lua_State* L) {
    BeginWait(L, "WaitForFixedUpdate", Kind::FixedUpdate, 0, nullptr);
    return lua_yield(L, 0);
}
int WaitForEndOfFrameFn(lua_State* L) {
    BeginWait(L, "WaitForEndOfFrame", Kind::EndOfFrame, 0, nullptr);
    return lua_yield(L, 0);
}

bool BeginYield(lua_State* L) {
    int type = lua_type(L, 1);
    // A number is accepted but its value is not used: Yield(5) waits one frame, like Yield().
    if (type == LUA_TNONE || type == LUA_TNIL || type == LUA_TNUMBER)
        return BeginWait(L, "Yield", Kind::Frame, 0, nullptr);
    auto object = LuaToShared<engine::CustomYieldInstruction>(L, 1);
    if (!object) detail::ThrowExpected(L, 1, "CustomYieldInstruction");
    return BeginWait(L, "Yield", Kind::Object, 0, std::move(object));
}
int YieldFn(lua_State* L) {
    // Returning without a yield lets the coroutine run on within the current frame.
    if (!BeginYield(L)) return 0;
    return lua_yield(L, 0);
}

int StopCoroutineFn(lua_State* L) {
    if (lua_isnoneornil(L, 1)) return 0;
    lua_State* co = lua_tothread(L, 1);
    if (!co)
        throw engine::ArgumentException(
            std::string("bad argument #1 to 'StopCoroutine' (thread expected, got ") + luaL_typename(L, 1) +
            ")");
    LuaState* state = LuaState::Get(L);
    std::shared_ptr<LuaWaitHost> host = state ? state->Waits() : nullptr;
    if (!host) return 0;
    auto it = host->waits.find(co);
    if (it == host->waits.end()) return 0;
    // This copy keeps the thread reference and the task alive past the erase. The entry goes
    // first, so a Forget triggered by stopping the task finds nothing to remove.
    std::shared_ptr<LuaWaitHost::Wait> wait = it->second;
    host->waits.erase(it);
    if (engine::Behaviour* behaviour = host->host.get(); behaviour && wait->task)
        behaviour->StopCoroutine(wait->task);
    return 0;
}

} // namespace

void LuaWaitHost::Resume(lua_State* co, const std::shared_ptr<Wait>& wait) {
    if (closed) return;
    auto it = waits.find(co);
    if (it == waits.end() || it->second != wait) return; // stopped or replaced
    // Must come before lua_resume: the script may call another wait while it runs, which stores a
    // new entry under the same key. The caller's shared pointer still keeps the thread referenced.
    waits.erase(it);
    // The script may have resumed the coroutine by other means and let it finish; only a suspended
    // one can be continued.
    if (!wait->thread.IsAlive() || lua_status(co) != LUA_YIELD) return;
    // No arguments are passed, so the wait functions return nothing to the script.
    int status = lua_resume(co, 0);
    if (status == 0 || status == LUA_YIELD) return;
    const char* message = lua_tostring(co, -1);
    std::string text = message ? message : "(error object is not a string)";
    if (mainL) {
        // A failed coroutine keeps its call stack, so the traceback can still be read from it; the
        // text is built on the main stack.
        luaL_traceback(mainL, co, text.c_str(), 0);
        text = lua_tostring(mainL, -1);
        lua_pop(mainL, 1);
    }
    lua_pop(co, 1);
    engine::Console::LogError(text);
}

void LuaWaitHost::Forget(lua_State* co, const Wait* wait) {
    auto it = waits.find(co);
    if (it != waits.end() && it->second.get() == wait) waits.erase(it);
}

void LuaWaitHost::Close() {
    closed = true;
    // Stopping a task can lead to Forget, which edits the map, so the loop walks a separate copy
    // of the entries. The clear gives the moved-from map a definite empty state.
    auto pending = std::move(waits);
    waits.clear();
    if (engine::Behaviour* behaviour = host.get())
        for (auto& [co, wait] : pending)
            if (wait->task) behaviour->StopCoroutine(wait->task);
}

void LuaWaits::Register(LuaState& state, engine::Behaviour* host) {
    LuaTypes::Ensure<engine::CustomYieldInstruction>();
    auto& data = state.Waits();
    // Tasks of the earlier host may still hold it through their shared pointer; once closed, it
    // resumes nothing.
    if (data) data->Close();
    data = std::make_shared<LuaWaitHost>();
    data->host = engine::Ref<engine::Behaviour>(host);
    data->mainL = state.L();
    lua_State* L = state.L();
    const struct {
        const char* name;
        lua_CFunction fn;
    } globals[] = {
        {"WaitForSeconds", KALVORA_LUA_FUNCTION(WaitForSecondsFn)},
        {"WaitForFixedUpdate", KALVORA_LUA_FUNCTION(WaitForFixedUpdateFn)},
        {"WaitForEndOfFrame", KALVORA_LUA_FUNCTION(WaitForEndOfFrameFn)},
        {"Yield", KALVORA_LUA_FUNCTION(YieldFn)},
        {"StopCoroutine", KALVORA_LUA_FUNCTION(StopCoroutineFn)},
    };
    for (const auto& g : globals) {
        lua_pushcfunction(L, g.fn);
        lua_setglobal(L, g.name);
    }
}

size_t LuaWaits::WaitingCount(LuaState& state) {
    // Zero as well before Register has given the state a host.
    return state.Waits() ? state.Waits()->waits.size() : 0;
}

} // namespace Kalvora
