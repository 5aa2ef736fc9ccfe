#pragma once

#include <memory>

#include "engine/foundation/NxPoint.hpp"

namespace game {

/// The stage's three pointer questions, with touches and the mouse's left button alike.
class InteractionUtils {
public:
    InteractionUtils() = delete;

    /// A touch began in this update, or the left button is just pressed.
    [[nodiscard]] static bool justClicked();
    /// A touch is listed, or the left button is down (just pressed included).
    [[nodiscard]] static bool isHeld();
    /// The world position of the first touch, or of the mouse when no touch is listed, written
    /// into `point`; without one into a new pooled point, which the caller then owns.
    static std::shared_ptr<nova::NxPoint> clickPoint(std::shared_ptr<nova::NxPoint> point = nullptr);
};

}  // namespace game
