/*
 * Carries ground clicks between the click manager and the scripts, translating delegates in both
 * directions. A script delegate becomes a C++ one through Make, and ListenClickGround returns
 * either the script's own delegate or a new handle that stands for the combined listeners. A
 * shared table of weak entries lets Make recognise such a handle later and give back the
 * combination in place of a wrapper. Hits travel the other way, each copied into a record object
 * before the listener sees it. The rest binds the manager and the clickable object as script
 * classes.
 */
#include "script_api/ClickWraps.h"

#include <unordered_map>

#include "engine/scene/GameObject.h"
#include "script_api/NetWraps.h"

namespace Kalvora {

using Ground = ClickManager::ClickGroundDelegate;

template <> struct LuaTraits<engine::RaycastHit> {
    // Each push makes a new record, so a script may keep or change it without touching the hit
    // that the click code is working with.
    static void Push(lua_State* L, const engine::RaycastHit& hit) {
        auto record = std::make_shared<RaycastHitRecord>();
        record->point = hit.point;
        record->normal = hit.normal;
        record->distance = hit.distance;
        record->collider = hit.collider;
        LuaPushObject(L, record);
    }
};

std::string RaycastHitRecord::ToString() const {
    // Leaves out the normal and the collider. The distance is written with six decimals, so 2.5
    // appears as 2.500000.
    return "RaycastHit(" + point.ToString() + ", " + std::to_string(distance) + ")";
}

namespace {

// A handle's target: no script function, the combined listeners it stands for.
struct CombinedGroundTarget : LuaDelegateTarget {
    // Held by value, so the handle keeps this combination as it was when ListenClickGround
    // returned. Listeners added later get a handle of their own.
    Ground combined;
};

// Maps a target's address to the handle made for it. The entries are weak, so the table does not
// keep a handle alive; the delegate given to the script does that. The table is allocated once and
// not destroyed at exit, so delegates converted late in shutdown still find it valid.
std::unordered_map<const LuaDelegateTarget*, std::weak_ptr<CombinedGroundTarget>>& Handles() {
    static auto* handles =
        new std::unordered_map<const LuaDelegateTarget*, std::weak_ptr<CombinedGroundTarget>>();
    return *handles;
}

// Returns null for an ordinary script delegate and for an entry whose handle has expired. The
// result points into the target, and the local lock ends on return, so it stays valid only while
// the caller's delegate holds that target. Make copies it at once for this reason.
const Ground* FindHandle(const LuaDelegate& d) {
    auto it = Handles().find(d.Target().get());
    if (it == Handles().end()) return nullptr;
    auto target = it->second.lock();
    if (!target || static_cast<const LuaDelegateTarget*>(target.get()) != d.Target().get()) return nullptr;
    return &target->combined;
}

// Suppose A listens first: the manager's delegate equals A, and the script gets A back unchanged.
// When B then listens, the result is A and B together, which differs from B, so a new handle is
// made to carry both.
NetScriptDelegate<Ground> ListenClickGround(ClickManager& m, NetScriptDelegate<Ground> listener) {
    Ground now = m.ListenClickGround(listener.value);
    if (now == listener.value) return listener;
    auto& handles = Handles();
    // Expired entries are dropped here, just before one is added, so the table does not grow with
    // handles the scripts have let go.
    std::erase_if(handles, [](const auto& entry) { return entry.second.expired(); });
    auto target = std::make_shared<CombinedGroundTarget>();
    target->combined = now;
    // Must happen before the handle is returned; without the entry, Make would treat it as a
    // normal script delegate and wrap it, although it has no script function to call.
    handles[target.get()] = target;
    NetScriptDelegate<Ground> out;
    // The delegate shares ownership of the target under its base type. Once this function returns,
    // it is what keeps the weak table entry alive.
    out.script = LuaDelegate(std::shared_ptr<LuaDelegateTarget>(target, target.get()));
    out.value = std::move(now);
    return out;
}

// The listener arrives already converted by Make: a handle passed by the script is the whole
// combination here, and a plain delegate carries its target as key.
void UnlistenClickGround(ClickManager& m, Ground listener) {
    m.UnlistenClickGround(listener);
}

engine::Ref<ClickManager> Instance() {
    return ClickManager::Instance();
}

void SetClickListener(ClickableObject& o, NetDelegate<void()> listener) {
    o.SetClickListener(std::move(listener));
}

void SetClickable(ClickableObject& o, bool enabled) {
    o.SetClickable(enabled);
}

} // namespace

// The order of the cases matters. An empty delegate stays empty, so it does not turn into a
// listener that calls nothing. A handle gives back its combination. Anything else is wrapped in a
// function that holds its own copy of the delegate, keyed by the target, so converting the same
// script delegate twice gives the same key even though the two functions are separate objects.
// That shared key is what a later removal has to go by.
Ground LuaDelegateOf<Ground>::Make(const LuaDelegate& d) {
    if (d.IsEmpty()) return {};
    if (const Ground* combined = FindHandle(d)) return *combined;
    return Ground::WithKey([d](const engine::RaycastHit& hit) { d.Invoke(hit); }, d.Target());
}

void ClickManagerWrap::Register(LuaState& s) {
    // Gives the record its script name before listeners can receive one. Scripts see it as
    // Engine.RaycastHit, although the C++ type behind it is the copy and not the engine's own hit.
    LuaTypes::Declare<RaycastHitRecord>("Engine.RaycastHit");
    LuaBeginClass<ClickManager, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "ListenClickGround", LuaMethod<&ListenClickGround>);
    LuaBind::Function(s, "UnlistenClickGround", LuaMethod<&UnlistenClickGround>);
    LuaBind::Function(s, "__eq", LuaEq<ClickManager>);
    LuaBind::Function(s, "__tostring", LuaToString<ClickManager>);
    // Has a getter and no setter, so scripts can read the manager but are offered no way to
    // replace it.
    LuaBind::StaticVariable(s, "Instance", LuaStaticGetter<&Instance>, nullptr);
    // The registry registers the same constructor again where it reopens the class table.
    LuaRegisterDelegate<Ground>(s, "ClickGroundDelegate", "ClickManager.ClickGroundDelegate");
    LuaBind::EndClass(s);
}

// Has no delegate type of its own: the click listener takes no arguments and uses the general
// delegate conversion, so no handle is involved.
void ClickableObjectWrap::Register(LuaState& s) {
    LuaBeginClass<ClickableObject, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "SetClickListener", LuaMethod<&SetClickListener>);
    LuaBind::Function(s, "SetClickable", LuaMethod<&SetClickable>);
    LuaBind::Function(s, "__eq", LuaEq<ClickableObject>);
    LuaBind::Function(s, "__tostring", LuaToString<ClickableObject>);
    LuaBind::EndClass(s);
}

} // namespace Kalvora
