/*
 * Exposes the scheduler and the signal handle to scripts. Small functions adapt the scheduler's
 * static calls: they put frame handles in shared objects a script can hold, treat nil explicitly,
 * and turn a script's wait object into a C++ coroutine. A handle returned by AddFrameListener or
 * RunCoroutine is what the script passes back later to stop that work. The two Register functions
 * then bind these and the handle's Dispose.
 */
#include "script_api/CoreWraps.h"

#include "core/Scheduler.h"
#include "core/Signal.h"

namespace Kalvora {

namespace {

// The handle is a plain C++ value, so it is moved into a shared object whose lifetime the script
// can extend by keeping it.
std::shared_ptr<FrameListenerHandle> AddFrameListener(Action action) {
    return std::make_shared<FrameListenerHandle>(Scheduler::AddFrameListener(std::move(action)));
}

void RemoveFrameListener(std::shared_ptr<FrameListenerHandle> handle) {
    // nil stands for the empty handle, which the scheduler refuses.
    Scheduler::RemoveFrameListener(handle ? *handle : FrameListenerHandle());
}

// Takes the wait object by value on purpose: the parameter then lives in the coroutine's own
// frame. A reference would dangle once RunCoroutine has returned while the wait is still pending.
engine::Routine AwaitWait(std::shared_ptr<engine::CustomYieldInstruction> wait) {
    co_await std::move(wait);
}

// A nil argument arrives as an empty wait, since LuaResumable accepts nil. It is refused here,
// before a coroutine exists, so the error reaches the calling script and not a later frame.
std::shared_ptr<engine::Coroutine> RunCoroutine(LuaResumable routine) {
    if (!routine.wait) throw engine::ArgumentNullException("Value cannot be null. Parameter name: routine");
    return Scheduler::RunCoroutine(AwaitWait(std::move(routine.wait)));
}

// Hands the handle on as it came, so nil reaches the scheduler as a null pointer.
void StopShcCoroutine(std::shared_ptr<engine::Coroutine> handle) {
    Scheduler::StopShcCoroutine(handle);
}
void PostTask(Action task) {
    Scheduler::PostTask(std::move(task));
}
// Uses the scheduler's own one-argument form, so the delay is whatever that form sets and is not
// repeated here.
void Delay1(Action task) {
    Scheduler::Delay(std::move(task));
}
void Delay2(Action task, float time) {
    Scheduler::Delay(std::move(task), time);
}

} // namespace

void Kalvora_SchedulerWrap::Register(LuaState& s) {
    // Although the class is a behaviour, the functions are bound as static ones, so a script calls
    // them on the class and needs no instance.
    LuaBeginClass<Scheduler, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "AddFrameListener", LuaStatic<&AddFrameListener>);
    LuaBind::Function(s, "RemoveFrameListener", LuaStatic<&RemoveFrameListener>);
    LuaBind::Function(s, "RunCoroutine", LuaStatic<&RunCoroutine>);
    LuaBind::Function(s, "StopShcCoroutine", LuaStatic<&StopShcCoroutine>);
    LuaBind::Function(s, "PostTask", LuaStatic<&PostTask>);
    LuaBind::Function(s, "Delay", LuaOverloads<S<&Delay1>, S<&Delay2>>);
    LuaBind::Function(s, "__eq", LuaEq<Scheduler>);
    LuaBind::Function(s, "__tostring", LuaToString<Scheduler>);
    LuaBind::EndClass(s);
}

void Kalvora_SignalHandleWrap::Register(LuaState& s) {
    // The empty base name and the missing base type make this a root class. It also binds no
    // equality function, unlike the scheduler above.
    LuaBeginClass<SignalHandle>(s, kScriptName, kFullName, "");
    LuaBind::Function(s, "Dispose", LuaMethod<&SignalHandle::Dispose>);
    LuaBind::Function(s, "__tostring", LuaToString<SignalHandle>);
    LuaBind::EndClass(s);
}

} // namespace Kalvora
