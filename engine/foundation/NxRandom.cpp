/*
 * Implements a Lehmer generator whose only state is internalSeed, advanced by generate.
 * drawInRange and drawFloat scale each step's result, divided by MODULUS, into a span. The int_
 * and float_ overloads add shortcuts for default and equal bounds, and retry loops for excluded
 * values. color and shuffle are built on int_, so the order of the calls fixes every value for a
 * given seed.
 */
#include "engine/foundation/NxRandom.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/foundation/NxError.hpp"
#include "platform/app/Application.hpp"

namespace nova {

namespace {

int32_t clampSeed(int64_t seed) {
    // A seed of 0 would stay 0 under the multiply for ever, so seeds are kept in 1..MAX_SEED;
    // negative seeds become 1.
    return static_cast<int32_t>(std::clamp<int64_t>(seed, 1, NxRandom::MAX_SEED));
}

bool contains(const std::vector<int32_t>& values, int32_t value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool contains(const std::vector<double>& values, double value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

NxRandom::NxRandom(std::optional<int32_t> seed) {
    int64_t s = seed ? *seed : static_cast<int64_t>(aster::Application::randomFraction() * MODULUS);
    initialSeed = clampSeed(s);
    internalSeed = initialSeed;
}

double NxRandom::generate() {
    // The product stays below 2^47, so the double arithmetic is exact.
    internalSeed = std::fmod(internalSeed * MULTIPLIER, static_cast<double>(MODULUS));
    return internalSeed;
}

int32_t NxRandom::drawInRange(int32_t low, int32_t high) {
    // A 64-bit span keeps the full 32-bit range from overflowing.
    const int64_t span = static_cast<int64_t>(high) - low + 1;
    // Example: drawInRange(1, 6) with a state of half of MODULUS has span 6 and returns floor(0.5
    // * 6 + 1) = 4.
    return static_cast<int32_t>(std::floor(generate() / MODULUS * static_cast<double>(span) + low));
}

double NxRandom::drawFloat(double min, double max) { return generate() / MODULUS * (max - min) + min; }

int32_t NxRandom::int_(int32_t min, int32_t max) {
    // With the default bounds the raw state is returned, which lies in 1..MODULUS-1, so 0 and
    // MAX_INT never come out.
    if (min == 0 && max == MAX_INT) return static_cast<int32_t>(generate());
    if (min == max) return min;
    return drawInRange(std::min(min, max), std::max(min, max));
}

int32_t NxRandom::int_(int32_t min, int32_t max, const std::vector<int32_t>& excludes) {
    if (min == max) return min;
    const int32_t low = std::min(min, max);
    const int32_t high = std::max(min, max);
    std::set<int32_t> blocked;
    for (int32_t value : excludes) {
        if (value >= low && value <= high) blocked.insert(value);
    }
    // Only distinct values inside the range are counted, so duplicates and outside values cannot
    // cause a throw. For 1..3, excludes {1, 2, 3, 3, 9} throw, while {1, 2} keep drawing until 3
    // comes up.
    if (static_cast<int64_t>(blocked.size()) == static_cast<int64_t>(high) - low + 1) {
        throw NxError("NxRandom.int: every value from " + std::to_string(low) + " to " + std::to_string(high) +
                      " is excluded");
    }
    int32_t value;
    do {
        value = drawInRange(low, high);
    } while (contains(excludes, value));
    return value;
}

double NxRandom::float_(double min, double max) {
    if (min == 0 && max == 1) return generate() / MODULUS;
    if (min == max) return min;
    if (min > max) std::swap(min, max);
    return drawFloat(min, max);
}

double NxRandom::float_(double min, double max, const std::vector<double>& excludes) {
    if (min == max) return min;
    if (min > max) std::swap(min, max);
    double value;
    do {
        value = drawFloat(min, max);
    } while (contains(excludes, value));
    return value;
}

NxColor NxRandom::color(std::optional<NxColor> min, std::optional<NxColor> max, std::optional<int> alpha,
                        bool greyScale) {
    // Reads one channel from min and from max through a member pointer. int_ takes its bounds in
    // either order, so a min channel above the max channel still works.
    auto draw = [&](int (NxColor::*get)() const) {
        const int low = min ? ((*min).*get)() : 0;
        const int high = max ? ((*max).*get)() : 255;
        return int_(low, high);
    };
    const int red = draw(&NxColor::red);
    const int green = greyScale ? red : draw(&NxColor::green);
    const int blue = greyScale ? red : draw(&NxColor::blue);
    // A given alpha costs no step, so passing it changes the values that later draws return.
    const int a = alpha ? *alpha : draw(&NxColor::alpha);
    return NxColor::fromChannels(red, green, blue, a);
}

void NxRandom::shuffle(std::vector<int32_t>& array) {
    const auto n = static_cast<int32_t>(array.size());
    for (int32_t i = 0; i + 1 < n; ++i) {
        // j can equal i, so an element may stay where it is. For 3 elements, i = 0 draws from 0..2
        // and i = 1 from 1..2; empty and one-element arrays draw nothing.
        const int32_t j = int_(i, n - 1);
        std::swap(array[static_cast<std::size_t>(i)], array[static_cast<std::size_t>(j)]);
    }
}

}  // namespace nova
