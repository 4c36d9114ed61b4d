#pragma once
// Engine values read back from their text forms (rectangle, box, vectors, rotation), the
// framework's own text form of animation curves, and escaping a string as a source literal.
// Numbers are read invariantly: white space around them allowed, '.' as the decimal point.
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace Kalvora {

// "(x:X, y:Y, width:W, height:H)"
class RectExtensions {
  public:
    // False (and rect zeroed) for text of another shape or a part that is not a number.
    static bool TryParse(std::string_view text, engine::Rect& rect);
    // FormatException "The string {0} can not convert to Rect." when TryParse fails.
    static engine::Rect Parse(std::string_view text);
};

// "Center: (x, y, z), Extents: (x, y, z)"
class BoundsExtensions {
  public:
    static bool TryParse(std::string_view text, engine::Bounds& bounds);
    static engine::Bounds Parse(std::string_view text);
};

// "(x, y)", "(x, y, z)", "(x, y, z, w)": exactly that many numbers in parentheses. TryParse
// gives false (and zero) for any other text, a part that is not a number included.
class Vector2Extensions {
  public:
    static bool TryParse(std::string_view text, engine::Vector2& v);
    static engine::Vector2 Parse(std::string_view text);
};
class Vector3Extensions {
  public:
    static bool TryParse(std::string_view text, engine::Vector3& v);
    static engine::Vector3 Parse(std::string_view text);
};
class Vector4Extensions {
  public:
    static bool TryParse(std::string_view text, engine::Vector4& v);
    static engine::Vector4 Parse(std::string_view text);
};

class QuaternionExtensions {
  public:
    // Drops the first and last character unchecked, then reads the first four of the comma
    // separated numbers. Fewer than four: IndexOutOfRangeException; a non-number:
    // FormatException.
    static engine::Quaternion Parse(std::string_view text);
};

// "pre,post,count" then ",time,value,inTangent,outTangent,tangentMode" per key.
class AnimationCurveExtensions {
  public:
    static std::string ToData(const engine::AnimationCurve& curve);
    // Empty for malformed text; never raises.
    static std::optional<engine::AnimationCurve> TryParseFromData(std::string_view text);
};

class StringExtensions {
  public:
    // Escapes \0 \a \b \t \n \v \f \r, the double and single quote and the backslash; adds
    // no surrounding quotes.
    static std::string ToLiteral(std::string_view input);
};

} // namespace Kalvora
