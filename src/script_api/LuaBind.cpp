/*
 * Registers host classes, members and delegates in a Lua state so that scripts reach them by
 * dotted path. Registration nests on the Lua stack: OpenModule leaves the module's table there,
 * BeginClass puts the class table above it, and both stay until EndClass and CloseModule pop them,
 * so each call must leave the stack as it found it. The bookkeeping is one BindState per Lua
 * state, held in the registry, while the listing hook is shared by the process. Script look-ups
 * run in closures from kFactory that walk each class's level table. Preloads put off running a
 * type's opener until it is required.
 */
#include "script_api/LuaBind.h"

#include "engine/support/Errors.h"
#include "lua/LuaObjects.h"

#include <new>
#include <unordered_map>
#include <unordered_set>

namespace Kalvora {

namespace {

// Only the address matters: it is a registry key that no other code can produce by chance. Each
// Lua state has its own registry, so one key serves them all.
char stateKey;

// The per-class tables, as registry references.
struct ClassSlot {
    int classTable = LUA_NOREF; // what the scripts see
    int getters = LUA_NOREF;
    int setters = LUA_NOREF;
    int staticGetters = LUA_NOREF;
    int staticSetters = LUA_NOREF;
    int level = LUA_NOREF; // the look-up level of the class (see kFactory)
    bool declared = false;
};

// A class between BeginClass and EndClass. The row collects member names as they are registered
// and is reported in one piece at the end.
struct OpenClass {
    std::string fullName;
    LuaBindRow row;
    ClassSlot* slot = nullptr;
};

// Lives inside a Lua userdata and is destroyed by StateGc, so its lifetime is that of the Lua
// state. modules and open mirror what registration has left on the Lua stack and must change
// together with it.
struct BindState {
    std::vector<std::string> modules; // names of the open modules (the tables are on the stack)
    std::unordered_map<std::string, ClassSlot> classes;
    std::vector<OpenClass> open;
    int factoryRef = LUA_NOREF;
    // preload section
    bool inPreload = false;
    // preloaded lasts as long as the state, so a type gets one preload ever; marked is emptied for
    // each preload section.
    std::unordered_set<std::string> preloaded;
    std::unordered_set<std::string> marked;
};

struct Process {
    LuaBind::ListingHook hook;
    std::string failModule;
};

Process& Proc() {
    static Process p;
    return p;
}

// A preload opener registers on the stack of the thread that called it.
thread_local lua_State* activeL = nullptr;
// A coroutine has a stack of its own. If an opener called from one registered through state.L(),
// it would push to and pop from a different stack than the one its caller is using.
lua_State* Active(LuaState& state) {
    return activeL ? activeL : state.L();
}

int StateGc(lua_State* L) {
    // Only the destructor runs here; the memory belongs to the userdata and Lua frees it.
    static_cast<BindState*>(lua_touserdata(L, 1))->~BindState();
    return 0;
}

// The closures that make a class's look-ups; compiled once per state. Each class has a level
// table {ct, sg, g, s, ss, base}: its own class table, static getters, getters, setters and
// static setters, and its base's level. A name is resolved once by walking the levels (the
// class table and static getters of each level first, then the getters) and kept in the
// class's flat cache, so a later look-up is one probe whatever the depth; the class's own
// members are read from its class table directly, so a script assigning one is seen at once.
// The caches are emptied when a registration follows their first use.
const char* kFactory = R"(
local rawget, error, tostring, type, pairs, require = rawget, error, tostring, type, pairs, require
local F = {}
local caches, used = {}, false
-- Set while an instance look-up reads its class table, so that the class table answers nil
-- instead of refusing a name the instance may still have.
local forInstance = false
local function cache()
  local t = {}
  caches[#caches + 1] = t
  return t
end
function F.invalidate()
  if not used then return end
  for i = 1, #caches do
    local c = caches[i]
    for k in pairs(c) do c[k] = nil end
  end
  used = false
end
local function walk(level, k, instance)
  local l = level
  while l ~= nil do
    local v = rawget(l.ct, k)
    if v ~= nil then return 1, v end
    v = rawget(l.sg, k)
    if v ~= nil then return 2, v end
    l = l.base
  end
  if instance then
    l = level
    while l ~= nil do
      local v = rawget(l.g, k)
      if v ~= nil then return 3, v end
      l = l.base
    end
  end
  return 0, nil
end
local function walkSet(level, k, field)
  local l = level
  while l ~= nil do
    local v = rawget(l[field], k)
    if v ~= nil then return v end
    l = l.base
  end
  return nil
end
local function missing(k, fullName)
  return "field or property " .. tostring(k) .. " does not exist in " .. fullName
end
function F.instance(level, fullName)
  local ct = level.ct
  local getters, setters = cache(), cache()
  local function resolve(o, k)
    local kind, v = walk(level, k, true)
    if kind == 0 then error(missing(k, fullName), 3) end
    if kind ~= 3 then return v end -- the class table gave it already (a value of nil is no member)
    used = true
    getters[k] = v
    return v(o)
  end
  local index = function(o, k)
    local g = getters[k]
    if g ~= nil then return g(o) end
    forInstance = true
    local v = ct[k]
    forInstance = false
    if v ~= nil then return v end
    v = resolve(o, k)
    return v
  end
  local newindex = function(o, k, v)
    local s = setters[k]
    if s ~= nil then return s(o, v) end
    s = walkSet(level, k, "s")
    if s == nil then error(missing(k, fullName), 2) end
    used = true
    setters[k] = s
    return s(o, v)
  end
  return index, newindex
end
function F.static(level, fullName, path)
  local sgetters, inherited, ssetters, instanceOnly = cache(), cache(), cache(), cache()
  local preload = package.preload
  local index = function(t, k)
    local quiet = forInstance
    forInstance = false
    local g = sgetters[k]
    if g ~= nil then return g() end
    local v = inherited[k]
    if v ~= nil then return v end
    if instanceOnly[k] then return nil end
    local kind
    kind, v = walk(level, k, true)
    if kind == 1 then used = true inherited[k] = v return v end
    if kind == 2 then used = true sgetters[k] = v return v() end
    if kind == 3 then used = true instanceOnly[k] = true return nil end
    if quiet then return nil end
    if type(k) == "string" and preload[path .. "." .. k] ~= nil then return require(path .. "." .. k) end
    error(missing(k, fullName), 2)
  end
  local newindex = function(t, k, v)
    local s = ssetters[k]
    if s ~= nil then return s(t, v) end
    s = walkSet(level, k, "ss")
    if s ~= nil then
      used = true
      ssetters[k] = s
      return s(t, v)
    end
    if walk(level, k, false) == 2 then error("property " .. tostring(k) .. " of " .. fullName .. " is read-only", 2) end
    error(missing(k, fullName), 2)
  end
  return index, newindex
end
function F.lazy(module, path)
  local preload = package.preload
  return function(t, k)
    if type(k) ~= "string" then return nil end
    local name = path .. "." .. k
    if preload[name] ~= nil then return require(name) end
    return nil
  end
end
return F
)";

// Finds the binding state of L, or builds it on first use. Coroutines share the registry of their
// main state, so they get the same object.
BindState& Of(lua_State* L) {
    lua_pushlightuserdata(L, &stateKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* s = static_cast<BindState*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (s) return *s;
    s = new (lua_newuserdata(L, sizeof(BindState))) BindState();
    // The metatable with __gc is what gets the C++ members destroyed; without it Lua would free
    // the block and leak what the maps and vectors hold.
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, &StateGc);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_pushlightuserdata(L, &stateKey);
    // The userdata is already on the stack, so the key is moved beneath it to give lua_rawset its
    // key-then-value order.
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    if (luaL_loadbuffer(L, kFactory, std::char_traits<char>::length(kFactory), "=binding") != 0 ||
        lua_pcall(L, 0, 1, 0) != 0) {
        // The message is copied before the pop, after which Lua may collect the string.
        std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "binding factory failed";
        lua_pop(L, 1);
        throw engine::InvalidOperationException(message);
    }
    s->factoryRef = luaL_ref(L, LUA_REGISTRYINDEX);
    return *s;
}

void Report(LuaBindRow row) {
    if (Proc().hook) Proc().hook(row);
}

// Joins the open module names with dots, leaving out the global table: modules of {global, "A",
// "B"} give "A.B", and the global table alone gives an empty path.
std::string Path(const BindState& s) {
    std::string path;
    for (size_t i = 1; i < s.modules.size(); ++i) { // [0] is the global table
        if (!path.empty()) path += '.';
        path += s.modules[i];
    }
    return path;
}

int NewRef(lua_State* L) {
    lua_newtable(L);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

// The slot of a class by script path, reserved (its tables made) when first named.
ClassSlot& Slot(lua_State* L, BindState& s, const std::string& path) {
    auto it = s.classes.find(path);
    if (it != s.classes.end()) return it->second;
    ClassSlot& slot = s.classes[path];
    slot.classTable = NewRef(L);
    slot.getters = NewRef(L);
    slot.setters = NewRef(L);
    slot.staticGetters = NewRef(L);
    slot.staticSetters = NewRef(L);
    // The level table holds the same five tables as the slot, not copies, so a member registered
    // through the slot is at once visible to the look-up walk.
    lua_createtable(L, 0, 6);
    const std::pair<const char*, int> fields[] = {{"ct", slot.classTable},
                                                  {"sg", slot.staticGetters},
                                                  {"g", slot.getters},
                                                  {"s", slot.setters},
                                                  {"ss", slot.staticSetters}};
    for (const auto& [field, ref] : fields) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        lua_setfield(L, -2, field);
    }
    slot.level = luaL_ref(L, LUA_REGISTRYINDEX);
    return slot;
}

void PushFactory(lua_State* L, BindState& s, const char* fn) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, s.factoryRef);
    lua_getfield(L, -1, fn);
    lua_remove(L, -2);
}

