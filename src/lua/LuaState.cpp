#include "lua/LuaState.h"

#include "engine/support/Console.h"
#include "lua/LuaConst.h"
#include "lua/LuaDebugLog.h"
#include "lua/LuaEvent.h"
#include "lua/LuaFileReader.h"
#include "lua/LuaGuard.h"
#include "lua/LuaInt64.h"
#include "lua/LuaObjects.h"
#include "lua/LuaWaits.h"

#include <algorithm>
#include <stdexcept>

namespace Kalvora {

namespace {

char stateKey;

// package.loaders entry: module "a.b" is read as "a/b" through the installed reader.
int ReaderLoader(lua_State* L) {
    const char* module = luaL_checkstring(L, 1);
    bool found = false;
    int status = 0;
    {
        std::string name(module);
        std::replace(name.begin(), name.end(), '.', '/');
        auto bytes = LuaFileReader::Current().ReadFile(name);
        if (!bytes) {
            lua_pushfstring(L, "\n\tno file '%s' in the installed file reader", name.c_str());
        } else {
            found = true;
            std::string chunk = "@" + name;
            status = luaL_loadbuffer(L, reinterpret_cast<const char*>(bytes->data()), bytes->size(),
                                     chunk.c_str());
            if (status != 0)
                lua_pushfstring(L, "error loading module '%s' from file '%s':\n\t%s", module, name.c_str(),
                                lua_tostring(L, -1));
        }
    }
    if (found && status != 0) return lua_error(L);
    return 1;
}

// dofile(name) for scripts: reads through the installed reader as DoFile does.
int ReaderDoFile(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    int base = lua_gettop(L);
    int status = 0;
    {
        auto bytes = LuaFileReader::Current().ReadFile(name);
        if (!bytes)
            throw std::runtime_error(std::string("cannot open ") + name + ": No such file or directory");
        std::string chunk = std::string("@") + name;
        status =
            luaL_loadbuffer(L, reinterpret_cast<const char*>(bytes->data()), bytes->size(), chunk.c_str());
    }
    if (status != 0) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - base;
}

// package.loaders entries of package.path and package.cpath (upvalue 1: the original). They
// search the disk only while the plain reader is installed: when another reader serves the
// scripts, a module it lacks is never picked up from the working folder or the system's.
int DiskLoader(lua_State* L) {
    if (!dynamic_cast<LuaPlainFileReader*>(&LuaFileReader::Current())) {
        lua_pushliteral(L, "\n\tno disk search while the installed file reader serves the scripts");
        return 1;
    }
    const int args = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, args, LUA_MULTRET);
    return lua_gettop(L);
}

int Setup(lua_State* L) {
    luaL_openlibs(L);
    OpenInt64(L);
    OpenEventHandles(L);
    lua_pushcfunction(L, KALVORA_LUA_FUNCTION(ReaderDoFile));
    lua_setglobal(L, "dofile");

    // Our loader goes right after the preload loader, so preloaded natives still win.
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaders");
    int n = static_cast<int>(lua_objlen(L, -1));
    for (int i = n; i >= 2; --i) {
        lua_rawgeti(L, -1, i);
        lua_rawseti(L, -2, i + 1);
    }
    lua_pushcfunction(L, KALVORA_LUA_FUNCTION(ReaderLoader));
    lua_rawseti(L, -2, 2);
    for (int i = 3; i <= n + 1; ++i) {
        lua_rawgeti(L, -1, i);
        lua_pushcclosure(L, &DiskLoader, 1);
        lua_rawseti(L, -2, i);
    }
    lua_pop(L, 2);
    return 0;
}

} // namespace

LuaState::LuaState() {
    L_ = luaL_newstate();
    if (!L_) throw engine::InvalidOperationException("LuaState: cannot create a Lua state");
    if (lua_cpcall(L_, &Setup, nullptr) != 0) {
        std::string message = lua_tostring(L_, -1) ? lua_tostring(L_, -1) : "unknown error";
        lua_close(L_);
        L_ = nullptr;
        throw LuaException("LuaState: set-up failed: " + message);
    }
    token_ = std::make_shared<LuaStateToken>();
    token_->L = L_;
    lua_pushcfunction(L_, &detail::LuaTraceback);
    token_->tracebackRef = luaL_ref(L_, LUA_REGISTRYINDEX);
    lua_pushlightuserdata(L_, &stateKey);
    lua_pushlightuserdata(L_, this);
    lua_rawset(L_, LUA_REGISTRYINDEX);
    objects_ = std::make_unique<LuaObjectMap>(L_);
    lua_settop(L_, 0);

    if (auto* plain = dynamic_cast<LuaPlainFileReader*>(&LuaFileReader::Current()))
        plain->AddSearchPath(LuaConst::luaResDir);
}

