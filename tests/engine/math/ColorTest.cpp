/*
 * Checks colours as floats and as bytes, and the conversions between the two, to HSV and between
 * gamma and linear space. Rounding and clamping are the parts most easily broken: float to byte
 * rounds to nearest with halves going to the even number, while blending bytes cuts the fraction
 * off.
 */
#include <gtest/gtest.h>
#include <limits>

#include "engine/math/Color.h"

using namespace engine;

namespace {

TEST(Color32, FromColorClampsAndRoundsToNearest) {
    // Scaled by 255, an input of 0.5 is 127.5 and goes to the even 128, while 2.5 goes down to 2
    // and 254.5 to 254. The nextafter inputs are the closest floats on the other side of a half,
    // so they catch a rounding rule that is only roughly right. NaN must give 0.
    struct Case {
        float in;
        int out;
    } cases[] = {
        {0.0f, 0},
        {1.0f, 255},
        {-0.5f, 0},
        {1.5f, 255},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {Mathf::Infinity, 255},
        {Mathf::NegativeInfinity, 0},
        // 0.5/255 * 255 is exactly 0.5 in float: the half goes to the even byte.
        {0.5f / 255.0f, 0},
        {std::nextafter(0.5f / 255.0f, 1.0f), 1},
        {1.5f / 255.0f, 2},
        {std::nextafter(1.5f / 255.0f, 0.0f), 1},
        {2.5f / 255.0f, 2},
        {0.5f, 128},
        {std::nextafter(0.5f, 0.0f), 127},
        {254.5f / 255.0f, 254},
        {0.99804f, 255},
        {0.2f, 51},
    };
    for (const Case& c : cases) {
        // The same input goes into red and alpha, to show that alpha is converted by the same
        // rule.
        const Color32 c32 = Color(c.in, 0, 0, c.in);
        EXPECT_EQ(int(c32.r), c.out) << c.in;
        EXPECT_EQ(int(c32.a), c.out) << c.in;
    }
    // Every byte survives the trip to Color and back.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(int(Color32(Color(Color32(0, 0, std::uint8_t(b), 0))).b), b);
}

TEST(Color, ConstantsLerpAndOperators) {
    EXPECT_TRUE(Color::clear == Color(0, 0, 0, 0));
    EXPECT_TRUE(Color::grey == Color::gray);
    // Yellow is not pure red plus green; its green is 235 and its blue 4.
    EXPECT_TRUE(Color32(Color::yellow) == Color32(255, 235, 4, 255));
    EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 0.25f) == Color(0.25f, 0.25f, 0.25f, 1));
    EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 3.0f) == Color::white);
    // With t at -1 the colour channels go from 0 to -1, while alpha stays 1 because both ends have
    // 1.
    EXPECT_TRUE(Color::LerpUnclamped(Color::black, Color::white, -1.0f) == Color(-1, -1, -1, 1));
    EXPECT_TRUE(Color::red * 0.5f + Color::blue * 0.5f == Color(0.5f, 0, 0.5f, 1));
    EXPECT_TRUE(Color(1, 0.5f, 0.25f, 1) * Color(0.5f, 0.5f, 0.5f, 0.5f) == Color(0.5f, 0.25f, 0.125f, 0.5f));
    EXPECT_NEAR(Color(1, 1, 1).grayscale(), 1.0f, 1e-6f);
    EXPECT_NEAR(Color(0, 1, 0).grayscale(), 0.587f, 1e-6f);
    EXPECT_EQ(Color::white.ToString(), "RGBA(1.000, 1.000, 1.000, 1.000)");
    EXPECT_EQ(Color32(1, 2, 3, 4).ToString(), "RGBA(1, 2, 3, 4)");
    // Half of 255 is 127.5 and gives 127 here, where converting a float Color of 0.5 gives 128.
    EXPECT_TRUE(Color32::Lerp({0, 0, 0, 0}, {255, 100, 10, 0}, 0.5f) == Color32(127, 50, 5, 0));
    EXPECT_TRUE(Color32::Lerp({0, 0, 0, 0}, {255, 100, 10, 0}, 9.0f) == Color32(255, 100, 10, 0));
}

TEST(Color, HsvRoundTripAndKnownValues) {
    struct Case {
        Color rgb;
        float h, s, v;
    } cases[] = {
        {Color::red, 0, 1, 1},
        {Color::green, 1.0f / 3, 1, 1},
        {Color::blue, 2.0f / 3, 1, 1},
        {Color(1, 0, 1), 5.0f / 6, 1, 1},
        {Color(0.5f, 0.25f, 0.25f), 0, 0.5f, 0.5f},
        {Color::gray, 0, 0, 0.5f},
        {Color::black, 0, 0, 0},
    };
    // Hue is a fraction of a full turn, so magenta at 300 degrees is 5/6. For (0.5, 0.25, 0.25), v
    // is the largest channel and s is (0.5 - 0.25) / 0.5 = 0.5. Greys and black have no hue of
    // their own and must report 0.
    for (const Case& c : cases) {
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << c.rgb.ToString();
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
        EXPECT_TRUE(Color::HSVToRGB(h, s, v) == c.rgb) << c.rgb.ToString();
    }
    EXPECT_TRUE(Color::HSVToRGB(1.0f, 1, 1) == Color::red); // hue wraps
    // The last argument decides whether a brightness above 1 survives: false clamps 2 to 1, true
    // keeps it.
    EXPECT_TRUE(Color::HSVToRGB(0, 0, 2.0f, false) == Color::white);
    EXPECT_TRUE(Color::HSVToRGB(0, 0, 2.0f, true) == Color(2, 2, 2));
}

TEST(Color, LinearAndGammaAreInverse) {
    const Color c{0.5f, 0.02f, 1.0f, 0.3f};
    const Color lin = c.linear();
    // 0.5 lies on the power part of the sRGB curve, while 0.02 is below the 0.04045 threshold and
    // is simply divided by 12.92. Alpha is left as it is.
    EXPECT_NEAR(lin.r, 0.21404f, 1e-4f);
    EXPECT_NEAR(lin.g, 0.02f / 12.92f, 1e-7f);
    EXPECT_EQ(lin.a, 0.3f);
    EXPECT_TRUE(lin.gamma() == c);
}

} // namespace
