/*
 * Moves values between the Lua stack and C++ by type alone: the parameter and result types pick
 * the argument fetches and the result push at compile time. Test only answers whether a value
 * suits an overload, while Get converts it and refuses by throwing LuaArgError, so Get belongs
 * inside LuaBindGuarded. The two need not agree, since Get is the more lenient for some kinds.
 * Enums and delegates keep static data for each type, and the addresses of that data identify the
 * type at run time. A parameter type without a matching LuaArg specialisation does not compile.
 */
#pragma once
// Argument fetches, type tests and result pushes of the binding functions, chosen from the
// C++ parameter and result types:
//   LuaArg<T>::Test(L, i)   the overload type test of the script value at i
//   LuaArg<T>::Get(L, i)    the fetch (refusal: LuaArgError "{0} expected, got {1}")
//   LuaResult(L, value)     the push of a result
// Kinds beyond the basic ones: own value types (opt in with LuaValueType<T>, held boxed), enums
// (declared with LuaEnum<E>, one cached value object per value), delegates (LuaDelegateOf<D>)
// and host objects (pointers, std::shared_ptr, engine::Ref).
#include "core/KeyedDelegate.h"
#include "engine/scene/Object.h"
#include "lua/LuaCallback.h"
#include "lua/LuaDelegate.h"
#include "lua/LuaObjects.h"
#include "lua/LuaState.h"
#include "lua/LuaValues.h"
#include "script_api/LuaBindError.h"

#include <lua.hpp>

#include <any>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kalvora {

// ---- own value types -------------------------------------------------------------------

// Opt in: template <> inline constexpr bool LuaValueType<AssetID> = true;
template <class T> inline constexpr bool LuaValueType = false;

// An out parameter: takes an argument place, is not read, and is pushed after the result.
template <class T> struct LuaOut { T value{}; };

// Any script value (the root object type): a reference to it.
struct LuaAny {
    // Left empty for nil, and when LuaState does not know the Lua state.
    LuaRef ref;
};

// ---- enums -------------------------------------------------------------------------------

template <class E> struct LuaEnumValue {
    E value;
    std::string ToString() const;
};

// One record per enum type, held in a function static so that it never moves; cacheKey depends on
// that, since its address is the registry key.
struct LuaEnumMeta {
    std::string fullName;
    // The order matters when two names share a number: the earlier one is printed.
    std::vector<std::pair<std::string, int64_t>> values;
    char cacheKey = 0; // its address keys the per-state cache of value objects
};

// The script side of an enum. Because Push hands out one cached object per value, two pushes of
// the same value in one state give the same object, and raw equality in a script holds.
template <class E> struct LuaEnum {
    static LuaEnumMeta& Meta() {
        static LuaEnumMeta meta;
        return meta;
    }
    // The per-state cache: value -> value object.
    static void Push(lua_State* L, E value) {
        // Finds or creates this enum's cache table in the Lua registry, then the value's object
        // inside it. Whichever path is taken, one value, the object, is left on the stack.
        LuaEnumMeta& m = Meta();
        lua_pushlightuserdata(L, &m.cacheKey);
        lua_rawget(L, LUA_REGISTRYINDEX);
        // First push of this enum in this state: the new table is stored under the light userdata
        // key, and a reference to it stays on the stack for the lookup below.
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushlightuserdata(L, &m.cacheKey);
            lua_pushvalue(L, -2);
            lua_rawset(L, LUA_REGISTRYINDEX);
        }
        // The number is the cache key, so two enumerators with the same number share one object.
        auto key = static_cast<lua_Number>(static_cast<int64_t>(value));
        lua_pushnumber(L, key);
        lua_rawget(L, -2);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            LuaPushObject(L, std::make_shared<LuaEnumValue<E>>(LuaEnumValue<E>{value}));
            lua_pushnumber(L, key);
            lua_pushvalue(L, -2);
            // The stack is table, object, key, object here, so -4 is the cache table. The call
            // pops the key and the second object and leaves the first on top.
            lua_rawset(L, -4);
        }
        lua_remove(L, -2);
    }
    // The check hook.
    static bool Is(lua_State* L, int index) { return LuaToObject<LuaEnumValue<E>>(L, index) != nullptr; }
    static const std::string& Name() {
        // Falls back to the demangled C++ name when no name was set, and stores it for later
        // calls.
        if (Meta().fullName.empty()) Meta().fullName = LuaTypes::Demangle(typeid(E));
        return Meta().fullName;
    }
};