LuaState::~LuaState() {
    Dispose();
}

void LuaState::Start() {
    LuaDebugLog::Log("LuaState start");
    DoFile("kalvora.lua");
}

void LuaState::Dispose() {
    if (!L_) return;
    {
        std::lock_guard lock(token_->mutex);
        token_->alive.store(false, std::memory_order_release);
        token_->released.clear();
    }
    targets_.clear();
    if (waits_) waits_->Close();
    lua_close(L_);
    L_ = nullptr;
    token_->L = nullptr;
    objects_->Clear(); // after the close: the collection metamethods have run
    objects_.reset();
    waits_.reset();
}

void LuaState::Collect() {
    if (!L_) return;
    std::vector<int> slots;
    {
        std::lock_guard lock(token_->mutex);
        slots.swap(token_->released);
    }
    for (int ref : slots)
        luaL_unref(L_, LUA_REGISTRYINDEX, ref);
    std::erase_if(targets_, [](const auto& entry) { return entry.second.expired(); });
    objects_->Collect();
}

size_t LuaState::PendingReleases() const {
    if (!token_) return 0;
    std::lock_guard lock(token_->mutex);
    return token_->released.size();
}

LuaState* LuaState::Get(lua_State* L) {
    lua_pushlightuserdata(L, &stateKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* state = static_cast<LuaState*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return state;
}

lua_State* LuaState::Checked() const {
    if (!L_) throw engine::InvalidOperationException("LuaState is disposed");
    return L_;
}

void LuaState::DoFile(const std::string& name) {
    lua_State* L = Checked();
    auto bytes = LuaFileReader::Current().ReadFile(name);
    if (!bytes) throw LuaException("cannot open " + name + ": No such file or directory");
    int base = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, token_->tracebackRef);
    std::string chunk = "@" + name;
    if (luaL_loadbuffer(L, reinterpret_cast<const char*>(bytes->data()), bytes->size(), chunk.c_str()) != 0)
        detail::ThrowLuaError(L, base);
    if (lua_pcall(L, 0, 0, base + 1) != 0) detail::ThrowLuaError(L, base);
    lua_settop(L, base);
}

void LuaState::DoString(std::string_view code, const std::string& chunkName) {
    lua_State* L = Checked();
    int base = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, token_->tracebackRef);
    if (luaL_loadbuffer(L, code.data(), code.size(), chunkName.c_str()) != 0) detail::ThrowLuaError(L, base);
    if (lua_pcall(L, 0, 0, base + 1) != 0) detail::ThrowLuaError(L, base);
    lua_settop(L, base);
}

void LuaState::LuaGetField(int index, const char* name) {
    lua_State* L = Checked();
    index = index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
    lua_pushstring(L, name);
    lua_rawget(L, index);
}

void LuaState::LuaSetField(int index, const char* name) {
    lua_State* L = Checked();
    index = index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
    lua_pushstring(L, name);
    lua_insert(L, -2);
    lua_rawset(L, index);
}

void LuaState::LuaGetGlobal(const char* name) {
    LuaGetField(LUA_GLOBALSINDEX, name);
}
void LuaState::LuaSetGlobal(const char* name) {
    LuaSetField(LUA_GLOBALSINDEX, name);
}

void LuaState::OpenLibs(lua_CFunction opener) {
    lua_State* L = Checked();
    int base = lua_gettop(L);
    lua_pushcfunction(L, opener);
    if (lua_pcall(L, 0, LUA_MULTRET, 0) != 0) detail::ThrowLuaError(L, base);
}

void LuaState::BeginPreLoad() {
    LuaGetGlobal("package");
    LuaGetField(-1, "preload");
    lua_remove(L_, -2);
}

void LuaState::AddPreLoad(const char* name, lua_CFunction opener) {
    lua_pushcfunction(Checked(), opener);
    LuaSetField(-2, name);
}

void LuaState::EndPreLoad() {
    LuaPop(1);
}