// Cached look-ups may be stale once anything is registered.
void Touch(lua_State* L, BindState& s) {
    // The Lua side returns at once unless a look-up has filled a cache since the last call, so
    // calling this after every single member stays cheap.
    PushFactory(L, s, "invalidate");
    lua_call(L, 0, 0);
}

// t[name] = top of the stack, popped, without metamethods (class tables refuse unknown names).
void RawSetField(lua_State* L, int index, const char* name) {
    // A relative index would shift once the name is pushed, so it is made absolute first: with 5
    // values on the stack, -2 becomes 5 - 2 + 1 = 4. Pseudo-indices such as the registry's do not
    // shift and are left alone.
    if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
    lua_pushstring(L, name);
    lua_insert(L, -2);
    lua_rawset(L, index);
}

OpenClass& Current(BindState& s) {
    if (s.open.empty()) throw engine::InvalidOperationException("no class is open for registration");
    return s.open.back();
}

// Upvalue 1 is the name and upvalue 2 the class, the order that UpName and UpClass read back.
void PushClosure(lua_State* L, lua_CFunction fn, const std::string& qualified, const std::string& cls) {
    lua_pushlstring(L, qualified.data(), qualified.size());
    lua_pushlstring(L, cls.data(), cls.size());
    lua_pushcclosure(L, fn, 2);
}

} // namespace

