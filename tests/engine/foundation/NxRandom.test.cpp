/*
 * Checks NxRandom, a seeded generator whose state internalSeed follows the minimal standard
 * sequence: multiply by 48271, modulo 2147483647. Each draw takes one step; int_ and float_ scale
 * the fraction state / 2147483647 into a range, draw again on excluded values, and take no step
 * when both bounds are equal. color and shuffle consume steps of the same sequence, so the tests
 * fix both their results and their step counts, which stepsTaken measures by replaying a second
 * generator from the same seed.
 */
#include "engine/foundation/NxRandom.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "engine/foundation/NxError.hpp"

using nova::NxColor;
using nova::NxError;
using nova::NxRandom;

namespace {

// How many generator steps `draw` made, measured by stepping a second generator from the same
// seed until the states agree.
int stepsTaken(const std::function<void(NxRandom&)>& draw, int32_t seed = 1) {
    NxRandom random(seed);
    draw(random);
    NxRandom replay(seed);
    // Gives up after 1000 steps with -1; a draw that took no step returns 0 at once.
    for (int steps = 0; steps < 1000; ++steps) {
        if (replay.internalSeed == random.internalSeed) return steps;
        replay.int_();
    }
    return -1;
}

}  // namespace

TEST(NxRandom, SeedOneGivesTheMinimalStandardSequence) {
    NxRandom random(1);
    EXPECT_EQ(random.int_(), 48271);
    EXPECT_EQ(random.int_(), 182605794);  // 48271 * 48271 mod 2147483647
    EXPECT_EQ(random.int_(), 1291394886);
    EXPECT_EQ(random.initialSeed, 1);
    // internalSeed is a double holding the last value returned.
    EXPECT_EQ(random.internalSeed, 1291394886.0);
}

TEST(NxRandom, SeedsAreClampedIntoTheGeneratorsRange) {
    struct Case {
        int32_t seed;
        int32_t initial;
    };
    // Seeds at or below zero become 1, and the modulus itself becomes 2147483646; a state of 0
    // would stay 0 under multiplication.
    const Case cases[] = {
        {0, 1},
        {-5, 1},
        {std::numeric_limits<int32_t>::min(), 1},
        {1, 1},
        {2147483646, 2147483646},
        {2147483647, 2147483646},
        {12345, 12345},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        NxRandom random(c.seed);
        EXPECT_EQ(random.initialSeed, c.initial);
        EXPECT_EQ(random.internalSeed, static_cast<double>(c.initial));
    }
}

TEST(NxRandom, UnseededGeneratorStartsInsideTheRange) {
    for (int i = 0; i < 20; ++i) {
        NxRandom random;
        EXPECT_GE(random.initialSeed, 1);
        EXPECT_LE(random.initialSeed, 2147483646);
        EXPECT_EQ(random.internalSeed, static_cast<double>(random.initialSeed));
    }
}

TEST(NxRandom, TheLargestSeedStaysInRangeAfterAStep) {
    NxRandom random(2147483646);
    const int32_t value = random.int_();
    EXPECT_GE(value, 1);
    EXPECT_LE(value, 2147483646);
    EXPECT_EQ(value, 2147483647 - 48271);  // -1 * 48271 mod m
}