// The first declared name with this number wins, and a number without a name prints as digits.
// With A = 1 and B = 1 declared in that order, 1 prints as A; an undeclared 7 prints as 7.
template <class E> std::string LuaEnumValue<E>::ToString() const {
    for (const auto& [name, v] : LuaEnum<E>::Meta().values)
        if (v == static_cast<int64_t>(value)) return name;
    return std::to_string(static_cast<int64_t>(value));
}

// ---- delegates -----------------------------------------------------------------------------

// A delegate as a script value: the binding layer's delegate over a script function, tagged
// with the delegate type it was made for.
struct LuaDelegateBox {
    LuaDelegate delegate;
    // Holds LuaDelegateType<D>::Kind() of the delegate type; null matches no type.
    const void* kind = nullptr;
    std::string ToString() const;
};

namespace detail {
void PushDelegateBox(lua_State* L, std::shared_ptr<LuaDelegateBox> box);
LuaDelegateBox* ToDelegateBox(lua_State* L, int index);
// SignalDelegate's object array as a script table.
struct LuaAnyArray {
    // Borrowed: the vector must stay alive until the push is done. Null pushes an empty table.
    const std::vector<std::any>* items = nullptr;
};
void PushAny(lua_State* L, const std::any& value);
} // namespace detail

template <> struct LuaTraits<detail::LuaAnyArray> {
    static void Push(lua_State* L, const detail::LuaAnyArray& a) {
        lua_createtable(L, a.items ? static_cast<int>(a.items->size()) : 0, 0);
        if (!a.items) return;
        int i = 1;
        for (const auto& v : *a.items) {
            // PushAny has to leave exactly one value, which lua_rawseti pops; keys run from 1 as
            // in any Lua array.
            detail::PushAny(L, v);
            lua_rawseti(L, -2, i++);
        }
    }
};

// How a delegate type is made from the binding layer's delegate. Specialised below for
// std::function, KeyedDelegate (NetDelegate, DeviceDelegate), LuaCallback and LuaDelegate.
template <class D> struct LuaDelegateOf;

template <> struct LuaDelegateOf<LuaDelegate> {
    static LuaDelegate Make(const LuaDelegate& d) { return d; }
};

template <class R, class... A> struct LuaDelegateOf<std::function<R(A...)>> {
    static std::function<R(A...)> Make(const LuaDelegate& d) {
        // An empty delegate still becomes a callable function, which ignores its arguments and
        // returns a default R. A nil argument differs: it gives an empty std::function.
        if (d.IsEmpty())
            return [](A...) -> R {
                if constexpr (!std::is_void_v<R>) return R{};
            };
        // The lambda holds its own copy of d, since the result can outlive the reference passed
        // in.
        return [d](A... args) -> R { return d.template Invoke<R>(Pass(args)...); };
    }
    // With decltype(auto) the parenthesised v is returned by reference, so ordinary arguments are
    // not copied here. An object array is wrapped in a borrowed view instead, which stays valid
    // because args lives until Invoke returns.
    template <class T> static decltype(auto) Pass(const T& v) {
        if constexpr (std::is_same_v<T, std::vector<std::any>>)
            return detail::LuaAnyArray{&v};
        else
            return (v);
    }
};

template <class... A> struct LuaDelegateOf<KeyedDelegate<void(A...)>> {
    static KeyedDelegate<void(A...)> Make(const LuaDelegate& d) {
        if (d.IsEmpty()) return {};
        // Two conversions of one delegate build two lambdas that cannot be compared, so the
        // delegate's Target is supplied as the key.
        return KeyedDelegate<void(A...)>::WithKey([d](A... args) { d.Invoke(args...); }, d.Target());
    }
};

template <class R, class... A> struct LuaDelegateOf<LuaCallback<R(A...)>> {
    static LuaCallback<R(A...)> Make(const LuaDelegate& d) { return LuaCallback<R(A...)>(d); }
};