void LuaBind::SetListingHook(ListingHook hook) {
    Proc().hook = std::move(hook);
}
// Callers test this before they build a row, which saves the string copies when nobody listens.
bool LuaBind::Listing() {
    return bool(Proc().hook);
}
// Arms a single failure: the next OpenModule with this name, in whichever state, clears it and
// throws.
void LuaBind::InjectModuleFailure(std::string name) {
    Proc().failModule = std::move(name);
}

// Pushes the table called name, made if it is absent, and leaves it on the stack for CloseModule.
// Failures empty the whole Lua stack before throwing but do not touch modules, which ResetModules
// can bring back in step.
void LuaBind::OpenModule(LuaState& state, const std::string& name) {
    lua_State* L = Active(state);
    BindState& s = Of(L);
    if (!Proc().failModule.empty() && Proc().failModule == name) {
        Proc().failModule.clear();
        lua_settop(L, 0);
        throw engine::InvalidOperationException("create table " + name + " fail");
    }
    std::string parent = Path(s);
    std::string kind = "module";
    if (name.empty()) {
        // The empty name stands for the global table and is accepted only as the outermost module.
        if (!s.modules.empty()) {
            lua_settop(L, 0);
            throw engine::InvalidOperationException("create table " + name + " fail");
        }
        lua_pushvalue(L, LUA_GLOBALSINDEX);
    } else {
        if (s.modules.empty() || !lua_istable(L, -1)) {
            lua_settop(L, 0);
            throw engine::InvalidOperationException("create table " + name + " fail");
        }
        lua_pushlstring(L, name.data(), name.size());
        // Raw access matters: the parent may be a class table, whose __index raises an error for
        // unknown names, or a namespace whose __index would run a preload.
        lua_rawget(L, -2);
        if (lua_istable(L, -1)) {
            kind = "class table";
        } else if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushlstring(L, name.data(), name.size());
            lua_pushvalue(L, -2);
            // The stack is now parent, new table, name, new table, so the parent is at -4. The
            // store takes the top two and leaves the new table as the open module.
            lua_rawset(L, -4);
        } else {
            lua_settop(L, 0);
            throw engine::InvalidOperationException("create table " + name + " fail");
        }
    }
    s.modules.push_back(name);
    if (Listing()) Report({"open", parent, name, kind, "", "", {}});
}