bool LuaState::Resolve(const std::string& name) {
    lua_State* L = Checked();
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    size_t start = 0;
    while (true) {
        size_t dot = name.find('.', start);
        std::string_view part(name.data() + start, (dot == std::string::npos ? name.size() : dot) - start);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            return false;
        }
        lua_pushlstring(L, part.data(), part.size());
        lua_rawget(L, -2);
        lua_remove(L, -2);
        if (dot == std::string::npos) return true;
        start = dot + 1;
    }
}

LuaFunction LuaState::GetFunction(const std::string& name, bool logMiss) {
    lua_State* L = Checked();
    if (Resolve(name)) {
        if (lua_isfunction(L, -1)) return LuaFunction(token_, luaL_ref(L, LUA_REGISTRYINDEX));
        lua_pop(L, 1);
    }
    if (logMiss) engine::Console::LogWarning("Lua function " + name + " does not exist");
    return {};
}

LuaTable LuaState::GetTable(const std::string& name) {
    lua_State* L = Checked();
    if (Resolve(name)) {
        if (lua_istable(L, -1)) return LuaTable(token_, luaL_ref(L, LUA_REGISTRYINDEX));
        lua_pop(L, 1);
    }
    return {};
}

LuaRef LuaState::ToRef(int index) {
    return ToRef(Checked(), index);
}

LuaRef LuaState::ToRef(lua_State* L, int index) {
    Checked();
    lua_pushvalue(L, index);
    return LuaRef(token_, luaL_ref(L, LUA_REGISTRYINDEX));
}

LuaFunction LuaState::ToFunction(int index) {
    lua_State* L = Checked();
    if (lua_isnil(L, index)) return {};
    if (!lua_isfunction(L, index))
        throw engine::ArgumentException(std::string("function expected, got ") + luaL_typename(L, index));
    lua_pushvalue(L, index);
    return LuaFunction(token_, luaL_ref(L, LUA_REGISTRYINDEX));
}

LuaTable LuaState::ToTable(int index) {
    lua_State* L = Checked();
    if (lua_isnil(L, index)) return {};
    if (!lua_istable(L, index))
        throw engine::ArgumentException(std::string("table expected, got ") + luaL_typename(L, index));
    lua_pushvalue(L, index);
    return LuaTable(token_, luaL_ref(L, LUA_REGISTRYINDEX));
}

LuaDelegate LuaState::CreateDelegate(int funcIndex) {
    return MakeDelegate(Checked(), funcIndex, 0, false);
}
LuaDelegate LuaState::CreateDelegate(int funcIndex, int selfIndex) {
    return MakeDelegate(Checked(), funcIndex, selfIndex, true);
}
LuaDelegate LuaState::CreateDelegate(lua_State* L, int funcIndex) {
    return MakeDelegate(L, funcIndex, 0, false);
}
LuaDelegate LuaState::CreateDelegate(lua_State* L, int funcIndex, int selfIndex) {
    return MakeDelegate(L, funcIndex, selfIndex, true);
}

LuaDelegate LuaState::MakeDelegate(lua_State* L, int funcIndex, int selfIndex, bool withSelf) {
    Checked();
    if (lua_isnone(L, funcIndex)) throw engine::ArgumentException("function expected, got no value");
    if (lua_isnil(L, funcIndex)) return {};
    if (!lua_isfunction(L, funcIndex))
        throw engine::ArgumentException(std::string("function expected, got ") + luaL_typename(L, funcIndex));
    if (withSelf && !lua_istable(L, selfIndex) && !lua_isnil(L, selfIndex))
        throw engine::ArgumentException(std::string("table expected, got ") + luaL_typename(L, selfIndex));

    const void* self = withSelf ? lua_topointer(L, selfIndex) : nullptr; // null for nil
    TargetKey key{lua_topointer(L, funcIndex), self, withSelf};
    auto it = targets_.find(key);
    if (it != targets_.end()) {
        if (auto target = it->second.lock()) return LuaDelegate(std::move(target));
    }
    auto target = std::make_shared<LuaDelegateTarget>();
    lua_pushvalue(L, funcIndex);
    target->function = LuaFunction(token_, luaL_ref(L, LUA_REGISTRYINDEX));
    target->hasSelf = withSelf;
    if (withSelf && self) target->self = ToRef(L, selfIndex);
    targets_[key] = target;
    return LuaDelegate(std::move(target));
}

} // namespace Kalvora