template <class D> struct LuaDelegateType {
    // The address of a static that exists once per D is the type tag; its value is not read. Two
    // aliases of one C++ type get the same tag, so their script delegates are interchangeable.
    static const void* Kind() {
        static const char tag = 0;
        return &tag;
    }
    // Starts as the demangled C++ name; the mutable reference lets another name replace it in
    // refusal messages.
    static std::string& Name() {
        static std::string name = LuaTypes::Demangle(typeid(D));
        return name;
    }
    // The shared do-nothing delegate of the type.
    static const std::shared_ptr<LuaDelegateBox>& Empty() {
        static const std::shared_ptr<LuaDelegateBox> empty =
            std::make_shared<LuaDelegateBox>(LuaDelegateBox{{}, Kind()});
        return empty;
    }
};

// The primary LuaDelegateOf is declared without a definition, so a type with no specialisation
// fails this test instead of breaking the build.
template <class T>
concept LuaDelegateLike = requires(const LuaDelegate& d) {
    LuaDelegateOf<T>::Make(d);
};

// ---- the argument kinds --------------------------------------------------------------------

template <class T> struct LuaArg;

// Integers of up to four bytes. Test wants a real Lua number, while Get also takes a string that
// Lua can convert, such as "12".
template <class T>
requires std::integral<T> &&(!std::same_as<T, bool>)&&(sizeof(T) <= 4) struct LuaArg<T> {
    static bool Test(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
    static T Get(lua_State* L, int i) {
        double d = lua_tonumber(L, i);
        // lua_tonumber gives 0 for a value it cannot convert, so only a 0 needs the second check
        // to tell a real zero from a refusal.
        if (d == 0 && !lua_isnumber(L, i)) LuaBindErrors::Expected(L, i, "number");
        // In this range the conversion truncates toward zero as the general path does.
        if (d > -2147483649.0 && d < 2147483648.0) return static_cast<T>(static_cast<int32_t>(d));
        // NaN fails both comparisons above and arrives here with the infinities; casting either to
        // an integer would be undefined, so they read as zero.
        if (!std::isfinite(d)) return T{};
        d = std::trunc(d);
        // -2^63 fits int64_t and is accepted, while 2^63 does not and reads as zero. 3000000000
        // passes, so a uint32_t keeps it and an int32_t wraps to -1294967296.
        if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) return T{};
        return static_cast<T>(static_cast<int64_t>(d));
    }
};