void LuaBind::CloseModule(LuaState& state) {
    lua_State* L = Active(state);
    BindState& s = Of(L);
    if (s.modules.empty()) throw engine::InvalidOperationException("no module is open");
    std::string path = Path(s);
    std::string name = s.modules.back();
    // A module is a "class table" when a class of that full name... the listing only needs the
    // distinction made at open; repeat it from the table's role.
    bool classTable = false;
    if (!name.empty()) {
        for (const auto& [full, slot] : s.classes) {
            // Pushes each class table above the module table and compares by identity. The module
            // table must therefore be on top when this is called.
            lua_rawgeti(L, LUA_REGISTRYINDEX, slot.classTable);
            classTable = lua_rawequal(L, -1, -2) != 0;
            lua_pop(L, 1);
            if (classTable) break;
        }
    }
    lua_pop(L, 1);
    s.modules.pop_back();
    if (Listing()) Report({"close", path, name, classTable ? "class table" : "module", "", "", {}});
}

int LuaBind::OpenModules(LuaState& state) {
    return static_cast<int>(Of(Active(state)).modules.size());
}
// Pairs with OpenModules: a caller notes the count beforehand and, after a failure, cuts the list
// back to it. Every open class is dropped too. The Lua stack is not changed, so the caller has to
// restore that itself.
void LuaBind::ResetModules(LuaState& state, int count) {
    BindState& s = Of(Active(state));
    if (count >= 0 && static_cast<size_t>(count) < s.modules.size())
        s.modules.resize(static_cast<size_t>(count));
    s.open.clear();
}
std::string LuaBind::CurrentModulePath(LuaState& state) {
    return Path(Of(Active(state)));
}

