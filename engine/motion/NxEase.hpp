#pragma once

#include <functional>
#include <numbers>

namespace nova {

/// An ease: raw progress 0..1 in, shaped progress out. Passed as a function value.
using NxEaseFunction = std::function<double(double)>;

/// The ease functions the system uses.
class NxEase {
public:
    NxEase() = delete;

    static constexpr double PI2 = std::numbers::pi * 0.5;

    [[nodiscard]] static double quadOut(double t);
    /// Reaches 0.9999999999999999 at t = 1; a tween's last update sets its progress to 1 anyway.
    [[nodiscard]] static double sineIn(double t);
    [[nodiscard]] static double sineOut(double t);
    /// Reaches 0.9990234375 at t = 1.
    [[nodiscard]] static double expoOut(double t);
};

}  // namespace nova
