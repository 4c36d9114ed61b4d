/*
 * Covers the array, list and colour helpers and the data carried by inspector attributes. The
 * array and list forms are run on the same input where their contracts meet, and apart where they
 * differ in returning a new sequence or editing in place. Shuffling draws from one random
 * generator reached through static calls, so that test seeds it first and resets it at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/AttributeTags.h"
#include "core/CollectionExtensions.h"
#include "core/ColorExtensions.h"
#include "engine/math/Random.h"

using engine::Color;
using Kalvora::ArrayExtensions;
using Kalvora::ColorExtensions;
using Kalvora::ListExtensions;

namespace {
// Compares the four state words exactly; a single draw in between would be expected to change
// them.
bool SameState(const engine::Random::State& a, const engine::Random::State& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
} // namespace

TEST(Shuffle, EmptyDrawsNothingAndEveryOrderIsEquallyLikely) {
    engine::Random::InitState(11);
    const auto before = engine::Random::state();
    std::vector<int> empty;
    ArrayExtensions::Shuffle(empty);
    ListExtensions::Shuffle(empty);
    EXPECT_TRUE(SameState(before, engine::Random::state()));
    std::vector<int> one = {42};
    ListExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{42});

    // Swapping with any position (not only later ones) favours some orders by a quarter;
    // the drawn-from-the-rest form gives each of the 6 orders 1/6.
    std::map<std::vector<int>, int> seen;
    // Each of the 6 orders is expected 10000 times, with 500 allowed either way. The spread of a
    // fair shuffle is about 91, so 500 leaves ample room. Swapping with any position would give
    // 4/27 or 5/27 of the trials, about 8889 or 11111, and fail.
    const int trials = 60000;
    for (int i = 0; i < trials; ++i) {
        std::vector<int> v = {1, 2, 3};
        // Both forms feed one histogram, 30000 trials each, so a bias in either one shifts the
        // counts.
        if (i % 2)
            ArrayExtensions::Shuffle(std::span<int>(v));
        else
            ListExtensions::Shuffle(v);
        ++seen[v];
    }
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) {
        EXPECT_NEAR(count, trials / 6, trials / 6 * 0.05) << order[0] << order[1] << order[2];
    }
    engine::Random::Reset();
}

TEST(RemoveDuplicate, FirstOccurrenceOrderAndEmptyItems) {
    const std::vector<std::string> items = {"b", "a", "b", "c", "a"};
    EXPECT_EQ(ArrayExtensions::RemoveDuplicate(items), (std::vector<std::string>{"b", "a", "c"}));

    // The list form edits its argument, hence the copy; the array form above returns a new vector.
    auto list = items;
    ListExtensions::RemoveDuplicate(list);
    EXPECT_EQ(list, (std::vector<std::string>{"b", "a", "c"}));

    using Text = std::optional<std::string>;
    // The two forms part ways on empty items: the array form treats them as equal values and keeps
    // the first, while the list form refuses the input before changing it.
    const std::vector<Text> withEmpty = {Text("x"), std::nullopt, Text("x"), std::nullopt};
    EXPECT_EQ(ArrayExtensions::RemoveDuplicate(withEmpty), (std::vector<Text>{Text("x"), std::nullopt}));
    auto emptyList = withEmpty;
    EXPECT_THROW(ListExtensions::RemoveDuplicate(emptyList), engine::ArgumentException);
    EXPECT_EQ(emptyList, withEmpty); // unchanged
}

TEST(Cast, ItemsOfAnotherTypeBecomeEmpty) {
    struct Base {
        virtual ~Base() = default;
    };
    struct Derived : Base {};
    const std::vector<std::shared_ptr<Base>> mixed = {std::make_shared<Derived>(), std::make_shared<Base>(),
                                                      nullptr, std::make_shared<Derived>()};
    // The result keeps length and positions: a wrong type and a null both give null in their own
    // slot. Matching items are the same objects, not copies.
    const auto cast = ArrayExtensions::Cast<Derived>(mixed);
    ASSERT_EQ(cast.size(), 4u);
    EXPECT_EQ(cast[0].get(), mixed[0].get());
    EXPECT_EQ(cast[1], nullptr);
    EXPECT_EQ(cast[2], nullptr);
    EXPECT_EQ(cast[3].get(), mixed[3].get());
}

TEST(ColorExtensions, ClampLerpLuminanceAndAlpha) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Color in;
        Color out;
    };
    // NaN must become 0. If it got through, the comparison would fail, since NaN equals nothing.
    // Infinities end at the nearer limit, 0 or 1.
    const std::vector<Case> clamps = {
        {{std::nanf(""), -2.0f, 0.5f, inf}, {0, 0, 0.5f, 1}},
        {{-inf, 2.0f, 1.0f, 0.0f}, {0, 1, 1, 0}},
    };
    for (const auto& c : clamps) {
        const Color r = ColorExtensions::Clamp(c.in);
        EXPECT_FLOAT_EQ(r.r, c.out.r);
        EXPECT_FLOAT_EQ(r.g, c.out.g);
        EXPECT_FLOAT_EQ(r.b, c.out.b);
        EXPECT_FLOAT_EQ(r.a, c.out.a);
    }

    const Color a{0, 0, 0, 0.25f}, b{1, 0.5f, 0.2f, 0.9f};
    // A factor of 2 is held at 1, so the colour stops at b instead of overshooting. Alpha stays at
    // a's 0.25 whatever the factor.
    const Color beyond = ColorExtensions::LerpRGB(a, b, 2.0f);
    EXPECT_EQ(beyond, Color(1, 0.5f, 0.2f, 0.25f));
    EXPECT_EQ(ColorExtensions::LerpRGB(a, b, 0.5f), Color(0.5f, 0.25f, 0.1f, 0.25f));
    // Alpha 0 does not darken the result, and the three weights add up to 1.
    EXPECT_FLOAT_EQ(ColorExtensions::Luminance({1, 1, 1, 0}), 1.0f);
    EXPECT_FLOAT_EQ(ColorExtensions::Luminance({0, 1, 0, 1}), 0.59f);

    std::vector<Color> colors = {Color::red, Color::blue};
    // The span form writes into the caller's colours and returns a view of the same memory; the
    // single-colour form hands back a changed value.
    auto same = ColorExtensions::SetAlpha(std::span<Color>(colors), 0.5f);
    EXPECT_EQ(same.data(), colors.data());
    EXPECT_FLOAT_EQ(colors[1].a, 0.5f);
    EXPECT_FLOAT_EQ(ColorExtensions::SetAlpha(Color::red, 0.1f).a, 0.1f);
}

TEST(InspectorAttributes, CarryTheirData) {
    const Kalvora::EnumIntAttribute enumInt("Speed", 3);
    EXPECT_EQ(enumInt.Label, "Speed");
    EXPECT_EQ(enumInt.Value, 3);
    const Kalvora::EnumLabelAttribute plain;
    EXPECT_TRUE(plain.Label.empty());
    EXPECT_TRUE(plain.EnumOrder.empty());
    const Kalvora::EnumLabelAttribute ordered("Mode", {2, 0, 1});
    EXPECT_EQ(ordered.EnumOrder, (std::vector<int>{2, 0, 1}));
}
