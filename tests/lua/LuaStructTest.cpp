/*
 * Checks the binary packing library by running short scripts and comparing the bytes, values and
 * positions they report. The fixture opens the library in a started state and defines Lua helpers
 * that turn a pack and unpack into one line of text. The tests feed tables of expressions through
 * them, or look for a fragment of the error message.
 */
#include "LuaTestSupport.h"

#include "lua/LuaNatives.h"

#include <cstddef>

using namespace Kalvora;

namespace {

class LuaStructTest : public KalvoraTest::LuaFixture {
  protected:
    void SetUp() override {
        // The base set-up creates the state that the following lines use, so it must come first.
        LuaFixture::SetUp();
        state->OpenLibs(luaopen_struct);
        // Drops whatever opening the library left, so the check for an empty stack in the error
        // test holds.
        state->LuaSetTop(0);
        // struct.unpack returns the values and then the next position to read, counted from 1, so
        // the last entry of `out` is printed apart. For ('<H', 0x1234) the line is "3412|4660|3".
        // The extra parentheses in hex drop the match count that gsub also returns.
        state->DoString(R"(
            function hex(s) return (s:gsub('.', function(c) return string.format('%02x', c:byte()) end)) end
            function roundtrip(fmt, ...)
                local packed = struct.pack(fmt, ...)
                local out = { struct.unpack(fmt, packed) }
                local parts = {}
                for i = 1, #out - 1 do parts[#parts + 1] = tostring(out[i]) end
                return hex(packed) .. '|' .. table.concat(parts, ',') .. '|' .. out[#out]
            end
        )");
    }
    std::string Run(const std::string& expr) { return Eval<std::string>("result = " + expr); }
    std::string Error(const std::string& code) {
        try {
            state->DoString(code);
        } catch (const LuaException& e) {
            return e.what();
        }
        return "(no error)";
    }
};

} // namespace

// The "!" rows show alignment. With "!4" the byte 01 is followed by three zero bytes before the
// 4-byte integer, so the next position is 9. With "!2" one zero byte is enough and it is 7, and
// without "!" there is no padding and it is 6. "c0" writes the whole string and, when reading,
// takes its length from the number before it.
TEST_F(LuaStructTest, EachLetterRoundTripsWithExactBytes) {
    struct Case {
        const char* call;
        const char* expected;
    } cases[] = {
        {"roundtrip('>b', -2)", "fe|-2|2"},
        {"roundtrip('<B', 200)", "c8|200|2"},
        {"roundtrip('>h', -2)", "fffe|-2|3"},
        {"roundtrip('<H', 0x1234)", "3412|4660|3"},
        {"roundtrip('>i', 1)", "00000001|1|5"},
        {"roundtrip('<I2', 65535)", "ffff|65535|3"},
        {"roundtrip('>i3', -1)", "ffffff|-1|4"},
        {"roundtrip('<I8', 2^53)", "0000000000002000|9.007199254741e+15|9"},
        {"roundtrip('>f', 1.5)", "3fc00000|1.5|5"},
        {"roundtrip('<d', -2)", "00000000000000c0|-2|9"},
        {"roundtrip('>s', 'ab')", "616200|ab|4"},
        {"roundtrip('c3', 'xyz')", "78797a|xyz|4"},
        {"roundtrip('>Bc0', 2, 'hi')", "026869|2,hi|4"},
        {"roundtrip('<bxb', 1, 2)", "010002|1,2|4"},
        {"roundtrip('< b  B ', 1, 2)", "0102|1,2|3"},
        {"roundtrip('!4>bi', 1, 2)", "0100000000000002|1,2|9"},
        {"roundtrip('!2>bi', 1, 2)", "010000000002|1,2|7"},
        {"roundtrip('>bi', 1, 2)", "0100000002|1,2|6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.call), c.expected) << c.call;
}

TEST_F(LuaStructTest, PlatformSizesAndUnpackFromHandWrittenBytes) {
    // The sizes of these letters follow the platform, so they are compared with the compiler's
    // own.
    EXPECT_EQ(Eval<int>("result = struct.size('l')"), static_cast<int>(sizeof(long)));
    EXPECT_EQ(Eval<int>("result = struct.size('L')"), static_cast<int>(sizeof(unsigned long)));
    EXPECT_EQ(Eval<int>("result = struct.size('T')"), static_cast<int>(sizeof(size_t)));
    EXPECT_EQ(Eval<int>("result = struct.size('i')"), static_cast<int>(sizeof(int)));
    struct CharDouble {
        char c;
        double d;
    };
    // "!" without a number uses native alignment, so the double must sit where the compiler puts
    // it in the struct.
    EXPECT_EQ(Eval<int>("result = struct.size('!bd')"), static_cast<int>(offsetof(CharDouble, d) + 8));
    // No alignment is requested, so the sizes simply add up: 1 + 2 + 5 + 1 + 8.
    EXPECT_EQ(Eval<int>("result = struct.size('bhc5xd')"), 17);

    // A frame header as it arrives: 4-byte little-endian length, id, a zero-terminated name.
    EXPECT_EQ(Run(R"(table.concat({ struct.unpack('<I4Hs', '\7\0\0\0\1\2abc\0') }, ','))"), "7,513,abc,11");
    // Reading from a position, and "c0" sized by the integer read just before it.
    EXPECT_EQ(Run(R"(table.concat({ struct.unpack('>Bc0', 'xx\3abcz', 3) }, ','))"), "3,abc,7");
    // "=" is the native byte order. Packing and unpacking agree on it, so 258 comes back on either
    // kind of machine.
    EXPECT_EQ(Run(R"(table.concat({ struct.unpack('=H', struct.pack('=H', 258)) }, ','))"), "258,3");
}

TEST_F(LuaStructTest, SixtyFourBitValuesPackExactly) {
    // The value is -(2^53 + 1), which a double cannot hold. Had it passed through one, the bytes
    // would be ffe0000000000000. It is given as a string because a plain Lua number would already
    // be rounded.
    EXPECT_EQ(Run("hex(struct.pack('>i8', int64.new('-9007199254740993')))"), "ffdfffffffffffff");
    EXPECT_EQ(Run("hex(struct.pack('<I8', uint64.new('18446744073709551615')))"), "ffffffffffffffff");
}

TEST_F(LuaStructTest, ErrorsAreClear) {
    // Backslashes are doubled so that Lua, not C++, reads the escape. A real zero byte would end
    // the C string early.
    struct Case {
        const char* code;
        const char* fragment;
    } cases[] = {
        {"struct.pack('q', 1)", "invalid format option 'q'"},
        {"struct.pack('>i', 1, 2); struct.pack('ii', 1)",
         "bad argument #3 to 'pack' (number expected, got no value)"},
        {"struct.pack('b', 'x')", "number expected, got string"},
        {"struct.pack('c4', 'abc')", "string too short"},
        {"struct.pack('s', 'a\\0b')", "string contains zeros"},
        {"struct.pack('i9', 1)", "integral size 9 is out of the range 1 to 8"},
        {"struct.pack('i0', 1)", "integral size 0"},
        {"struct.pack('!3i', 1)", "alignment 3 is not a power of 2"},
        {"struct.pack('!4i3', 1)", "cannot be aligned"},
        {"struct.pack('B', 1e30)", "number out of the integer range"},
        {"struct.unpack('>i', 'abc')", "data string too short"},
        {"struct.unpack('s', 'abc')", "unfinished string in data"},
        {"struct.unpack('c0', 'abc')", "format 'c0' needs an integer item before it"},
        {"struct.unpack('Bc0', '\\5ab')", "data string too short"},
        {"struct.unpack('b', 'a', 3)", "offset out of range"},
        {"struct.unpack('b', 'a', 0)", "offset out of range"},
        {"struct.size('bs')", "options 's' and 'c0' have no fixed size"},
        {"struct.size('c0')", "no fixed size"},
    };
    // Surplus arguments are accepted: in the second case the first pack must pass, so that the
    // error comes from the next one, where argument 3 is absent.
    for (const auto& c : cases) {
        std::string text = Error(c.code);
        EXPECT_NE(text.find(c.fragment), std::string::npos) << c.code << " -> " << text;
    }
    EXPECT_EQ(state->LuaGetTop(), 0);
}