// Opens the global table and then each part, so "A.B" adds three entries and needs three
// CloseModule calls. An empty path adds just the global table, and a trailing dot yields an empty
// last part, which OpenModule refuses.
void LuaBind::OpenModulePath(LuaState& state, const std::string& path) {
    OpenModule(state, "");
    size_t start = 0;
    while (start <= path.size() && !path.empty()) {
        size_t dot = path.find('.', start);
        OpenModule(state, path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
}

void LuaBind::BeginClass(LuaState& state, LuaBindKind kind, const std::string& scriptName,
                         const std::string& fullName, const std::string& base, const LuaTypeInfo* type) {
    lua_State* L = Active(state);
    BindState& s = Of(L);
    if (s.modules.empty())
        throw engine::InvalidOperationException("declaring " + fullName + " with no module open");
    std::string module = Path(s);
    // Slots are keyed by script path, metatables by full name. The two can differ, so base has to
    // be given as a script path.
    ClassSlot& slot = Slot(L, s, module.empty() ? scriptName : module + "." + scriptName);
    slot.declared = true;
    luaL_newmetatable(L, fullName.c_str()); // the host objects' metatable, by full name
    lua_pop(L, 1);
    if (type) {
        if (LuaObjectMap* map = state.Objects()) {
            // Host objects find their metatable by the type's name, so a different full name here
            // would put the members on a metatable that those objects do not use.
            if (type->name != fullName)
                throw engine::InvalidOperationException("host type " + type->name + " declared as " +
                                                        fullName);
            map->RegisterClass(*type); // the same registry table as the slot's metatable
            lua_pop(L, 1);
        }
    }
    // This may insert into classes while slot is held; references to unordered_map elements
    // survive a rehash, which also keeps the pointers in OpenClass valid.
    ClassSlot* baseSlot = base.empty() ? nullptr : &Slot(L, s, base);
    std::string path = module.empty() ? scriptName : module + "." + scriptName;
    lua_rawgeti(L, LUA_REGISTRYINDEX, slot.level);
    if (baseSlot)
        lua_rawgeti(L, LUA_REGISTRYINDEX, baseSlot->level);
    else
        lua_pushnil(L);
    // Without a base this stores nil, which ends the look-up walk at this class.
    lua_setfield(L, -2, "base");
    lua_pop(L, 1);
    // Class table: static variables, then the bases' members; unknown names are refused.
    lua_rawgeti(L, LUA_REGISTRYINDEX, slot.classTable);
    lua_createtable(L, 0, 2);
    // These closures run only for names that are absent from the class table itself. Reading tries
    // the static getters and bases, then a preload named path.k, then raises an error; a name that
    // only instances have reads as nil.
    PushFactory(L, s, "static");
    lua_rawgeti(L, LUA_REGISTRYINDEX, slot.level);
    lua_pushlstring(L, fullName.data(), fullName.size());
    lua_pushlstring(L, path.data(), path.size());
    // Returns index and newindex, with newindex on top, which is why __newindex is stored first
    // and from one position deeper.
    lua_call(L, 3, 2);
    lua_setfield(L, -3, "__newindex");
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_pop(L, 1);

    // Static classes skip this, as they have no instances to look members up on.
    if (kind == LuaBindKind::Class || kind == LuaBindKind::ValueType || kind == LuaBindKind::Enum) {
        luaL_getmetatable(L, fullName.c_str());
        // Instance reads try the cached getters, then the class table, which covers methods and
        // static members, and last the getters up the base chain. An unknown name is an error, not
        // nil.
        PushFactory(L, s, "instance");
        lua_rawgeti(L, LUA_REGISTRYINDEX, slot.level);
        lua_pushlstring(L, fullName.data(), fullName.size());
        lua_call(L, 2, 2);
        lua_setfield(L, -3, "__newindex");
        lua_setfield(L, -2, "__index");
        lua_pushlstring(L, fullName.data(), fullName.size());
        lua_setfield(L, -2, "__name");
        lua_pop(L, 1);
    }
    Touch(L, s);

    // Into the open module (on the stack top) under the script name.
    lua_pushlstring(L, scriptName.data(), scriptName.size());
    lua_rawgeti(L, LUA_REGISTRYINDEX, slot.classTable);
    lua_rawset(L, -3);

    // Both arrays are indexed by the value of kind, so their order must follow the LuaBindKind
    // enumerators. A value type is listed under the action "class".
    static const char* kinds[] = {"class", "value type", "static", "enum"};
    static const char* actions[] = {"class", "class", "static", "enum"};
    OpenClass open;
    open.fullName = fullName;
    open.slot = &slot;
    open.row = {actions[int(kind)], module, scriptName, kinds[int(kind)], base, fullName, {}};
    s.open.push_back(std::move(open));
    // Function, Value and Delegate expect this table at the top of the stack, and EndClass pops
    // it.
    lua_rawgeti(L, LUA_REGISTRYINDEX, slot.classTable); // the open class, for Function/Value
}

void LuaBind::EndClass(LuaState& state) {
    lua_State* L = Active(state);
    BindState& s = Of(L);
    OpenClass& c = Current(s);
    lua_pop(L, 1);
    // Reported before pop_back, because c refers to the element that pop_back destroys.
    if (Listing()) Report(c.row);
    s.open.pop_back();
}

// The result refers to the open entry's own string, so it must be copied if it is needed after
// that class ends.
const std::string& LuaBind::CurrentClass(LuaState& state) {
    static const std::string none;
    BindState& s = Of(Active(state));
    return s.open.empty() ? none : s.open.back().fullName;
}

void LuaBind::Function(LuaState& state, const char* name, lua_CFunction fn) {
    lua_State* L = Active(state);
    BindState& s = Of(L);
    OpenClass& c = Current(s);
    std::string n(name);
    // "__eq" goes to the metatable of the instances; "Clear", or a bare "__", goes to the class
    // table.
    if (n.size() > 2 && n[0] == '_' && n[1] == '_') {
        luaL_getmetatable(L, c.fullName.c_str());
        PushClosure(L, fn, c.fullName + "." + n, c.fullName);
        lua_setfield(L, -2, name);
        lua_pop(L, 1);
    } else {
        PushClosure(L, fn, c.fullName + "." + n, c.fullName);
        RawSetField(L, -2, name); // the class table is on top
    }
    Touch(L, s);
    c.row.items.push_back(n);
}

// Accessors get the object as argument 1 and a setter gets the new value as argument 2. A null
// getter or setter just leaves that direction out, and using it from a script then raises the
// missing-member error.
void LuaBind::Variable(LuaState& state, const char* name, lua_CFunction getter, lua_CFunction setter) {
    lua_State* L = Active(state);
    BindState& s = Of(L);
    OpenClass& c = Current(s);
    if (getter) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, c.slot->getters);
        PushClosure(L, getter, name, c.fullName);
        lua_setfield(L, -2, name);
        lua_pop(L, 1);
    }
    if (setter) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, c.slot->setters);
        PushClosure(L, setter, name, c.fullName);
        lua_setfield(L, -2, name);
        lua_pop(L, 1);
    }
    Touch(L, s);
    c.row.items.push_back(name);
}

