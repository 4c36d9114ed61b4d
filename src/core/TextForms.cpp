/*
 * Converts text to engine values and back. Labelled forms (rectangle, box) run through a regular
 * expression whose groups are then read as floats, and vectors through a split on commas; in both,
 * TryParse does the work and Parse turns its false into an exception. Quaternions and animation
 * curves have paths of their own: the first raises on bad input, the second returns an empty
 * optional. The literal escaper stands apart and works byte by byte.
 */
#include "core/TextForms.h"

#include <cstdint>
#include <regex>
#include <vector>

#include "engine/support/Errors.h"
#include "engine/text/Format.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/Parse.h"
#include "engine/text/Utf.h"

namespace Kalvora {

namespace {

// Matches the whole text; on success every group parsed as a float into out (group order).
template <std::size_t N> bool MatchFloats(const std::regex& pattern, std::string_view text, float (&out)[N]) {
    std::match_results<std::string_view::const_iterator> m;
    // Entry 0 of the result is the whole match, so N groups give N + 1 entries. The check ties the
    // pattern's group count to the size of the caller's array.
    if (!std::regex_match(text.begin(), text.end(), m, pattern) || m.size() != N + 1) return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (!m[i + 1].matched) return false;
        // The group is viewed inside text rather than copied, by its offset from the start of the
        // match, which equals its offset in text because the whole text matched.
        const std::string_view group = text.substr(static_cast<std::size_t>(m.position(i + 1)),
                                                   static_cast<std::size_t>(m.length(i + 1)));
        if (!engine::TryParseFloat(group, out[i])) return false;
    }
    return true;
}

// "(a, b, ...)" with exactly N numbers.
template <std::size_t N> bool ParseTuple(std::string_view text, float (&out)[N]) {
    // The length test comes first: front() needs a character, and a lone "(" would make size() - 2
    // wrap around.
    if (text.size() <= 1 || text.front() != '(' || text.back() != ')') return false;
    // "(1, 2)" is split into "1" and " 2"; the space after the comma stays in the part and is
    // accepted by the number reader.
    const auto parts = engine::Split(text.substr(1, text.size() - 2), ',');
    if (parts.size() != N) return false;
    // A failure here can leave out partly filled, so callers must not use it after false; the
    // vector forms return a zero value instead.
    for (std::size_t i = 0; i < N; ++i)
        if (!engine::TryParseFloat(parts[i], out[i])) return false;
    return true;
}

[[noreturn]] void RaiseFormat(std::string_view text, std::string_view type) {
    throw engine::FormatException(engine::Format("The string {0} can not convert to {1}.", text, type));
}

} // namespace

bool RectExtensions::TryParse(std::string_view text, engine::Rect& rect) {
    // Built once, on the first call, since compiling a regular expression is costly. The groups
    // accept any text, so it is the float parsing that rejects bad numbers: a surplus ", y:2" ends
    // up inside a group and fails there.
    static const std::regex pattern(R"(^\(x:(.*), y:(.*), width:(.*), height:(.*)\)$)");
    float v[4];
    if (!MatchFloats(pattern, text, v)) {
        rect = engine::Rect();
        return false;
    }
    rect = engine::Rect(v[0], v[1], v[2], v[3]);
    return true;
}

engine::Rect RectExtensions::Parse(std::string_view text) {
    engine::Rect rect;
    // TryParse has already reset rect when it fails, but the exception means that no caller of
    // Parse sees that value.
    if (!TryParse(text, rect)) RaiseFormat(text, "Rect");
    return rect;
}

bool BoundsExtensions::TryParse(std::string_view text, engine::Bounds& bounds) {
    static const std::regex pattern(R"(^Center: \((.*), (.*), (.*)\), Extents: \((.*), (.*), (.*)\)$)");
    float v[6];
    if (!MatchFloats(pattern, text, v)) {
        bounds = engine::Bounds();
        return false;
    }
    bounds = engine::Bounds();
    // Groups are numbered from left to right, so the first three are the center and the last three
    // the extents. The second triple is stored as extents, not as a full size.
    bounds.center = {v[0], v[1], v[2]};
    bounds.extents = {v[3], v[4], v[5]};
    return true;
}

engine::Bounds BoundsExtensions::Parse(std::string_view text) {
    engine::Bounds bounds;
    if (!TryParse(text, bounds)) RaiseFormat(text, "Bounds");
    return bounds;
}

bool Vector2Extensions::TryParse(std::string_view text, engine::Vector2& v) {
    float c[2];
    // The array's size sets how many numbers are required, so "(1, 2, 3)" fails here instead of
    // losing its third number.
    if (!ParseTuple(text, c)) {
        v = engine::Vector2();
        return false;
    }
    v = {c[0], c[1]};
    return true;
}

engine::Vector2 Vector2Extensions::Parse(std::string_view text) {
    engine::Vector2 v;
    if (!TryParse(text, v)) RaiseFormat(text, "Vector2");
    return v;
}

bool Vector3Extensions::TryParse(std::string_view text, engine::Vector3& v) {
    float c[3];
    if (!ParseTuple(text, c)) {
        v = engine::Vector3();
        return false;
    }
    v = {c[0], c[1], c[2]};
    return true;
}

