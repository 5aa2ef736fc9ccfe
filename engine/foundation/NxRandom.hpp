#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/foundation/NxColor.hpp"

namespace nova {

/// The engine's seedable generator (Park-Miller minimal standard, multiplier 48271): every
/// result depends only on the seed and on the draws made before it. `int` and `float` are
/// C++ keywords, so those two draws are `int_` and `float_`.
class NxRandom {
public:
    static constexpr double MULTIPLIER = 48271.0;
    static constexpr int32_t MODULUS = 2147483647;
    static constexpr int32_t MAX_SEED = MODULUS - 1;
    static constexpr int32_t MAX_INT = 2147483647;

    /// Without a seed, one is taken from the platform's nondeterministic source. Seeds are clamped to
    /// 1 ... 2147483646.
    explicit NxRandom(std::optional<int32_t> seed = std::nullopt);

    /// A whole number from min to max inclusive; the bounds may come in either order. With
    /// the default bounds it is the raw generator state. Equal bounds cost no step.
    int32_t int_(int32_t min = 0, int32_t max = MAX_INT);
    /// As above, drawing again (one step each) while the value is in `excludes`. Throws NxError
    /// when `excludes` covers the whole range, which would otherwise draw for ever.
    int32_t int_(int32_t min, int32_t max, const std::vector<int32_t>& excludes);

    /// A number strictly between min and max; equal bounds return min without a step.
    double float_(double min = 0, double max = 1);
    /// As above, drawing again while the value is in `excludes`.
    double float_(double min, double max, const std::vector<double>& excludes);

    /// Channels drawn in the order red, green, blue, alpha between the channels of `min` and
    /// `max` (0 and 255 where one is missing). A given `alpha` is used as is; `greyScale`
    /// draws red only and copies it to green and blue.
    NxColor color(std::optional<NxColor> min = std::nullopt, std::optional<NxColor> max = std::nullopt,
                  std::optional<int> alpha = std::nullopt, bool greyScale = false);

    /// Forward Fisher-Yates shuffle in place; one draw per element but the last.
    void shuffle(std::vector<int32_t>& array);

    int32_t initialSeed = 1;
    double internalSeed = 1;

private:
    double generate();
    int32_t drawInRange(int32_t low, int32_t high);
    double drawFloat(double min, double max);
};

}  // namespace nova
