/*
 * Checks the conversions between engine values and their text forms: rectangles, bounds, vectors,
 * quaternions, animation curves and escaped strings. The tests feed tables of good and malformed
 * text to the parsers, then write values out and read them back. TryParse reports bad text through
 * its result, whereas Parse throws. Output values are filled with odd numbers beforehand, so a
 * parser that left them untouched on failure would be noticed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/TextForms.h"
#include "engine/support/Errors.h"

using namespace Kalvora;
using engine::Bounds;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

TEST(TextForms, RectAcceptAndReject) {
    struct Case {
        const char* text;
        bool ok;
        Rect rect;
    };
    // Spaces around a number and exponent notation are accepted, so 1e2 reads as 100. A missing
    // field, a missing bracket or a space after the closing bracket rejects the whole text.
    const std::vector<Case> cases = {
        {"(x:1.00, y:2.00, width:3.00, height:4.00)", true, {1, 2, 3, 4}},
        {"(x: -1.5 , y:0, width:1e2, height:4)", true, {-1.5f, 0, 100, 4}},
        {"(x:1, y:2, width:3)", false, {}},
        {"(x:1, y:2, width:3, height:4) ", false, {}},
        {"(x:a, y:2, width:3, height:4)", false, {}},
        {"(x:, y:2, width:3, height:4)", false, {}},
        {"x:1, y:2, width:3, height:4", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        // On failure the nines must be replaced by an all-zero rectangle, which the rejected rows
        // expect.
        Rect r(9, 9, 9, 9);
        EXPECT_EQ(RectExtensions::TryParse(c.text, r), c.ok) << c.text;
        EXPECT_EQ(r, c.rect) << c.text;
    }
    // The engine's own text form reads back.
    const Rect original(1.25f, -2.5f, 30, 0.75f);
    EXPECT_EQ(RectExtensions::Parse(original.ToString()), original);
    try {
        RectExtensions::Parse("(x:1)");
        FAIL();
    } catch (const engine::FormatException& e) {
        EXPECT_EQ(e.Message(), "The string (x:1) can not convert to Rect.");
    }
}

TEST(TextForms, BoundsAcceptAndReject) {
    Bounds b;
    ASSERT_TRUE(BoundsExtensions::TryParse("Center: (0.0, 1.0, 0.0), Extents: (0.5, 0.5, 0.5)", b));
    EXPECT_EQ(b.center, Vector3(0, 1, 0));
    EXPECT_EQ(b.extents, Vector3(0.5f, 0.5f, 0.5f));

    // The bad texts have a missing component, a part that is no number, lower-case labels and no
    // extents at all. Labels are therefore case-sensitive.
    for (const char* bad :
         {"Center: (0, 1), Extents: (0.5, 0.5, 0.5)", "Center: (0, 1, 0), Extents: (x, 0.5, 0.5)",
          "center: (0, 1, 0), extents: (0.5, 0.5, 0.5)", "Center: (0, 1, 0)"}) {
        b.center = {7, 7, 7};
        EXPECT_FALSE(BoundsExtensions::TryParse(bad, b)) << bad;
        EXPECT_EQ(b.center, Vector3::zero) << bad;
    }
    Bounds original;
    original.center = {1.5f, -2, 3};
    original.extents = {0.5f, 4, 2};
    const Bounds back = BoundsExtensions::Parse(original.ToString());
    EXPECT_EQ(back, original);
    EXPECT_THROW(BoundsExtensions::Parse("Center"), engine::FormatException);
}

TEST(TextForms, VectorAcceptAndReject) {
    struct Case {
        const char* text;
        bool as2, as3, as4;
    };
    // Every text goes through all three parsers, and the number of parts decides which one accepts
    // it: three parts satisfy just the Vector3 form. Brackets are required, spaces around the
    // parts are not significant.
    const std::vector<Case> cases = {
        {"(1.0, 2.0)", true, false, false},
        {"(1, 2, 3)", false, true, false},
        {"( 1 ,2,3 , 4)", false, false, true},
        {"1.0, 2.0", false, false, false},
        {"(1.0, 2.0", false, false, false},
        {"()", false, false, false},
        {"(", false, false, false},
        {"(1.0, b)", false, false, false}, // a non-number part gives false, not an error
        {"(1,,3)", false, false, false},
    };
    for (const auto& c : cases) {
        Vector2 v2(5, 5);
        Vector3 v3(5, 5, 5);
        Vector4 v4(5, 5, 5, 5);
        EXPECT_EQ(Vector2Extensions::TryParse(c.text, v2), c.as2) << c.text;
        EXPECT_EQ(Vector3Extensions::TryParse(c.text, v3), c.as3) << c.text;
        EXPECT_EQ(Vector4Extensions::TryParse(c.text, v4), c.as4) << c.text;
        if (!c.as2) {
            EXPECT_EQ(v2, Vector2::zero) << c.text;
        }
        if (!c.as3) {
            EXPECT_EQ(v3, Vector3::zero) << c.text;
        }
    }
    EXPECT_EQ(Vector2Extensions::Parse("(1.0, 2.0)"), Vector2(1, 2));
    EXPECT_EQ(Vector3Extensions::Parse(Vector3(1.5f, 2, -3).ToString()), Vector3(1.5f, 2, -3));
    const Vector4 v4 = Vector4Extensions::Parse("(1, 2, 3, 4)");
    EXPECT_EQ(v4.w, 4.0f);
    EXPECT_THROW(Vector3Extensions::Parse("(1.0, 2.0)"), engine::FormatException);
}

// The quaternion parser is looser than the others: square brackets are accepted as well as round
// ones and a fifth part is ignored. Fewer than four parts, including empty text, fails as an index
// error, while a part that is no number fails as a format error.
TEST(TextForms, QuaternionParse) {
    const engine::Quaternion q = QuaternionExtensions::Parse("[0.1, 0.2, 0.3, 0.9, 7]");
    EXPECT_FLOAT_EQ(q.x, 0.1f);
    EXPECT_FLOAT_EQ(q.w, 0.9f);
    EXPECT_FLOAT_EQ(QuaternionExtensions::Parse(engine::Quaternion::identity.ToString()).w, 1.0f);
    EXPECT_THROW(QuaternionExtensions::Parse("(1, 2, 3)"), engine::IndexOutOfRangeException);
    EXPECT_THROW(QuaternionExtensions::Parse(""), engine::IndexOutOfRangeException);
    EXPECT_THROW(QuaternionExtensions::Parse("(1, 2, x, 4)"), engine::FormatException);
}

TEST(TextForms, AnimationCurveDataRoundTrip) {
    engine::AnimationCurve curve({engine::Keyframe(0, 0), engine::Keyframe(1, 1)});
    // The first three numbers are the wrap mode before, the wrap mode after and the key count.
    // Five numbers per key follow, starting with time and value and ending with the tangent mode,
    // so two keys give 3 + 2 * 5 = 13 numbers.
    EXPECT_EQ(AnimationCurveExtensions::ToData(curve), "0,0,2,0,0,0,0,0,1,1,0,0,0");

    // One third has no finite decimal form and infinity is no ordinary number; both must survive
    // the text unchanged, so the writer cannot round to a few digits.
    engine::Keyframe odd(0.1f, 1.0f / 3.0f, -2.5f, std::numeric_limits<float>::infinity());
    odd.tangentMode = 5;
    engine::AnimationCurve rich({odd, engine::Keyframe(2.75f, -1e-7f, 0.5f, 0.25f)});
    rich.preWrapMode = engine::WrapMode::Loop;
    rich.postWrapMode = engine::WrapMode::PingPong;
    const auto back = AnimationCurveExtensions::TryParseFromData(AnimationCurveExtensions::ToData(rich));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->preWrapMode, engine::WrapMode::Loop);
    EXPECT_EQ(back->postWrapMode, engine::WrapMode::PingPong);
    ASSERT_EQ(back->length(), 2);
    EXPECT_EQ((*back)[0].value, odd.value); // exact
    EXPECT_EQ((*back)[0].outTangent, odd.outTangent);
    EXPECT_EQ((*back)[0].tangentMode, 5);
    EXPECT_EQ((*back)[1].value, -1e-7f);

    // A count of zero is valid and gives a curve without keys that still carries its wrap modes.
    const auto empty = AnimationCurveExtensions::TryParseFromData("2,4,0");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->length(), 0);
    EXPECT_EQ(empty->postWrapMode, engine::WrapMode::PingPong);

    // The key count must match the parts that follow: a count of 1 needs eight parts in total, and
    // the first text has seven. A negative count, a fractional tangent mode and an empty trailing
    // part are refused too.
    for (const char* bad : {"0,0,1,0,0,0,0", "0,0", "", "a,0,0", "0,0,x", "0,0,-1", "0,0,1,0,0,0,0,1.5",
                            "0,0,1,0,zero,0,0,0", "0,0,0,"}) {
        EXPECT_FALSE(AnimationCurveExtensions::TryParseFromData(bad).has_value()) << bad;
    }
}

TEST(TextForms, ToLiteralEscapes) {
    struct Case {
        std::string in;
        std::string out;
    };
    // The explicit length of 7 is needed because the text starts with a zero byte, which would
    // otherwise end it at once. Both kinds of quote and the backslash are escaped; control
    // characters without a short escape and non-ASCII text pass through as they are, and no
    // surrounding quotes are added.
    const std::vector<Case> cases = {
        {"a\tb\"c", "a\\tb\\\"c"},
        {std::string("\0\a\b\n\v\f\r", 7), "\\0\\a\\b\\n\\v\\f\\r"},
        {"back\\slash 'q'", "back\\\\slash \\'q\\'"},
        {"\x01\x06 é", "\x01\x06 é"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringExtensions::ToLiteral(c.in), c.out) << c.out;
}
