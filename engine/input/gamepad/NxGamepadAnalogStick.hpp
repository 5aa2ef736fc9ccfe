#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/input/gamepad/NxAnalogToDigitalMode.hpp"

namespace nova {

/// Which two raw axes form one stick, and the raw button ids of its four emulated directions
/// (-1: that direction emulates nothing). Positive x is right, positive y is down.
/// The id classes make these once and every mapping of a model shares them.
class NxGamepadAnalogStick {
public:
    /// Each member that is present replaces its default.
    struct Settings {
        std::optional<int32_t> up = std::nullopt;
        std::optional<int32_t> down = std::nullopt;
        std::optional<int32_t> left = std::nullopt;
        std::optional<int32_t> right = std::nullopt;
        std::optional<double> threshold = std::nullopt;
        std::optional<NxAnalogToDigitalMode> mode = std::nullopt;
    };

    NxGamepadAnalogStick(int32_t x, int32_t y) : x(x), y(y) {}
    NxGamepadAnalogStick(int32_t x, int32_t y, const Settings& settings);

    int32_t x;
    int32_t y;
    int32_t rawUp = -1;
    int32_t rawDown = -1;
    int32_t rawLeft = -1;
    int32_t rawRight = -1;
    /// The deflection a direction must exceed for its button to be pressed.
    double digitalThreshold = 0.5;
    NxAnalogToDigitalMode mode = NxAnalogToDigitalMode::BOTH;
};

/// A shared, never changed descriptor.
using NxGamepadStickRef = std::shared_ptr<const NxGamepadAnalogStick>;

}  // namespace nova
