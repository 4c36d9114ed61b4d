#pragma once
// Text helpers. Our text is UTF-8 in std::string; where the platform counts in 16-bit text
// units (lengths, indices, substrings) these helpers count the same way: a character outside
// the basic plane counts 2. Invalid UTF-8 reads as U+FFFD, one per maximal invalid sequence.
// Comparisons are ordinal.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/NString.h"

namespace engine {

// The character at byte i (U+FFFD for an invalid sequence, which is passed over by its maximal
// prefix); i moves past it. i must be below the size.
char32_t NextCodePoint(std::string_view utf8, std::size_t& i);

// Number of 16-bit units of the text.
std::size_t Utf16Length(std::string_view utf8);
std::u16string Utf8ToUtf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// length units from unit start. Throws ArgumentOutOfRangeException when the range is not
// inside the text. Half of a surrogate pair cut by the range becomes U+FFFD.
std::string Utf16Substring(std::string_view utf8, std::size_t start, std::size_t length);
std::string Utf16Substring(std::string_view utf8, std::size_t start);
// Byte offset where unit index starts; an index between the two units of a pair gives the
// offset of that character; index == Utf16Length gives the size. Beyond: ArgumentOutOfRangeException.
std::size_t Utf16ByteOffset(std::string_view utf8, std::size_t index);
// Unit index of the first / last occurrence of value (ordinal), or -1. An empty value is found
// at startIndex / at the end. IndexOf throws ArgumentOutOfRangeException for a start beyond the text.
std::ptrdiff_t Utf16IndexOf(std::string_view text, std::string_view value, std::size_t startIndex = 0);
std::ptrdiff_t Utf16LastIndexOf(std::string_view text, std::string_view value);

// Bytes as ASCII text: bytes above 127 become '?'.
std::string AsciiDecode(std::span<const std::uint8_t> bytes);
std::string AsciiDecode(std::string_view bytes);

// Invariant case mapping, one character to one: ASCII, Latin-1, Latin Extended-A, Latin
// Extended Additional (Vietnamese), Greek, Cyrillic and full-width Latin letters. Other
// characters, and the Turkish dotted/dotless i, stay as they are. Not locale dependent.
char32_t ToUpperChar(char32_t c);
char32_t ToLowerChar(char32_t c);
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
// Ordinal comparison after upper-casing each character (the platform's ordinal ignore-case).
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// White space as the platform defines it: U+0009-U+000D, U+0020, U+0085, U+00A0, U+1680,
// U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
bool IsWhiteSpace(char32_t c);
// The returned view points into text.
std::string_view Trim(std::string_view text);
std::string_view TrimStart(std::string_view text);
std::string_view TrimEnd(std::string_view text);

inline bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}
inline bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.ends_with(suffix);
}

// Splits at every separator; empty pieces are kept unless removeEmpty.
std::vector<std::string> Split(std::string_view text, char separator, bool removeEmpty = false);
// Replaces every occurrence of from, left to right; an empty from throws ArgumentException.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

// Appends c as UTF-8 (invalid code points as U+FFFD).
void AppendUtf8(std::string& out, char32_t c);

} // namespace engine
