/*
 * Converts between UTF-8 and UTF-16, and offers searching, slicing, case mapping, trimming and
 * splitting on UTF-8 text. Strings stay in UTF-8, but the Utf16 functions take and return
 * positions counted in UTF-16 units, which they find by walking the text from its start. Reading
 * goes through DecodeAt and writing through AppendUtf8, so malformed input turns into U+FFFD
 * instead of raising an error. Case mapping and case-blind comparison share MapCase, a built-in
 * table of simple one-to-one mappings that does not depend on the locale.
 */
#include "engine/text/Utf.h"

#include "engine/support/Errors.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// valid separates a malformed sequence from a U+FFFD that was really in the text, since cp is the
// same for both.
struct Decoded {
    char32_t cp;
    bool valid;
};

// Decodes the character at i and advances i past it. An invalid sequence yields U+FFFD and
// advances over its maximal valid prefix (at least one byte), as the Unicode standard advises.
Decoded DecodeAt(std::string_view s, std::size_t& i) {
    // The caller must make sure that i is less than s.size(); there is no check here.
    auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return {b0, true};
    }
    int len;
    char32_t cp;
    // Allowed range of the next continuation byte. Some lead bytes narrow it for the second byte
    // only.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0)
            lo = 0xA0; // no overlong forms
        else if (b0 == 0xED)
            hi = 0x9F; // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0)
            lo = 0x90;
        else if (b0 == 0xF4)
            hi = 0x8F; // nothing above U+10FFFF
    } else {
        // Stray continuation bytes (80 to BF), the overlong leads C0 and C1, and F5 to FF can not
        // start a character, so each is skipped alone.
        ++i;
        return {kReplacement, false};
    }
    std::size_t j = i + 1;
    for (int k = 1; k < len; ++k, ++j) {
        if (j >= s.size()) {
            i = j;
            return {kReplacement, false};
        }
        auto b = static_cast<unsigned char>(s[j]);
        if (b < lo || b > hi) {
            // The offending byte is not consumed, because it may start a character itself. E2 82
            // 41 gives one U+FFFD for the first two bytes, then "A".
            i = j;
            return {kReplacement, false};
        }
        // Each continuation byte adds six bits. For E2 82 AC, cp goes from 0x2 to 0x82 to 0x20AC,
        // the euro sign.
        cp = (cp << 6) | (b & 0x3F);
        // The narrowed range applied to the second byte alone; later bytes take the full 80 to BF.
        lo = 0x80;
        hi = 0xBF;
    }
    i = j;
    return {cp, true};
}

// Number of UTF-16 units for a code point: two, a surrogate pair, from U+10000 up. A malformed
// sequence counts as one, being read as U+FFFD.
int Units(char32_t cp) {
    return cp >= 0x10000 ? 2 : 1;
}

bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Appends the character that starts at from and ends at to: the original bytes when valid.
void AppendChar(std::string& out, std::string_view s, std::size_t from, std::size_t to, const Decoded& d) {
    if (d.valid)
        out.append(s.substr(from, to - from));
    else
        AppendUtf8(out, kReplacement);
}

// Moves c to its neighbour when it has the wrong case. Parity is that of the offset from first,
// not of the code point itself, so each range must start on a pair boundary.
char32_t PairedCase(char32_t c, char32_t first, char32_t last, bool upperIsEven, bool toUpper) {
    if (c < first || c > last) return c;
    bool even = ((c - first) % 2) == 0;
    bool isUpper = even == upperIsEven;
    if (toUpper && !isUpper) return upperIsEven ? c - 1 : c + 1;
    if (!toUpper && isUpper) return upperIsEven ? c + 1 : c - 1;
    return c;
}