// A static getter is called with no arguments, while a setter gets the class table first and the
// value second. With a getter but no setter, here or in a base, assigning raises the read-only
// error.
void LuaBind::StaticVariable(LuaState& state, const char* name, lua_CFunction getter, lua_CFunction setter) {
    lua_State* L = Active(state);
    BindState& s = Of(L);
    OpenClass& c = Current(s);
    if (getter) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, c.slot->staticGetters);
        PushClosure(L, getter, name, c.fullName);
        lua_setfield(L, -2, name);
        lua_pop(L, 1);
    }
    if (setter) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, c.slot->staticSetters);
        PushClosure(L, setter, name, c.fullName);
        lua_setfield(L, -2, name);
        lua_pop(L, 1);
    }
    Touch(L, s);
    c.row.items.push_back(name);
}

// Takes the value on top of the stack and stores it as a plain field of the class table beneath,
// so scripts read it without a closure call and may also overwrite it.
void LuaBind::Value(LuaState& state, const char* name) {
    lua_State* L = Active(state);
    BindState& s = Of(L);
    OpenClass& c = Current(s);
    RawSetField(L, -2, name);
    Touch(L, s);
    c.row.items.push_back(name);
}

namespace {
int ReturnUpvalue(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    return 1;
}
} // namespace

void LuaBind::StaticValue(LuaState& state, const char* name) {
    lua_State* L = Active(state);
    BindState& s = Of(L);
    OpenClass& c = Current(s);
    // The value on the stack becomes the closure's upvalue and is served as a static getter.
    // Unlike a field stored by Value, a script cannot then replace it by plain assignment, which
    // the class table refuses as read-only.
    lua_pushcclosure(L, &ReturnUpvalue, 1);
    lua_rawgeti(L, LUA_REGISTRYINDEX, c.slot->staticGetters);
    // Moves the getters table under the closure, so that lua_setfield finds the table at -2 and
    // the closure on top.
    lua_insert(L, -2);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
    Touch(L, s);
    c.row.items.push_back(name);
}

// Registers ctor under the open class if there is one, otherwise in the open module. A nested
// delegate is listed within its class's row; one in a module gets a row of its own and carries the
// module path as its class upvalue.
void LuaBind::Delegate(LuaState& state, const char* name, lua_CFunction ctor) {
    lua_State* L = Active(state);
    BindState& s = Of(L);
    std::string qualified = Path(s);
    if (!s.open.empty()) {
        // A nested delegate of the class being declared.
        OpenClass& c = Current(s);
        PushClosure(L, ctor, c.fullName + "." + name, c.fullName);
        RawSetField(L, -2, name);
        Touch(L, s);
        c.row.items.push_back(name);
        return;
    }
    if (s.modules.empty())
        throw engine::InvalidOperationException(std::string("delegate ") + name + " with no module open");
    PushClosure(L, ctor, qualified.empty() ? name : qualified + "." + name, qualified);
    RawSetField(L, -2, name); // the module may be a class table
    Touch(L, s);
    if (Listing()) Report({"delegate", qualified, name, "delegate", "", "", {}});
}

