/*
 * Holds the non-template half of the call binding, so the templates in the header share one copy
 * of the error texts, of engine equality and of delegate boxing. DelegateCtorImpl checks the
 * script arguments, has the LuaState build the delegate and passes the box to PushDelegateBox,
 * which sets up the delegate metatable in a state the first time it is needed there. The
 * metamethods read their operands back through ToDelegateBox. Failures leave as C++ exceptions.
 */
#include "script_api/LuaBindCall.h"

#include "engine/text/NumberFormat.h"

namespace Kalvora {

namespace detail {

void ThrowCountError(int count) {
    throw engine::ArgumentException("no overload for method takes '" + std::to_string(count) + "' arguments");
}

void ThrowNilReceiver(lua_State* L, int index) {
    ThrowNullObject(L, index);
}

void ThrowAttemptToIndex(lua_State* L) {
    throw engine::NullReferenceException(std::string("attempt to index ") + LuaBind::UpName(L) +
                                         " on a nil value");
}

void ThrowEventMessage(lua_State* L) {
    std::string cls = LuaBind::UpClass(L);
    throw engine::InvalidOperationException(
        "The event '" + cls + "." + LuaBind::UpName(L) +
        "' can only appear on the left hand side of += or -= when used outside "
        "of the type '" +
        cls + "'");
}

namespace {
// The engine's object equality: a destroyed object equals null.
const void* Identity(lua_State* L, int index) {
    // A value that is no host object has a null identity, just like a freed or destroyed engine
    // object, so comparing a destroyed object with nil gives true.
    LuaHostBox* box = LuaHostAt(L, index);
    if (!box) return nullptr;
    if (box->engine)
        return !box->weak.expired() && !box->EngineObject()->IsDestroyed() ? box->EngineObject() : nullptr;
    return box->ptr;
}
} // namespace

bool EngineEquals(lua_State* L) {
    return Identity(L, 1) == Identity(L, 2);
}

// ---- delegates ----

namespace {
const LuaTypeInfo& DelegateInfo() {
    // The type is declared on the first call and the reference kept, so later pushes skip the
    // declaration.
    static const LuaTypeInfo& info = LuaTypes::Declare<LuaDelegateBox>("Kalvora.LuaDelegate");
    return info;
}

int DelegateEq(lua_State* L) {
    LuaDelegateBox* a = ToDelegateBox(L, 1);
    LuaDelegateBox* b = ToDelegateBox(L, 2);
    // Compares the delegates inside the boxes, so two boxes around equal delegates are equal; a
    // null box on either side gives false.
    lua_pushboolean(L, a && b && a->delegate == b->delegate);
    return 1;
}

int DelegateToString(lua_State* L) {
    LuaDelegateBox* a = ToDelegateBox(L, 1);
    if (a)
        LuaResult(L, a->ToString());
    else
        lua_pushnil(L);
    return 1;
}
} // namespace

void PushDelegateBox(lua_State* L, std::shared_ptr<LuaDelegateBox> box) {
    LuaObjectMap* map = LuaObjectMap::Of(L);
    if (!map) throw engine::InvalidOperationException("not a binding Lua state");
    const LuaTypeInfo& info = DelegateInfo();
    // RegisterClass leaves the new metatable on the stack. Both fields must be set before the pop,
    // and the pop must come before the object is pushed.
    if (!map->IsRegistered(info)) {
        map->RegisterClass(info);
        lua_pushcfunction(L, &DelegateEq);
        lua_setfield(L, -2, "__eq");
        lua_pushcfunction(L, &DelegateToString);
        lua_setfield(L, -2, "__tostring");
        lua_pop(L, 1);
    }
    LuaPushObject(L, box);
}

LuaDelegateBox* ToDelegateBox(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA) return nullptr;
    return LuaToObject<LuaDelegateBox>(L, index);
}

int DelegateCtorImpl(lua_State* L, const std::shared_ptr<LuaDelegateBox>& empty, const void* kind) {
    // One argument means a plain function; any other count means argument 2 is read as self, which
    // may be nil. With no arguments lua_type gives LUA_TNONE, neither nil nor function, so the
    // first check raises.
    int count = lua_gettop(L);
    int t1 = lua_type(L, 1);
    if (t1 != LUA_TNIL && t1 != LUA_TFUNCTION)
        throw LuaArgError(1, std::string("function expected, got ") + luaL_typename(L, 1));
    bool withSelf = count != 1;
    if (withSelf) {
        int t2 = lua_type(L, 2);
        if (t2 != LUA_TNIL && t2 != LUA_TTABLE)
            throw LuaArgError(2, std::string("table expected, got ") + luaL_typename(L, 2));
    }
    // Comes after the self check, so (nil, 5) raises for argument 2 while (nil, nil) yields the
    // shared empty box of the delegate type.
    if (t1 == LUA_TNIL) {
        PushDelegateBox(L, empty);
        return 1;
    }
    LuaState* state = LuaState::Get(L);
    if (!state) throw engine::InvalidOperationException("not a binding Lua state");
    auto box = std::make_shared<LuaDelegateBox>();
    box->delegate = withSelf ? state->CreateDelegate(L, 1, 2) : state->CreateDelegate(L, 1);
    box->kind = kind;
    PushDelegateBox(L, std::move(box));
    return 1;
}

// any_cast matches the exact stored type, so an engine object must be stored as engine::Object*; a
// pointer to a derived class ends in the last branch as nil.
void PushAny(lua_State* L, const std::any& v) {
    if (!v.has_value())
        lua_pushnil(L);
    else if (auto* b = std::any_cast<bool>(&v))
        lua_pushboolean(L, *b);
    else if (auto* i = std::any_cast<int>(&v))
        lua_pushinteger(L, *i);
    else if (auto* u = std::any_cast<unsigned>(&v))
        lua_pushnumber(L, *u);
    else if (auto* f = std::any_cast<float>(&v))
        lua_pushnumber(L, *f);
    else if (auto* d = std::any_cast<double>(&v))
        lua_pushnumber(L, *d);
    else if (auto* l = std::any_cast<int64_t>(&v))
        PushInt64(L, *l);
    else if (auto* s = std::any_cast<std::string>(&v))
        lua_pushlstring(L, s->data(), s->size());
    else if (auto* c = std::any_cast<const char*>(&v))
        LuaPush(L, *c);
    else if (auto* o = std::any_cast<engine::Object*>(&v))
        LuaPushObject(L, *o);
    else if (auto* v2 = std::any_cast<engine::Vector2>(&v))
        LuaPushValue(L, *v2);
    else if (auto* v3 = std::any_cast<engine::Vector3>(&v))
        LuaPushValue(L, *v3);
    else
        lua_pushnil(L); // a kind scripts cannot read
}

} // namespace detail

std::string LuaDelegateBox::ToString() const {
    return delegate.IsEmpty() ? "Delegate(empty)" : "Delegate";
}

} // namespace Kalvora