engine::Vector3 Vector3Extensions::Parse(std::string_view text) {
    engine::Vector3 v;
    if (!TryParse(text, v)) RaiseFormat(text, "Vector3");
    return v;
}

bool Vector4Extensions::TryParse(std::string_view text, engine::Vector4& v) {
    float c[4];
    if (!ParseTuple(text, c)) {
        v = engine::Vector4();
        return false;
    }
    v = {c[0], c[1], c[2], c[3]};
    return true;
}

engine::Vector4 Vector4Extensions::Parse(std::string_view text) {
    engine::Vector4 v;
    if (!TryParse(text, v)) RaiseFormat(text, "Vector4");
    return v;
}

engine::Quaternion QuaternionExtensions::Parse(std::string_view text) {
    // Text under two characters gives an empty list, because size() - 2 would wrap around; it then
    // raises the same exception as too few parts.
    const auto parts =
        text.size() >= 2 ? engine::Split(text.substr(1, text.size() - 2), ',') : std::vector<std::string>();
    if (parts.size() < 4)
        throw engine::IndexOutOfRangeException(
            engine::Format("The string {0} has fewer than four parts for a Quaternion.", text));
    // Braces evaluate from left to right, so the first bad number is the one that raises. Parts
    // after the fourth are not looked at.
    return {engine::ParseFloat(parts[0]), engine::ParseFloat(parts[1]), engine::ParseFloat(parts[2]),
            engine::ParseFloat(parts[3])};
}

std::string AnimationCurveExtensions::ToData(const engine::AnimationCurve& curve) {
    std::string out;
    // Round-trip form, so that reading back gives the same floats.
    const auto addFloat = [&](float f) {
        out += ',';
        engine::AppendNumber(out, f, "R");
    };
    engine::AppendNumber(out, static_cast<int>(curve.preWrapMode));
    out += ',';
    engine::AppendNumber(out, static_cast<int>(curve.postWrapMode));
    out += ',';
    // The count must equal the number of keys written below, as the reader checks it against the
    // number of fields.
    engine::AppendNumber(out, curve.length());
    for (const auto& key : curve.keys()) {
        addFloat(key.time);
        addFloat(key.value);
        addFloat(key.inTangent);
        addFloat(key.outTangent);
        out += ',';
        engine::AppendNumber(out, key.tangentMode);
    }
    return out;
}

std::optional<engine::AnimationCurve> AnimationCurveExtensions::TryParseFromData(std::string_view text) {
    const auto fields = engine::Split(text, ',');
    if (fields.size() < 3) return std::nullopt;
    std::int32_t pre = 0, post = 0, count = 0;
    if (!engine::TryParseInt32(fields[0], pre) || !engine::TryParseInt32(fields[1], post) ||
        !engine::TryParseInt32(fields[2], count))
        return std::nullopt;
    // Two keys need exactly 3 + 5 * 2 = 13 fields. The product is taken in 64 bits because a large
    // count would overflow 32. Passing this test before the vector is created also ties its size
    // to the real length of the text.
    if (count < 0 || static_cast<std::int64_t>(fields.size()) != 3 + 5 * static_cast<std::int64_t>(count))
        return std::nullopt;
    std::vector<engine::Keyframe> keys(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Skips the three leading fields and five per earlier key: key 1 starts at field 8.
        const std::size_t f = 3 + 5 * i;
        auto& k = keys[i];
        if (!engine::TryParseFloat(fields[f], k.time) || !engine::TryParseFloat(fields[f + 1], k.value) ||
            !engine::TryParseFloat(fields[f + 2], k.inTangent) ||
            !engine::TryParseFloat(fields[f + 3], k.outTangent) ||
            !engine::TryParseInt32(fields[f + 4], k.tangentMode))
            return std::nullopt;
    }
    // The curve is built only after every field has been read, so a bad field cannot leave a
    // half-filled one. The wrap modes are set afterwards because the constructor is given just the
    // keys.
    engine::AnimationCurve curve(std::move(keys));
    curve.preWrapMode = static_cast<engine::WrapMode>(pre);
    curve.postWrapMode = static_cast<engine::WrapMode>(post);
    return curve;
}

std::string StringExtensions::ToLiteral(std::string_view input) {
    std::string out;
    out.reserve(input.size() + 2);
    for (const char c : input) {
        // Zero means that c is copied as it is. A NUL byte sets the character '0', not the value
        // zero, so it still counts as escaped.
        char escaped = 0;
        switch (c) {
        case '\0':
            escaped = '0';
            break;
        case '\a':
            escaped = 'a';
            break;
        case '\b':
            escaped = 'b';
            break;
        case '\t':
            escaped = 't';
            break;
        case '\n':
            escaped = 'n';
            break;
        case '\v':
            escaped = 'v';
            break;
        case '\f':
            escaped = 'f';
            break;
        case '\r':
            escaped = 'r';
            break;
        case '"':
            escaped = '"';
            break;
        case '\\':
            escaped = '\\';
            break;
        case '\'':
            escaped = '\'';
            break;
        // Everything else passes through unchanged, including the bytes of multi-byte UTF-8
        // characters and control characters without a case above.
        default:
            break;
        }
        if (escaped) {
            out += '\\';
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace Kalvora
