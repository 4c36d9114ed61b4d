/*
 * Gives scripts 64-bit integers as eight-byte userdata whose metatable tells signed from unsigned.
 * OpenInt64 must run first in a state: it stores both metatables in the registry, where PushKind
 * fetches one for each new value and KindAt compares against them. Arithmetic picks one kind,
 * turns both operands into raw bits and pushes a new value, so existing values don't change. Plain
 * numbers enter through NumberBits, which the script operations share with ToInt64 and ToUInt64.
 */
#include "lua/LuaInt64.h"

#include "lua/LuaGuard.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Kalvora {

namespace {

// Only the addresses of these two matter: as light userdata they are registry keys that can't
// collide with string keys.
char int64Key;
char uint64Key;

enum class Kind { None, Signed, Unsigned };

// Both powers of two are exact as doubles, while INT64_MAX and UINT64_MAX are not; range checks
// therefore use them as exclusive upper bounds.
constexpr double kTwo63 = 9223372036854775808.0;
constexpr double kTwo64 = 18446744073709551616.0;

Kind KindAt(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return Kind::None;
    Kind kind = Kind::None;
    lua_pushlightuserdata(L, &int64Key);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_rawequal(L, -1, -2)) {
        kind = Kind::Signed;
    } else {
        lua_pushlightuserdata(L, &uint64Key);
        lua_rawget(L, LUA_REGISTRYINDEX);
        // The value's metatable is now third from the top, under the int64 and uint64 ones.
        if (lua_rawequal(L, -1, -3)) kind = Kind::Unsigned;
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    return kind;
}

// Reads eight bytes unchecked; callers must first know from KindAt that the value is a 64-bit one.
uint64_t Bits(lua_State* L, int index) {
    uint64_t v;
    std::memcpy(&v, lua_touserdata(L, index), sizeof v);
    return v;
}

std::optional<uint64_t> NumberBits(double d, Kind kind) {
    if (std::isnan(d)) return std::nullopt;
    // Truncation comes before the range check: 3.9 gives 3, -3.9 gives -3, and -0.5 becomes zero,
    // which is valid for unsigned too.
    d = std::trunc(d);
    if (kind == Kind::Signed) {
        if (d < -kTwo63 || d >= kTwo63) return std::nullopt;
        return static_cast<uint64_t>(static_cast<int64_t>(d));
    }
    if (d < 0 || d >= kTwo64) return std::nullopt;
    return static_cast<uint64_t>(d);
}

void PushKind(lua_State* L, Kind kind, uint64_t bits) {
    void* p = lua_newuserdata(L, sizeof bits);
    std::memcpy(p, &bits, sizeof bits);
    lua_pushlightuserdata(L, kind == Kind::Signed ? &int64Key : &uint64Key);
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_setmetatable(L, -2);
}

// An operand of an operation of `kind`: a 64-bit value's bits or a converted number.
uint64_t Operand(lua_State* L, int index, Kind kind) {
    // The operand's own kind is ignored: int64 -1 in an unsigned operation counts as
    // 18446744073709551615.
    if (KindAt(L, index) != Kind::None) return Bits(L, index);
    // lua_isnumber also accepts numeric strings, so a 64-bit value plus "5" works.
    if (lua_isnumber(L, index)) {
        if (auto bits = NumberBits(lua_tonumber(L, index), kind)) return *bits;
        luaL_error(L, "number out of the 64-bit integer range");
    }
    luaL_error(L, "attempt to perform arithmetic on a %s value", luaL_typename(L, index));
    return 0;
}

// The left operand decides when it is a 64-bit value, otherwise the right one: int64 + uint64
// gives int64, and 1 + uint64 gives uint64.
Kind OperationKind(lua_State* L) {
    Kind kind = KindAt(L, 1);
    return kind != Kind::None ? kind : KindAt(L, 2);
}

// Works on unsigned bits, where overflow wraps by definition; the low 64 bits of a sum, difference
// or product are the same for both kinds. Only division and modulo need the signed branch.
template <char Op> int Arith(lua_State* L) {
    Kind kind = OperationKind(L);
    uint64_t a = Operand(L, 1, kind);
    uint64_t b = Operand(L, 2, kind);
    uint64_t r = 0;
    if constexpr (Op == '+')
        r = a + b;
    else if constexpr (Op == '-')
        r = a - b;
    else if constexpr (Op == '*')
        r = a * b;
    else {
        if (b == 0) return luaL_error(L, "division by zero");
        if (kind == Kind::Signed) {
            auto sa = static_cast<int64_t>(a), sb = static_cast<int64_t>(b);
            if (sb == -1) { // INT64_MIN / -1 overflows; wrap like the other operations
                r = Op == '/' ? 0 - a : 0;
            } else if constexpr (Op == '/') {
                r = static_cast<uint64_t>(sa / sb);
            } else {
                int64_t m = sa % sb;
                // Moves C++'s remainder to the divisor's sign, as Lua's own % does: for -7 % 2, m
                // is -1 and becomes 1. Division above truncates toward zero, so -7 / 2 is -3.
                if (m != 0 && ((m < 0) != (sb < 0))) m += sb;
                r = static_cast<uint64_t>(m);
            }
        } else {
            r = Op == '/' ? a / b : a % b;
        }
    }
    PushKind(L, kind, r);
    return 1;
}

int Unm(lua_State* L) {
    Kind kind = KindAt(L, 1);
    // Wraps as well: negating uint64 1 gives 18446744073709551615, and the lowest int64 stays
    // itself.
    PushKind(L, kind, 0 - Bits(L, 1));
    return 1;
}

// -1, 0, 1; an int64 below zero is below every uint64.
int Compare(lua_State* L) {
    Kind ka = KindAt(L, 1), kb = KindAt(L, 2);
    if (ka == Kind::None || kb == Kind::None)
        return luaL_error(L, "attempt to compare %s with %s", luaL_typename(L, 1), luaL_typename(L, 2));
    uint64_t a = Bits(L, 1), b = Bits(L, 2);
    bool aNeg = ka == Kind::Signed && static_cast<int64_t>(a) < 0;
    bool bNeg = kb == Kind::Signed && static_cast<int64_t>(b) < 0;
    // From here both values lie on the same side of zero. Int64 -1 against uint64 5 ends here with
    // -1, although its raw bits are larger.
    if (aNeg != bNeg) return aNeg ? -1 : 1;
    if (aNeg) return static_cast<int64_t>(a) < static_cast<int64_t>(b) ? -1 : (a == b ? 0 : 1);
    return a < b ? -1 : (a == b ? 0 : 1);
}

int Eq(lua_State* L) {
    lua_pushboolean(L, Compare(L) == 0);
    return 1;
}
int Lt(lua_State* L) {
    lua_pushboolean(L, Compare(L) < 0);
    return 1;
}
int Le(lua_State* L) {
    lua_pushboolean(L, Compare(L) <= 0);
    return 1;
}

void PushText(lua_State* L, int index) {
    Kind kind = KindAt(L, index);
    // Other values are pushed unchanged, which leaves it to Concat to reject those that aren't
    // strings or numbers.
    if (kind == Kind::None) {
        lua_pushvalue(L, index);
        return;
    }
    char text[32];
    uint64_t bits = Bits(L, index);
    if (kind == Kind::Signed)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(static_cast<int64_t>(bits)));
    else
        std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(bits));
    lua_pushstring(L, text);
}