// Ranges of the form "upper letter, lower letter" alternating, upper on the first code point.
struct PairRange {
    char32_t first, last;
};
constexpr PairRange kPairs[] = {
    {0x0100, 0x012F}, {0x0132, 0x0137}, {0x014A, 0x0177}, {0x0460, 0x0481},
    {0x048A, 0x04BF}, {0x04D0, 0x04FF}, {0x1E00, 0x1E95}, {0x1EA0, 0x1EFF},
};
// Same with the upper letter on odd offsets from an odd start (0x0139 upper, 0x013A lower).
constexpr PairRange kOddPairs[] = {{0x0139, 0x0148}, {0x0179, 0x017E}};

// Maps one code point to one code point, so letters whose other case is longer, such as the German
// sharp s, stay unchanged. Code points outside the ranges below are returned as they are.
char32_t MapCase(char32_t c, bool toUpper) {
    if (c < 0x80) {
        if (toUpper && c >= 'a' && c <= 'z') return c - 32;
        if (!toUpper && c >= 'A' && c <= 'Z') return c + 32;
        return c;
    }
    if (toUpper) {
        // 0xF7 is the division sign, which sits among the Latin-1 small letters; its counterpart
        // 0xD7, the multiplication sign, is left out in the lower-case branch.
        if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
        // The capital of this letter lies outside Latin-1, so the fixed distance of 0x20 does not
        // fit.
        if (c == 0xFF) return 0x178;
        // Both small sigmas, 0x3C2 and 0x3C3, become 0x3A3. Lowering 0x3A3 always gives 0x3C3, so
        // the final form does not survive a round trip.
        if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? 0x3A3 : c - 0x20;
        if (c == 0x3AC) return 0x386;
        if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
        if (c == 0x3CC) return 0x38C;
        if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
        if (c >= 0x430 && c <= 0x44F) return c - 0x20;
        if (c >= 0x450 && c <= 0x45F) return c - 0x50;
        if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;
    } else {
        if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
        if (c == 0x178) return 0xFF;
        // 0x3A2 is an unassigned gap, opposite the final sigma.
        if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
        if (c == 0x386) return 0x3AC;
        if (c >= 0x388 && c <= 0x38A) return c + 0x25;
        if (c == 0x38C) return 0x3CC;
        if (c == 0x38E || c == 0x38F) return c + 0x3F;
        if (c >= 0x410 && c <= 0x42F) return c + 0x20;
        if (c >= 0x400 && c <= 0x40F) return c + 0x50;
        if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;
    }
    for (const auto& r : kPairs)
        if (c >= r.first && c <= r.last) return PairedCase(c, r.first, r.last, true, toUpper);
    // Offsets count from the odd start: 0x0139 has offset 0 and is upper, 0x013A has offset 1 and
    // is lower. That is why the same flag serves both tables.
    for (const auto& r : kOddPairs)
        if (c >= r.first && c <= r.last) return PairedCase(c, r.first, r.last, true, toUpper);
    return c;
}

std::string MapText(std::string_view text, bool toUpper) {
    std::string out;
    out.reserve(text.size());
    // For pure ASCII, bytes and characters coincide, so decoding and encoding can be skipped.
    if (IsAscii(text)) {
        for (char c : text)
            out += static_cast<char>(MapCase(static_cast<unsigned char>(c), toUpper));
        return out;
    }
    // Malformed sequences are not copied but come out as U+FFFD, so the result can be longer than
    // the input.
    for (std::size_t i = 0; i < text.size();)
        AppendUtf8(out, MapCase(DecodeAt(text, i).cp, toUpper));
    return out;
}

// Length of the white-space character that ends text, 0 when it does not end in one.
std::size_t WhiteSpaceAtEnd(std::string_view s) {
    if (s.empty()) return 0;
    // Three bytes are enough because the highest code point IsWhiteSpace accepts is U+3000, which
    // takes three bytes in UTF-8.
    for (std::size_t len = 1; len <= 3 && len <= s.size(); ++len) {
        auto b = static_cast<unsigned char>(s[s.size() - len]);
        if ((b & 0xC0) == 0x80) continue; // still inside the character
        std::size_t i = s.size() - len;
        Decoded d = DecodeAt(s, i);
        // The decoded character must end exactly at the end of the text; otherwise the last bytes
        // are a broken sequence and are not trimmed.
        return d.valid && i == s.size() && IsWhiteSpace(d.cp) ? len : 0;
    }
    return 0;
}

} // namespace