// Unlike the integer fetch, this one lets NaN and infinity through.
template <std::floating_point T> struct LuaArg<T> {
    static bool Test(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
    static T Get(lua_State* L, int i) {
        double d = lua_tonumber(L, i);
        if (d == 0 && !lua_isnumber(L, i)) LuaBindErrors::Expected(L, i, "number");
        return static_cast<T>(d);
    }
};

template <class T>
requires std::same_as<T, int64_t> || std::same_as<T, uint64_t>
struct LuaArg<T> {
    static bool Test(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER || IsInt64Value(L, i); }
    static T Get(lua_State* L, int i) {
        // Get applies the overload test itself, so a numeric string is refused here although the
        // smaller integers accept it.
        if (!Test(L, i)) LuaBindErrors::Expected(L, i, "number");
        std::optional<T> v;
        if constexpr (std::is_signed_v<T>)
            v = ToInt64(L, i);
        else
            v = ToUInt64(L, i);
        // A value that passes the test but has no equivalent in T reads as zero instead of raising
        // an error.
        return v.value_or(T{});
    }
};

template <> struct LuaArg<bool> {
    static bool Test(lua_State* L, int i) { return lua_type(L, i) == LUA_TBOOLEAN; }
    static bool Get(lua_State* L, int i) {
        // Lua truthiness is not applied: nil and 0 are refused.
        if (!Test(L, i)) LuaBindErrors::Expected(L, i, "boolean");
        return lua_toboolean(L, i) != 0;
    }
};

namespace detail {
inline bool IsStringLike(lua_State* L, int i) {
    int t = lua_type(L, i);
    return t == LUA_TSTRING || t == LUA_TNUMBER;
}
// nil reads as null (returned as a null pointer); one type test for the whole fetch.
inline const char* CheckStringOrNil(lua_State* L, int i, size_t* len) {
    int t = lua_type(L, i);
    if (t == LUA_TNIL) return nullptr;
    // A missing argument has type LUA_TNONE and is refused too, so only an explicit nil reads as
    // null.
    if (t != LUA_TSTRING && t != LUA_TNUMBER) LuaBindErrors::Expected(L, i, "string");
    // For a number, lua_tolstring turns the stack slot itself into a string, which keeps the
    // returned pointer valid as long as the slot is.
    return lua_tolstring(L, i, len);
}
} // namespace detail

// Strings: nil reads as null (the empty text for a plain std::string).
template <> struct LuaArg<std::string> {
    // A number does not match here although Get accepts one, which keeps number and string
    // overloads apart.
    static bool Test(lua_State* L, int i) { return lua_isnil(L, i) || lua_type(L, i) == LUA_TSTRING; }
    static std::string Get(lua_State* L, int i) {
        size_t len = 0;
        const char* s = detail::CheckStringOrNil(L, i, &len);
        return s ? std::string(s, len) : std::string();
    }
};
template <> struct LuaArg<std::string_view> {
    static bool Test(lua_State* L, int i) { return LuaArg<std::string>::Test(L, i); }
    // The text stays on the Lua stack for the whole call.
    static std::string_view Get(lua_State* L, int i) {
        size_t len = 0;
        const char* s = detail::CheckStringOrNil(L, i, &len);
        // nil gives a null data pointer and an empty script string a non-null one, so a callee can
        // still tell them apart.
        return s ? std::string_view(s, len) : std::string_view();
    }
};
template <> struct LuaArg<std::optional<std::string>> {
    static bool Test(lua_State* L, int i) { return LuaArg<std::string>::Test(L, i); }
    static std::optional<std::string> Get(lua_State* L, int i) {
        // Checked first, because the plain string fetch would turn nil into empty text.
        if (lua_isnil(L, i)) return std::nullopt;
        return LuaArg<std::string>::Get(L, i);
    }
};

// Byte arrays.
template <> struct LuaArg<std::vector<uint8_t>> {
    static bool Test(lua_State* L, int i) { return lua_isnil(L, i) || lua_type(L, i) == LUA_TSTRING; }
    static std::vector<uint8_t> Get(lua_State* L, int i) {
        if (lua_isnil(L, i)) return {};
        // Numbers are refused, unlike in the text fetch, so 12 is not turned into the bytes of its
        // two digits.
        if (lua_type(L, i) != LUA_TSTRING) LuaBindErrors::Expected(L, i, "string or byte[]");
        size_t len = 0;
        const char* s = lua_tolstring(L, i, &len);
        return std::vector<uint8_t>(s, s + len);
    }
};
template <> struct LuaArg<std::span<const uint8_t>> {
    static bool Test(lua_State* L, int i) { return LuaArg<std::vector<uint8_t>>::Test(L, i); }
    static std::span<const uint8_t> Get(lua_State* L, int i) {
        if (lua_isnil(L, i)) return {};
        if (lua_type(L, i) != LUA_TSTRING) LuaBindErrors::Expected(L, i, "string or byte[]");
        size_t len = 0;
        const char* s = lua_tolstring(L, i, &len);
        // A view into Lua's own string, valid only while the stack slot keeps that string alive.
        return {reinterpret_cast<const uint8_t*>(s), len};
    }
};

// String arrays: a table of strings.
template <> struct LuaArg<std::vector<std::string>> {
    static bool Test(lua_State* L, int i) { return lua_isnil(L, i) || lua_istable(L, i); }
    static std::vector<std::string> Get(lua_State* L, int i) {
        if (lua_isnil(L, i)) return {};
        if (!lua_istable(L, i)) LuaBindErrors::Expected(L, i, "string[]");
        std::vector<std::string> out;
        size_t n = lua_objlen(L, i);
        out.reserve(n);
        for (size_t k = 1; k <= n; ++k) {
            lua_rawgeti(L, i, static_cast<int>(k));
            size_t len = 0;
            // Elements must be real strings: a number or a hole in the table refuses the whole
            // argument.
            const char* s = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, &len) : nullptr;
            if (!s) {
                // Popped first, so that a negative i names the argument again when its type is
                // read for the message.
                lua_pop(L, 1);
                LuaBindErrors::Expected(L, i, "string[]");
            }
            out.emplace_back(s, len);
            lua_pop(L, 1);
        }
        return out;
    }
};