int ToString(lua_State* L) {
    PushText(L, 1);
    return 1;
}

int Concat(lua_State* L) {
    PushText(L, 1);
    PushText(L, 2);
    if (!lua_isstring(L, -1) || !lua_isstring(L, -2))
        return luaL_error(L, "attempt to concatenate a %s value",
                          luaL_typename(L, lua_isstring(L, -2) ? -1 : -2));
    lua_concat(L, 2);
    return 1;
}

template <Kind K> int New(lua_State* L) {
    // Conversion between the kinds keeps the bits and can't fail: uint64.new(int64.new(-1)) is
    // 18446744073709551615.
    if (KindAt(L, 1) != Kind::None) {
        PushKind(L, K, Bits(L, 1));
        return 1;
    }
    if (lua_type(L, 1) == LUA_TNUMBER) {
        auto bits = NumberBits(lua_tonumber(L, 1), K);
        if (!bits) return luaL_argerror(L, 1, "number out of the 64-bit integer range");
        PushKind(L, K, *bits);
        return 1;
    }
    // Text carries the full range exactly, whereas a Lua number loses precision above 2^53.
    const char* text = luaL_checkstring(L, 1);
    char* end = nullptr;
    errno = 0;
    uint64_t bits;
    if (K == Kind::Signed) {
        bits = static_cast<uint64_t>(std::strtoll(text, &end, 10));
    } else {
        const char* p = text;
        while (*p == ' ')
            ++p;
        // strtoull accepts a minus sign and negates the result, so "-1" would otherwise become the
        // largest uint64.
        if (*p == '-') return luaL_argerror(L, 1, "invalid 64-bit integer text");
        bits = std::strtoull(text, &end, 10);
    }
    // Refuses a value out of range (errno), text without digits (end unmoved) and trailing
    // characters, as in "12x".
    if (errno != 0 || end == text || *end != '\0') return luaL_argerror(L, 1, "invalid 64-bit integer text");
    PushKind(L, K, bits);
    return 1;
}