void AppendUtf8(std::string& out, char32_t c) {
    // Surrogates and values above U+10FFFF have no UTF-8 form, so the output stays well formed
    // whatever c is.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t NextCodePoint(std::string_view utf8, std::size_t& i) {
    return DecodeAt(utf8, i).cp;
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            ++i;
            ++units;
        } else {
            units += Units(DecodeAt(utf8, i).cp);
        }
    }
    return units;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // UTF-8 never has fewer bytes than UTF-16 has units (four bytes make two units at most), so
    // the string does not grow again.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = DecodeAt(utf8, i).cp;
        if (cp >= 0x10000) {
            // Splits the 20 bits left after the subtraction. U+1F600 leaves 0xF600, whose upper
            // ten bits are 0x3D and lower ten 0x200, giving D83D DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t u = utf16[i];
        // Only a high surrogate directly followed by a low one forms a pair; the bound is tested
        // before the next unit is read.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, u); // a lone surrogate becomes U+FFFD
        }
    }
    return out;
}

std::string Utf16Substring(std::string_view utf8, std::size_t start, std::size_t length) {
    std::size_t total = Utf16Length(utf8);
    // Written as a subtraction so that a huge length can not wrap around, as start + length could.
    // The first test keeps total - start from going below zero.
    if (start > total || length > total - start)
        throw ArgumentOutOfRangeException("Substring range [" + std::to_string(start) + ", +" +
                                          std::to_string(length) + ") is outside a text of " +
                                          std::to_string(total) + " units");
    std::string out;
    std::size_t end = start + length;
    std::size_t unit = 0;
    for (std::size_t i = 0; i < utf8.size() && unit < end;) {
        std::size_t from = i;
        Decoded d = DecodeAt(utf8, i);
        int units = Units(d.cp);
        // Counts how many units of this character fall in the range. With an emoji at units 1 and
        // 2 of "a", emoji, "b", taking start 0 and length 2 covers one of its two units, so the
        // result is "a" and U+FFFD.
        std::size_t inside = 0;
        for (int k = 0; k < units; ++k)
            if (unit + k >= start && unit + k < end) ++inside;
        if (inside == static_cast<std::size_t>(units))
            AppendChar(out, utf8, from, i, d);
        else if (inside > 0)
            AppendUtf8(out, kReplacement); // half of a pair
        unit += units;
    }
    return out;
}

std::string Utf16Substring(std::string_view utf8, std::size_t start) {
    std::size_t total = Utf16Length(utf8);
    if (start > total)
        throw ArgumentOutOfRangeException("Substring start " + std::to_string(start) +
                                          " is beyond a text of " + std::to_string(total) + " units");
    return Utf16Substring(utf8, start, total - start);
}

// Returns the byte where the character holding unit index starts; for the second half of a pair
// that is the start of the whole character. An index equal to the length gives the size in bytes,
// and anything beyond throws.
std::size_t Utf16ByteOffset(std::string_view utf8, std::size_t index) {
    std::size_t unit = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t from = i;
        int units = Units(DecodeAt(utf8, i).cp);
        if (index < unit + units) return from;
        unit += units;
    }
    if (index == unit) return utf8.size();
    throw ArgumentOutOfRangeException("Index " + std::to_string(index) + " is beyond a text of " +
                                      std::to_string(unit) + " units");
}

