#pragma once
// Invariant number parsing. Leading and trailing white space (tab to carriage return and
// space) and one leading sign are accepted; no thousands separators. Integers are decimal
// digits only and fail when out of range ("-0" is accepted for unsigned types). Floats accept
// a decimal point and an exponent, plus "Infinity", "-Infinity" and "NaN" (any letter case);
// a value too large for the type fails, one too small becomes zero.
// TryParse* never throws; Parse* throw FormatException whose message names the text.
#include <cstdint>
#include <string_view>

namespace engine {

bool TryParseInt32(std::string_view text, std::int32_t& value);
bool TryParseInt64(std::string_view text, std::int64_t& value);
bool TryParseUInt32(std::string_view text, std::uint32_t& value);
bool TryParseUInt64(std::string_view text, std::uint64_t& value);
bool TryParseFloat(std::string_view text, float& value);
bool TryParseDouble(std::string_view text, double& value);

std::int32_t ParseInt32(std::string_view text);
std::int64_t ParseInt64(std::string_view text);
std::uint32_t ParseUInt32(std::string_view text);
std::uint64_t ParseUInt64(std::string_view text);
float ParseFloat(std::string_view text);
double ParseDouble(std::string_view text);

} // namespace engine