int ToNumber(lua_State* L) {
    Kind kind = KindAt(L, 1);
    if (kind == Kind::None) {
        lua_pushnumber(L, luaL_checknumber(L, 1));
        return 1;
    }
    uint64_t bits = Bits(L, 1);
    // A double holds 53 bits of precision, so larger values may round: 9007199254740993 becomes
    // 9007199254740992.
    lua_pushnumber(L, kind == Kind::Signed ? static_cast<double>(static_cast<int64_t>(bits))
                                           : static_cast<double>(bits));
    return 1;
}

} // namespace

void OpenInt64(lua_State* L) {
    static const luaL_Reg meta[] = {
        {"__add", KALVORA_LUA_FUNCTION(Arith<'+'>)}, {"__sub", KALVORA_LUA_FUNCTION(Arith<'-'>)},
        {"__mul", KALVORA_LUA_FUNCTION(Arith<'*'>)}, {"__div", KALVORA_LUA_FUNCTION(Arith<'/'>)},
        {"__mod", KALVORA_LUA_FUNCTION(Arith<'%'>)}, {"__unm", KALVORA_LUA_FUNCTION(Unm)},
        {"__eq", KALVORA_LUA_FUNCTION(Eq)},          {"__lt", KALVORA_LUA_FUNCTION(Lt)},
        {"__le", KALVORA_LUA_FUNCTION(Le)},          {"__tostring", KALVORA_LUA_FUNCTION(ToString)},
        {"__concat", KALVORA_LUA_FUNCTION(Concat)},  {nullptr, nullptr}};
    lua_newtable(L); // int64 metatable
    lua_newtable(L); // uint64 metatable
    // One function value per metamethod shared by both metatables, so that Lua treats mixed
    // comparisons as having the same handler.
    for (const luaL_Reg* r = meta; r->name; ++r) {
        lua_pushcfunction(L, r->func);
        lua_pushvalue(L, -1);
        // With the function and its copy on top, -4 is the int64 table; once the copy is popped,
        // -2 is the uint64 one.
        lua_setfield(L, -4, r->name);
        lua_setfield(L, -2, r->name);
    }
    // The uint64 table is on top, so it is stored first; lua_insert puts the key beneath it, the
    // order lua_rawset expects.
    lua_pushlightuserdata(L, &uint64Key);
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_pushlightuserdata(L, &int64Key);
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);

    const luaL_Reg int64Lib[] = {{"new", KALVORA_LUA_FUNCTION(New<Kind::Signed>)},
                                 {"tonumber", KALVORA_LUA_FUNCTION(ToNumber)},
                                 {"tostring", KALVORA_LUA_FUNCTION(ToString)},
                                 {nullptr, nullptr}};
    const luaL_Reg uint64Lib[] = {{"new", KALVORA_LUA_FUNCTION(New<Kind::Unsigned>)},
                                  {"tonumber", KALVORA_LUA_FUNCTION(ToNumber)},
                                  {"tostring", KALVORA_LUA_FUNCTION(ToString)},
                                  {nullptr, nullptr}};
    luaL_register(L, "int64", int64Lib);
    // luaL_register leaves the library table on the stack; the pop keeps OpenInt64 balanced.
    lua_pop(L, 1);
    luaL_register(L, "uint64", uint64Lib);
    lua_pop(L, 1);
}

void PushInt64(lua_State* L, int64_t value) {
    PushKind(L, Kind::Signed, static_cast<uint64_t>(value));
}
void PushUInt64(lua_State* L, uint64_t value) {
    PushKind(L, Kind::Unsigned, value);
}
bool IsInt64Value(lua_State* L, int index) {
    return KindAt(L, index) != Kind::None;
}

std::optional<int64_t> ToInt64(lua_State* L, int index) {
    // Bits are reinterpreted without a range check, so a uint64 of 2^63 or more reads as negative.
    if (KindAt(L, index) != Kind::None) return static_cast<int64_t>(Bits(L, index));
    // Tests the exact type, so numeric strings give nothing here, unlike in arithmetic.
    if (lua_type(L, index) != LUA_TNUMBER) return std::nullopt;
    auto bits = NumberBits(lua_tonumber(L, index), Kind::Signed);
    if (!bits) return std::nullopt;
    return static_cast<int64_t>(*bits);
}

std::optional<uint64_t> ToUInt64(lua_State* L, int index) {
    if (KindAt(L, index) != Kind::None) return Bits(L, index);
    if (lua_type(L, index) != LUA_TNUMBER) return std::nullopt;
    double d = lua_tonumber(L, index);
    // A negative number keeps its two's-complement bits, as C's conversion through int64 would.
    return NumberBits(d, d < 0 ? Kind::Signed : Kind::Unsigned);
}

} // namespace Kalvora