TEST(NxRandom, IntInARangeFloorsTheScaledFraction) {
    struct Case {
        int32_t min, max;
        std::vector<int32_t> values;
    };
    // Each value is min plus floor(fraction × count), count = max − min + 1: the third draw,
    // 1291394886 / 2147483647 ≈ 0.601, gives 1 + 6 = 7 in 1..10 and −5 + 6 = 1 in −5..5. Reversed
    // bounds give the same values.
    const Case cases[] = {
        {1, 10, {1, 1, 7, 9, 10, 2, 6, 4}},
        {10, 1, {1, 1, 7, 9, 10, 2, 6, 4}},  // bounds in either order
        {-5, 5, {-5, -5, 1, 4, 5, -3, 0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        NxRandom random(1);
        std::vector<int32_t> drawn;
        for (std::size_t i = 0; i < c.values.size(); ++i) drawn.push_back(random.int_(c.min, c.max));
        EXPECT_EQ(drawn, c.values);
    }
}

TEST(NxRandom, EqualBoundsReturnTheBoundWithoutAStep) {
    NxRandom random(77);
    EXPECT_EQ(random.int_(5, 5), 5);
    // Even with an exclusion list, equal bounds return at once, so internalSeed stays at 77.
    EXPECT_EQ(random.int_(5, 5, {5}), 5);
    EXPECT_EQ(random.float_(2.5, 2.5), 2.5);
    EXPECT_EQ(random.float_(2.5, 2.5, {2.5}), 2.5);
    EXPECT_EQ(random.internalSeed, 77.0);
}

TEST(NxRandom, ExcludedValuesAreDrawnAgainOneStepPerDraw) {
    NxRandom random(1);
    // From seed 1 the draws give 1, 1 and 2 before 3, so one call takes four steps; three calls in
    // a row take 10, each draw costing one step.
    EXPECT_EQ(random.int_(1, 3, {1, 2}), 3);
    EXPECT_EQ(stepsTaken([](NxRandom& r) { (void)r.int_(1, 3, {1, 2}); }), 4);
    EXPECT_EQ(stepsTaken([](NxRandom& r) {
                  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.int_(1, 3, {1, 2}), 3);
              }),
              10);
}

TEST(NxRandom, AnEmptyExclusionListIsAnOrdinaryRangeEvenAtTheDefaults) {
    // With an exclusion list the default bounds span 2^31 values, one more than a 32-bit int.
    NxRandom plain(1);
    NxRandom excluding(1);
    // 0.0000225 × 100 floors to 0 on both paths.
    EXPECT_EQ(excluding.int_(0, 99, {}), 0);
    EXPECT_EQ(plain.int_(0, 99), 0);
    // The second draw scales 182605794 / 2147483647 by 2147483648, about 182605794.085, which
    // floors to the raw state.
    EXPECT_EQ(excluding.int_(0, 2147483647, {}), 182605794);
}

TEST(NxRandom, WholeRangeIntsNeitherOverflowNorLeaveTheRange) {
    // Here the count is 2^32, beyond int32, and every draw from the top seed must stay within the
    // limits.
    NxRandom random(2147483646);
    const int32_t lowest = std::numeric_limits<int32_t>::min();
    const int32_t highest = std::numeric_limits<int32_t>::max();
    for (int i = 0; i < 100; ++i) {
        const int32_t value = random.int_(lowest, highest);
        EXPECT_GE(value, lowest);
        EXPECT_LE(value, highest);
    }
}

TEST(NxRandom, ExcludingEveryValueIsRefusedWithoutDrawing) {
    NxRandom random(1);
    // Refusal comes before any draw: covering all of 1..3, with duplicates or values outside the
    // range, throws and leaves the state at 1. Values outside the range do not count, so the last
    // call still draws 3.
    EXPECT_THROW((void)random.int_(1, 3, {3, 1, 2}), NxError);
    EXPECT_THROW((void)random.int_(3, 1, {1, 2, 3, 4, 2}), NxError);
    EXPECT_EQ(random.internalSeed, 1.0);
    EXPECT_EQ(random.int_(1, 3, {0, 1, 2, 4}), 3);
}

TEST(NxRandom, FloatsFromSeedOne) {
    NxRandom unit(1);
    // float_ without bounds is the fraction itself.
    EXPECT_EQ(unit.float_(), 48271.0 / 2147483647.0);
    EXPECT_EQ(unit.float_(), 182605794.0 / 2147483647.0);

    NxRandom ranged(1);
    NxRandom reversed(1);
    // With 2..4 each value is 2 + 2 × fraction; the first is 2 + 2 × 0.0000225 ≈ 2.000045.
    const double expected[] = {2.00004495587202, 2.1700648982869764, 3.2027052106348357};
    for (double value : expected) {
        EXPECT_DOUBLE_EQ(ranged.float_(2, 4), value);
        EXPECT_DOUBLE_EQ(reversed.float_(4, 2), value);
    }
}

TEST(NxRandom, FloatExclusionsDrawAgain) {
    const double first = 48271.0 / 2147483647.0 * 10;
    NxRandom random(1);
    const double value = random.float_(0, 10, {first});
    EXPECT_DOUBLE_EQ(value, 182605794.0 / 2147483647.0 * 10);
    // The first draw equals the excluded value exactly, so a second draw is made and two steps are
    // taken.
    EXPECT_EQ(stepsTaken([&](NxRandom& r) { (void)r.float_(0, 10, {first}); }), 2);
}

TEST(NxRandom, ColorDrawsRedGreenBlueAlphaInThatOrder) {
    struct Case {
        const char* name;
        std::optional<NxColor> min, max;
        std::optional<int> alpha;
        bool greyScale;
        uint32_t colour;
        int steps;
    };
    // Each channel is drawn between the bounds' channels, 0..255 by default, like int_: from seed
    // 1 red is 0, green 0.085 × 256 ≈ 21.8 gives 0x15 and blue 0.601 × 256 ≈ 153.9 gives 0x99.
    // Alpha, the top byte, is drawn last and only when not given and when the bounds' alphas
    // differ. Grey scale draws one value for all three colours, so "grey, no bounds" is 0 from the
    // first draw and alpha 0x15 from the second.
    const Case cases[] = {
        {"no bounds", std::nullopt, std::nullopt, std::nullopt, false, 0xE4001599u, 4},
        {"grey, no bounds", std::nullopt, std::nullopt, std::nullopt, true, 0x15000000u, 2},
        {"min only, opaque min", NxColor(0xFF102030u), std::nullopt, std::nullopt, false, 0xFF1033ADu, 3},
        {"max only", std::nullopt, NxColor(0x80405060u), std::nullopt, false, 0x7300063Au, 4},
        {"both", NxColor(0x10203040u), NxColor(0xF0E0D0C0u), std::nullopt, false, 0xD8203D8Du, 4},
        {"given alpha", std::nullopt, std::nullopt, 128, false, 0x80001599u, 3},
        {"given alpha is clamped", std::nullopt, std::nullopt, 999, false, 0xFF001599u, 3},
        {"opaque range", NxColor::BLACK, NxColor::WHITE, std::nullopt, false, 0xFF001599u, 3},
        {"equal bounds", NxColor(0x11223344u), NxColor(0x11223344u), std::nullopt, false, 0x11223344u, 0},
        {"grey, fixed alpha", NxColor(0x80102030u), NxColor(0x80FFFFFFu), std::nullopt, true, 0x80101010u, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NxRandom random(1);
        const NxColor colour = random.color(c.min, c.max, c.alpha, c.greyScale);
        EXPECT_EQ(colour.toHexText(), NxColor(c.colour).toHexText());
        EXPECT_EQ(stepsTaken([&](NxRandom& r) { (void)r.color(c.min, c.max, c.alpha, c.greyScale); }), c.steps);
        if (c.greyScale) {
            EXPECT_EQ(colour.red(), colour.green());
            EXPECT_EQ(colour.red(), colour.blue());
        }
    }
}

TEST(NxRandom, ShuffleIsAForwardFisherYates) {
    struct Case {
        std::vector<int32_t> input, output;
        int steps;
    };
    const Case cases[] = {
        {{}, {}, 0},
        {{7}, {7}, 0},
        {{1, 2}, {1, 2}, 1},
        {{0, 1, 2, 3, 4, 5}, {0, 1, 4, 5, 3, 2}, 5},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 7, 10, 4, 6, 9, 3, 8, 5}, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input.size() << " elements");
        NxRandom random(1);
        std::vector<int32_t> array = c.input;
        random.shuffle(array);
        EXPECT_EQ(array, c.output);
        EXPECT_EQ(stepsTaken([&](NxRandom& r) {
                      std::vector<int32_t> copy = c.input;
                      r.shuffle(copy);
                  }),
                  c.steps);
    }
}

TEST(NxRandom, SameSeedSameSequence) {
    // Two generators from one seed must agree through alternating int_ and float_ calls.
    NxRandom a(987654);
    NxRandom b(987654);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(a.int_(-100, 100), b.int_(-100, 100));
        EXPECT_EQ(a.float_(), b.float_());
    }
}