// Engine vector, quaternion and colour values.
template <class V>
requires requires {
    LuaValueKindOf<V>::kind;
}
struct LuaArg<V> {
    static bool Test(lua_State* L, int i) { return LuaIsValue<V>(L, i); }
    static V Get(lua_State* L, int i) {
        if (!LuaIsValue<V>(L, i)) LuaBindErrors::Expected(L, i, LuaValueName(LuaValueKindOf<V>::kind));
        return LuaToValue<V>(L, i);
    }
};

// Host objects of a class.
template <class T> const char* LuaClassName() {
    return LuaTypes::Info<T>().name.c_str();
}

template <class T>
requires std::is_class_v<T>
struct LuaArg<T*> {
    static bool Test(lua_State* L, int i) {
        if (lua_isnil(L, i)) return true;
        LuaHostBox* box = LuaHostAt(L, i);
        // Only the recorded type is tested, so a box of a derived class passes for its base.
        return box && box->info->IsA(LuaTypes::Info<std::remove_const_t<T>>());
    }
    static T* Get(lua_State* L, int i) {
        using U = std::remove_const_t<T>;
        if (lua_isnil(L, i)) return nullptr;
        if (U* object = LuaToObject<U>(L, i)) return object;
        if constexpr (std::is_base_of_v<engine::Object, U>) {
            // A freed engine object reads as null instead of raising a type error, so callees must
            // expect null from more than nil.
            if (LuaIsFreedEngine<U>(LuaHostAt(L, i))) return nullptr;
        }
        LuaBindErrors::Expected(L, i, LuaClassName<U>());
    }
};

template <class T>
requires(!std::is_base_of_v<engine::Object, T>) struct LuaArg<std::shared_ptr<T>> {
    static bool Test(lua_State* L, int i) { return LuaArg<T*>::Test(L, i); }
    static std::shared_ptr<T> Get(lua_State* L, int i) {
        if (lua_isnil(L, i)) return nullptr;
        if (auto p = LuaToShared<std::remove_const_t<T>>(L, i)) return p;
        LuaBindErrors::Expected(L, i, LuaClassName<std::remove_const_t<T>>());
    }
};

template <class T> struct LuaArg<engine::Ref<T>> {
    static bool Test(lua_State* L, int i) { return LuaArg<T*>::Test(L, i); }
    static engine::Ref<T> Get(lua_State* L, int i) { return engine::Ref<T>(LuaArg<T*>::Get(L, i)); }
};

// Own value types: a host object holding the value; nil is refused.
template <class T>
requires LuaValueType<T>
struct LuaArg<T> {
    static bool Test(lua_State* L, int i) { return LuaToObject<T>(L, i) != nullptr; }
    static T Get(lua_State* L, int i) {
        // Returns a copy, so changes the callee makes do not reach the script's object.
        if (T* boxed = LuaToObject<T>(L, i)) return *boxed;
        LuaBindErrors::Expected(L, i, LuaClassName<T>());
    }
};

// Enums: the value object only.
template <class E>
requires std::is_enum_v<E>
struct LuaArg<E> {
    static bool Test(lua_State* L, int i) { return LuaEnum<E>::Is(L, i); }
    static E Get(lua_State* L, int i) {
        // A plain number is refused, even one equal to a declared value.
        if (auto* v = LuaToObject<LuaEnumValue<E>>(L, i)) return v->value;
        LuaBindErrors::Expected(L, i, LuaEnum<E>::Name().c_str());
    }
};