void LuaBind::PushMetatable(lua_State* L, const std::string& fullName) {
    luaL_getmetatable(L, fullName.c_str());
}

// Takes the script path, unlike PushMetatable, which takes the full name. It searches without
// Slot, so asking for an unknown class pushes nil and reserves nothing.
void LuaBind::PushClassTable(lua_State* L, const std::string& path) {
    BindState& s = Of(L);
    auto it = s.classes.find(path);
    if (it == s.classes.end())
        lua_pushnil(L);
    else
        lua_rawgeti(L, LUA_REGISTRYINDEX, it->second.classTable);
}

// Leaves package and package.preload on the stack. Preload needs the latter on top, and EndPreload
// pops both.
void LuaBind::BeginPreload(LuaState& state) {
    lua_State* L = Active(state);
    BindState& s = Of(L);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    s.inPreload = true;
    s.marked.clear();
    if (Listing()) Report({"preload_begin", "", "", "preload", "", "", {}});
}

void LuaBind::Preload(LuaState& state, const std::string& modulePath, const std::string& name,
                      lua_CFunction opener) {
    lua_State* L = Active(state);
    BindState& s = Of(L);
    if (!s.inPreload || !lua_istable(L, -1))
        throw engine::InvalidOperationException("no preload section is open");
    std::string key = modulePath.empty() ? name : modulePath + "." + name;
    // For a repeated key the first opener stays and nothing is listed.
    if (!s.preloaded.insert(key).second) return; // the type already has its preload
    lua_pushcfunction(L, opener);
    lua_setfield(L, -2, key.c_str());
    if (Listing()) Report({"preload", modulePath, name, "preload", "", key, {}});
    if (!modulePath.empty() && s.marked.insert(modulePath).second) {
        // First access to a missing member of the namespace runs its preload opener.
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        size_t start = 0;
        bool ok = true;
        while (ok) {
            size_t dot = modulePath.find('.', start);
            std::string part =
                modulePath.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            lua_pushlstring(L, part.data(), part.size());
            // Walks down from the global table by raw reads, so the search itself cannot trigger a
            // preload. For "A.B" it replaces globals with A and A with B, keeping one value on the
            // stack; a part that is no table ends the walk.
            lua_rawget(L, -2);
            lua_remove(L, -2);
            ok = lua_istable(L, -1);
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        // A class table opens its preloads from its own look-up.
        if (ok && lua_getmetatable(L, -1)) {
            lua_pop(L, 1);
            ok = false;
        }
        if (ok) {
            lua_createtable(L, 0, 1);
            PushFactory(L, s, "lazy");
            // The stack is module, metatable, factory function, so -3 is the module. The resulting
            // __index requires path.k when such a preload exists and otherwise gives nil, without
            // the error a class table raises.
            lua_pushvalue(L, -3);
            lua_pushlstring(L, modulePath.data(), modulePath.size());
            lua_call(L, 2, 1);
            lua_setfield(L, -2, "__index");
            lua_setmetatable(L, -2);
        }
        lua_pop(L, 1);
        if (Listing()) Report({"lazy", "", modulePath, "namespace", "", "", {}});
    }
}

void LuaBind::EndPreload(LuaState& state) {
    lua_State* L = Active(state);
    BindState& s = Of(L);
    lua_pop(L, 2);
    s.inPreload = false;
    s.marked.clear();
    if (Listing()) Report({"preload_end", "", "", "preload", "", "", {}});
}

// Makes L the stack that registration uses for the lifetime of the scope. The earlier value is
// kept and restored, so scopes can nest when one opener requires another, and leaving by a C++
// exception restores it too.
LuaBind::ActiveScope::ActiveScope(lua_State* L) : previous_(activeL) {
    activeL = L;
}
LuaBind::ActiveScope::~ActiveScope() {
    activeL = previous_;
}

// Falls back to "?" for a function without upvalues, such as an opener pushed by Preload. The text
// belongs to Lua and stays valid while the closure holds it.
const char* LuaBind::UpName(lua_State* L) {
    const char* n = lua_tostring(L, lua_upvalueindex(1));
    return n ? n : "?";
}
const char* LuaBind::UpClass(lua_State* L) {
    const char* n = lua_tostring(L, lua_upvalueindex(2));
    return n ? n : "?";
}

} // namespace Kalvora
