#pragma once
// 64-bit integers as script values: userdata of two kinds (int64, uint64) with arithmetic
// (+ - * / % unary -), comparisons, tostring and concatenation. Arithmetic wraps around in
// two's complement; / truncates, % takes the sign of the divisor as Lua's % does. Scripts
// make values with int64.new(v) / uint64.new(v) from a number, a decimal text or another
// 64-bit value, and read them back with int64.tonumber / int64.tostring.
#include <lua.hpp>

#include <cstdint>
#include <optional>

namespace Kalvora {

void OpenInt64(lua_State* L); // metatables and the global tables "int64" and "uint64"
void PushInt64(lua_State* L, int64_t value);
void PushUInt64(lua_State* L, uint64_t value);
bool IsInt64Value(lua_State* L, int index); // an int64 or uint64 userdata
// The value at index as a 64-bit integer: a 64-bit value (its bits), or a number truncated
// toward zero; nothing for other kinds, NaN and numbers outside the type's range.
std::optional<int64_t> ToInt64(lua_State* L, int index);
std::optional<uint64_t> ToUInt64(lua_State* L, int index);

} // namespace Kalvora