// Delegates: nil (null), a script function (a new delegate over it), or a delegate object of
// the type.
template <class D>
requires LuaDelegateLike<D>
struct LuaArg<D> {
    static bool Test(lua_State* L, int i) {
        int t = lua_type(L, i);
        // A function matches every delegate type, so overloads that differ only in the delegate
        // type cannot be told apart by it.
        if (t == LUA_TNIL || t == LUA_TFUNCTION) return true;
        auto* box = detail::ToDelegateBox(L, i);
        return box && box->kind == LuaDelegateType<D>::Kind();
    }
    static D Get(lua_State* L, int i) {
        int t = lua_type(L, i);
        if (t == LUA_TNIL) return D{};
        if (t == LUA_TFUNCTION) {
            LuaState* state = LuaState::Get(L);
            if (!state) throw engine::InvalidOperationException("not a binding Lua state");
            return LuaDelegateOf<D>::Make(state->CreateDelegate(L, i));
        }
        auto* box = detail::ToDelegateBox(L, i);
        if (box && box->kind == LuaDelegateType<D>::Kind()) return LuaDelegateOf<D>::Make(box->delegate);
        LuaBindErrors::Expected(L, i, LuaDelegateType<D>::Name().c_str());
    }
};

template <> struct LuaArg<LuaAny> {
    static bool Test(lua_State*, int) { return true; }
    static LuaAny Get(lua_State* L, int i) {
        LuaState* state = LuaState::Get(L);
        return state && !lua_isnil(L, i) ? LuaAny{state->ToRef(L, i)} : LuaAny{};
    }
};

template <class T> struct LuaArg<LuaOut<T>> {
    static bool Test(lua_State*, int) { return true; }
    static LuaOut<T> Get(lua_State*, int) { return {}; }
};

// ---- result pushes -----------------------------------------------------------------------

template <class T> void LuaResult(lua_State* L, const T& value);

// The first matching branch wins, and the order carries meaning: bool also satisfies
// std::integral, and char pointers would otherwise reach the pointer branch and fail its
// assertion.
template <class T> void LuaResult(lua_State* L, const T& value) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::same_as<U, bool>) {
        lua_pushboolean(L, value);
    } else if constexpr (std::is_enum_v<U>) {
        LuaEnum<U>::Push(L, value);
    } else if constexpr (std::integral<U>) {
        // A double holds whole numbers exactly only up to 2^53, so 8-byte integers go through
        // LuaPush.
        if constexpr (sizeof(U) == 8)
            LuaPush(L, value);
        else
            lua_pushinteger(L, static_cast<lua_Integer>(value));
    } else if constexpr (std::floating_point<U>) {
        lua_pushnumber(L, static_cast<lua_Number>(value));
    } else if constexpr (std::same_as<U, std::string> || std::same_as<U, std::string_view>) {
        lua_pushlstring(L, value.data(), value.size());
    } else if constexpr (std::same_as<U, const char*> || std::same_as<U, char*>) {
        LuaPush(L, static_cast<const char*>(value));
    } else if constexpr (std::same_as<U, std::optional<std::string>>) {
        if (value)
            lua_pushlstring(L, value->data(), value->size());
        else
            lua_pushnil(L);
    } else if constexpr (std::same_as<U, std::vector<uint8_t>>) {
        // An empty array arrives as an empty string, not as nil.
        lua_pushlstring(L, reinterpret_cast<const char*>(value.data()), value.size());
    } else if constexpr (requires { LuaValueKindOf<U>::kind; }) {
        LuaPushValue(L, value);
    } else if constexpr (LuaValueType<U>) {
        // Boxes a copy, so the script's object is independent of the C++ original.
        LuaPushObject(L, std::make_shared<U>(value));
    } else if constexpr (std::is_pointer_v<U>) {
        using P = std::remove_cv_t<std::remove_pointer_t<U>>;
        static_assert(std::is_base_of_v<engine::Object, P>, "plain objects are returned as std::shared_ptr");
        LuaPushObject(L, value);
    } else if constexpr (requires { LuaPushObject(L, value); }) {
        LuaPushObject(L, value); // shared_ptr, engine::Ref
    } else if constexpr (std::same_as<U, LuaAny>) {
        value.ref.Push(L);
    } else if constexpr (LuaDelegateLike<U>) {
        // sizeof is never 0, but the condition depends on U, so the assertion fires only when a
        // delegate result is actually instantiated.
        static_assert(sizeof(U) == 0, "delegates are not returned to scripts");
    } else {
        LuaPush(L, value);
    }
}

} // namespace Kalvora
