/*
 * Checks that the random generator gives a reproducible sequence and that derived draws stay in
 * their bounds. The generator is static state shared by the whole process, so each test seeds it
 * before drawing and the fixture restores it afterwards.
 */
#include <climits>
#include <gtest/gtest.h>
#include <set>

#include "engine/math/Random.h"

using namespace engine;

namespace {

class RandomTest : public ::testing::Test {
  protected:
    // Runs even after a failed assertion, so no seed leaks into the next test.
    void TearDown() override { Random::Reset(); }
};

TEST_F(RandomTest, DrawsFollowTheDocumentedGenerator) {
    // Reference values from an independent implementation of the documented recurrence.
    Random::InitState(42);
    for (std::uint32_t expected : {4076870683u, 2922739962u, 1700172395u, 2620808347u})
        EXPECT_EQ(Random::NextUInt(), expected);
    Random::InitState(-7);
    EXPECT_EQ(Random::NextUInt(), 2253860592u);
    // Resetting returns to a fixed default state, not to the last seed.
    Random::Reset();
    EXPECT_EQ(Random::NextUInt(), 1900725526u);
}

TEST_F(RandomTest, SameSeedOrStateRepeatsTheSequence) {
    Random::InitState(1234);
    // The state is saved before the first draw; saved later, the replay would start in
    // mid-sequence.
    const Random::State saved = Random::state();
    float first[20];
    for (float& f : first)
        f = Random::Range(-3.0f, 3.0f);
    Random::SetState(saved);
    for (float f : first)
        EXPECT_EQ(Random::Range(-3.0f, 3.0f), f);
    Random::InitState(1234);
    EXPECT_EQ(Random::Range(-3.0f, 3.0f), first[0]);

    Random::SetState({}); // an all-zero state would stick at zero
    EXPECT_NE(Random::NextUInt(), 0u);
}

TEST_F(RandomTest, RangesStayInBounds) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // The integer upper bound is excluded, whereas the float one may be drawn.
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
        const float f = Random::Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
        const float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
        ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
    }
    // All of -2 to 2 must turn up, so the bounds are tight.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(Random::Range(5, 3), 5);
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
    for (int i = 0; i < 100; ++i) {
        // The span is 2^32 - 1, too wide for a signed int.
        const int wide = Random::Range(INT_MIN, INT_MAX); // no overflow in the span
        ASSERT_LT(wide, INT_MAX);
        const float reversed = Random::Range(3.0f, 1.0f);
        ASSERT_GE(reversed, 1.0f);
        ASSERT_LE(reversed, 3.0f);
    }
}

} // namespace
