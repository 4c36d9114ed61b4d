// The struct packing library: struct.pack, struct.unpack and struct.size over format texts.
// Sizes are those of the platform's C types. Integers travel as Lua numbers; 8-byte items
// also accept 64-bit integer values when packing.
#include "lua/LuaGuard.h"
#include "lua/LuaInt64.h"
#include "lua/LuaNatives.h"

#include <bit>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Kalvora {

namespace {

constexpr size_t kMaxIntSize = 8;

struct NativeAlign {
    char c;
    union {
        double d;
        void* p;
        long l;
        long long ll;
    } u;
};
constexpr size_t kNativeAlign = offsetof(NativeAlign, u);

struct Header {
    bool little = std::endian::native == std::endian::little;
    size_t maxAlign = 1;
};

bool IsPowerOfTwo(size_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

// Reads an optional decimal count after an option letter; `fallback` when absent.
size_t ReadCount(lua_State* L, const char** fmt, size_t fallback) {
    if (!std::isdigit(static_cast<unsigned char>(**fmt))) return fallback;
    size_t n = 0;
    while (std::isdigit(static_cast<unsigned char>(**fmt))) {
        if (n > (SIZE_MAX - 9) / 10) luaL_error(L, "count in format is too large");
        n = n * 10 + static_cast<size_t>(*(*fmt)++ - '0');
    }
    return n;
}

bool IsInteger(char opt) {
    return std::strchr("bBhHlLTiI", opt) != nullptr;
}
bool IsSigned(char opt) {
    return std::strchr("bhli", opt) != nullptr;
}

// The size of one item; 0 for the variable-length "s" and "c0" and for the settings
// (which are applied to the header here).
size_t ItemSize(lua_State* L, char opt, const char** fmt, Header& h) {
    switch (opt) {
    case 'b':
    case 'B':
        return sizeof(char);
    case 'h':
    case 'H':
        return sizeof(short);
    case 'l':
    case 'L':
        return sizeof(long);
    case 'T':
        return sizeof(size_t);
    case 'f':
        return sizeof(float);
    case 'd':
        return sizeof(double);
    case 'x':
        return 1;
    case 'i':
    case 'I': {
        size_t n = ReadCount(L, fmt, sizeof(int));
        if (n == 0 || n > kMaxIntSize)
            luaL_error(L, "integral size %d is out of the range 1 to %d", static_cast<int>(n),
                       static_cast<int>(kMaxIntSize));
        return n;
    }
    case 'c':
        return ReadCount(L, fmt, 1);
    case 's':
    case ' ':
        return 0;
    case '<':
        h.little = true;
        return 0;
    case '>':
        h.little = false;
        return 0;
    case '=':
        h.little = std::endian::native == std::endian::little;
        return 0;
    case '!': {
        size_t a = ReadCount(L, fmt, kNativeAlign);
        if (!IsPowerOfTwo(a)) luaL_error(L, "alignment %d is not a power of 2", static_cast<int>(a));
        h.maxAlign = a;
        return 0;
    }
    default:
        luaL_error(L, "invalid format option '%c'", opt);
        return 0;
    }
}

// Padding before an item at `offset`: numbers align to min(size, maximum alignment).
size_t Padding(lua_State* L, const Header& h, size_t offset, size_t size, char opt) {
    if (!IsInteger(opt) && opt != 'f' && opt != 'd') return 0;
    size_t align = size < h.maxAlign ? size : h.maxAlign;
    if (align <= 1) return 0;
    if (!IsPowerOfTwo(align))
        luaL_error(L, "option '%c' of size %d cannot be aligned", opt, static_cast<int>(size));
    return (align - offset % align) % align;
}

void PutBytes(luaL_Buffer* b, const void* data, size_t size, bool little) {
    const auto* p = static_cast<const unsigned char*>(data);
    bool nativeLittle = std::endian::native == std::endian::little;
    for (size_t i = 0; i < size; ++i)
        luaL_addchar(b, static_cast<char>(little == nativeLittle ? p[i] : p[size - 1 - i]));
}

void GetBytes(void* out, const char* data, size_t size, bool little) {
    auto* p = static_cast<unsigned char*>(out);
    bool nativeLittle = std::endian::native == std::endian::little;
    for (size_t i = 0; i < size; ++i)
        p[i] = static_cast<unsigned char>(little == nativeLittle ? data[i] : data[size - 1 - i]);
}

// The integer argument at arg as two's-complement bits.
uint64_t CheckIntegerBits(lua_State* L, int arg) {
    if (IsInt64Value(L, arg)) return *ToUInt64(L, arg);
    lua_Number n = luaL_checknumber(L, arg);
    if (std::isnan(n) || n < -9223372036854775808.0 || n >= 18446744073709551616.0)
        luaL_argerror(L, arg, "number out of the integer range");
    n = std::trunc(n);
    return n < 0 ? static_cast<uint64_t>(static_cast<int64_t>(n)) : static_cast<uint64_t>(n);
}

int Pack(lua_State* L) {
    const char* fmt = luaL_checkstring(L, 1);
    Header h;
    int arg = 2;
    size_t offset = 0;
    bool haveLast = false;
    uint64_t last = 0;
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    while (*fmt) {
        char opt = *fmt++;
        size_t size = ItemSize(L, opt, &fmt, h);
        size_t pad = Padding(L, h, offset, size, opt);
        for (size_t i = 0; i < pad; ++i)
            luaL_addchar(&b, '\0');
        offset += pad;
        if (IsInteger(opt)) {
            uint64_t bits = CheckIntegerBits(L, arg++);
            unsigned char bytes[kMaxIntSize];
            for (size_t i = 0; i < size; ++i)
                bytes[h.little ? i : size - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
            luaL_addlstring(&b, reinterpret_cast<const char*>(bytes), size);
            haveLast = true;
            last = bits;
        } else if (opt == 'x') {
            luaL_addchar(&b, '\0');
        } else if (opt == 'f') {
            float f = static_cast<float>(luaL_checknumber(L, arg++));
            PutBytes(&b, &f, sizeof f, h.little);
        } else if (opt == 'd') {
            double d = luaL_checknumber(L, arg++);
            PutBytes(&b, &d, sizeof d, h.little);
        } else if (opt == 'c') {
            size_t len = 0;
            const char* s = luaL_checklstring(L, arg, &len);
            if (size == 0) { // "c0": the length the integer just before gave, else the whole string
                if (haveLast && static_cast<int64_t>(last) < 0)
                    luaL_argerror(L, arg, "negative length for 'c0'");
                size = haveLast ? static_cast<size_t>(last) : len;
            }
            luaL_argcheck(L, len >= size, arg, "string too short");
            luaL_addlstring(&b, s, size);
            ++arg;
            haveLast = false;
        } else if (opt == 's') {
            size_t len = 0;
            const char* s = luaL_checklstring(L, arg, &len);
            luaL_argcheck(L, std::strlen(s) == len, arg, "string contains zeros");
            luaL_addlstring(&b, s, len + 1);
            size = len + 1;
            ++arg;
        }
        offset += size;
    }
    luaL_pushresult(&b);
    return 1;
}

int Unpack(lua_State* L) {
    const char* fmt = luaL_checkstring(L, 1);
    size_t length = 0;
    const char* data = luaL_checklstring(L, 2, &length);
    lua_Integer init = luaL_optinteger(L, 3, 1);
    luaL_argcheck(L, init >= 1 && static_cast<size_t>(init) <= length + 1, 3, "offset out of range");
    size_t start = static_cast<size_t>(init) - 1;
    size_t pos = start;
    Header h;
    int results = 0;
    bool haveLast = false;
    int64_t last = 0;
    while (*fmt) {
        char opt = *fmt++;
        size_t size = ItemSize(L, opt, &fmt, h);
        pos += Padding(L, h, pos - start, size, opt);
        if (opt == 'c' && size == 0) {
            if (!haveLast) luaL_error(L, "format 'c0' needs an integer item before it");
            if (last < 0) luaL_error(L, "negative length for 'c0'");
            size = static_cast<size_t>(last);
        }
        if (pos > length || size > length - pos) luaL_argerror(L, 2, "data string too short");
        luaL_checkstack(L, 2, "too many results");
        if (IsInteger(opt)) {
            unsigned char bytes[kMaxIntSize];
            std::memcpy(bytes, data + pos, size);
            uint64_t bits = 0;
            for (size_t i = 0; i < size; ++i)
                bits |= static_cast<uint64_t>(bytes[h.little ? i : size - 1 - i]) << (8 * i);
            if (IsSigned(opt) && size < 8 && (bits >> (8 * size - 1)) & 1) bits |= ~uint64_t{0} << (8 * size);
            double value =
                IsSigned(opt) ? static_cast<double>(static_cast<int64_t>(bits)) : static_cast<double>(bits);
            lua_pushnumber(L, value);
            ++results;
            haveLast = true;
            last = IsSigned(opt) || bits <= INT64_MAX ? static_cast<int64_t>(bits) : -1;
        } else if (opt == 'f') {
            float f;
            GetBytes(&f, data + pos, sizeof f, h.little);
            lua_pushnumber(L, f);
            ++results;
        } else if (opt == 'd') {
            double d;
            GetBytes(&d, data + pos, sizeof d, h.little);
            lua_pushnumber(L, d);
            ++results;
        } else if (opt == 'c') {
            lua_pushlstring(L, data + pos, size);
            ++results;
            haveLast = false;
        } else if (opt == 's') {
            const void* end = std::memchr(data + pos, '\0', length - pos);
            if (!end) luaL_argerror(L, 2, "unfinished string in data");
            size = static_cast<size_t>(static_cast<const char*>(end) - (data + pos)) + 1;
            lua_pushlstring(L, data + pos, size - 1);
            ++results;
        }
        pos += size;
    }
    lua_pushinteger(L, static_cast<lua_Integer>(pos + 1));
    return results + 1;
}

int Size(lua_State* L) {
    const char* fmt = luaL_checkstring(L, 1);
    Header h;
    size_t total = 0;
    while (*fmt) {
        char opt = *fmt++;
        size_t size = ItemSize(L, opt, &fmt, h);
        if (opt == 's' || (opt == 'c' && size == 0))
            luaL_argerror(L, 1, "options 's' and 'c0' have no fixed size");
        total += Padding(L, h, total, size, opt) + size;
    }
    lua_pushinteger(L, static_cast<lua_Integer>(total));
    return 1;
}

} // namespace

int luaopen_struct(lua_State* L) {
    static const luaL_Reg functions[] = {{"pack", KALVORA_LUA_FUNCTION(Pack)},
                                         {"unpack", KALVORA_LUA_FUNCTION(Unpack)},
                                         {"size", KALVORA_LUA_FUNCTION(Size)},
                                         {nullptr, nullptr}};
    luaL_register(L, "struct", functions);
    return 1;
}

} // namespace Kalvora