std::ptrdiff_t Utf16IndexOf(std::string_view text, std::string_view value, std::size_t startIndex) {
    std::size_t from = Utf16ByteOffset(text, startIndex);
    // The prefix is shorter than startIndex only when Utf16ByteOffset stepped back to the start of
    // a pair. Decoding moves from past it, so no match is reported before startIndex.
    if (Utf16Length(text.substr(0, from)) < startIndex) DecodeAt(text, from); // start inside a pair: skip it
    // The search compares bytes. Well-formed UTF-8 can not match in the middle of another
    // character, so decoding is needed only to turn the byte position back into units.
    auto pos = text.find(value, from);
    if (pos == std::string_view::npos) return -1;
    return static_cast<std::ptrdiff_t>(Utf16Length(text.substr(0, pos)));
}

std::ptrdiff_t Utf16LastIndexOf(std::string_view text, std::string_view value) {
    // An empty value is found at the very end, which gives the length of the text in units.
    auto pos = text.rfind(value);
    if (pos == std::string_view::npos) return -1;
    return static_cast<std::ptrdiff_t>(Utf16Length(text.substr(0, pos)));
}

std::string AsciiDecode(std::span<const std::uint8_t> bytes) {
    // Filled with question marks first, so bytes from 0x80 up keep that mark and the output has
    // one character per input byte.
    std::string out(bytes.size(), '?');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] < 0x80) out[i] = static_cast<char>(bytes[i]);
    return out;
}

std::string AsciiDecode(std::string_view bytes) {
    return AsciiDecode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

char32_t ToUpperChar(char32_t c) {
    return MapCase(c, true);
}
char32_t ToLowerChar(char32_t c) {
    return MapCase(c, false);
}
std::string ToUpper(std::string_view text) {
    return MapText(text, true);
}
std::string ToLower(std::string_view text) {
    return MapText(text, false);
}

// Compares the upper-case forms, so all three sigmas are equal. Two different malformed sequences
// also compare equal, since each reads as U+FFFD.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
        if (ca < 0x80 && cb < 0x80) {
            if (MapCase(ca, true) != MapCase(cb, true)) return false;
            ++i;
            ++j;
            continue;
        }
        if (MapCase(DecodeAt(a, i).cp, true) != MapCase(DecodeAt(b, j).cp, true)) return false;
    }
    // Both texts must be used up, or a prefix would equal the longer text. Byte lengths are not
    // compared up front because equal texts may differ in them: a malformed byte equals a
    // three-byte U+FFFD.
    return i == a.size() && j == b.size();
}

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::string_view TrimStart(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t next = i;
        Decoded d = DecodeAt(text, next);
        // A malformed sequence ends the trimming and stays in the result.
        if (!d.valid || !IsWhiteSpace(d.cp)) break;
        i = next;
    }
    return text.substr(i);
}

std::string_view TrimEnd(std::string_view text) {
    while (std::size_t n = WhiteSpaceAtEnd(text))
        text.remove_suffix(n);
    return text;
}

// The result is a view into the caller's text, so that text must outlive it.
std::string_view Trim(std::string_view text) {
    return TrimEnd(TrimStart(text));
}

std::vector<std::string> Split(std::string_view text, char separator, bool removeEmpty) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        std::size_t at = text.find(separator, from);
        std::string_view piece =
            text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
        if (!removeEmpty || !piece.empty()) parts.emplace_back(piece);
        // The last piece is added before the loop ends, so "a," gives "a" and an empty piece, and
        // empty text gives one empty piece unless removeEmpty is set.
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    return parts;
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    // An empty search text would match at every position without moving at forward, and the loop
    // would never end.
    if (from.empty()) throw ArgumentException("The text to replace can not be empty");
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (true) {
        std::size_t hit = text.find(from, at);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(at, hit - at));
        out.append(to);
        // Continues after the match, in the source text: matches do not overlap and inserted text
        // is not searched again. Replacing "aa" by "b" in "aaa" gives "ba".
        at = hit + from.size();
    }
    out.append(text.substr(at));
    return out;
}

} // namespace engine
