#pragma once

#include <memory>

#include "engine/core/NxSprite.hpp"
#include "engine/foundation/NxPoint.hpp"

namespace game {

/// The hammer cursor of a stage: follows the pointer with its striking point on it and swings
/// down when a click begins. Decoration only: the targets decide hits.
class Hammer : public nova::NxSprite {
public:
    static constexpr const char* GRAPHIC = "assets/images/hammer.png";
    static constexpr int32_t FRAME_WIDTH = 466;
    static constexpr int32_t FRAME_HEIGHT = 428;
    /// The striking point within each frame; the offset that puts it on the pointer.
    static constexpr double STRIKE_X = 81;
    static constexpr double STRIKE_Y = 341;

    [[nodiscard]] static std::shared_ptr<Hammer> create();

    /// Follows the pointer, then "up" unless held and a forced "down" on a new click.
    void update(double elapsed) override;

    /// Refilled with the pointer position on every update; the hammer's own for its whole life.
    std::shared_ptr<nova::NxPoint> point;

protected:
    Hammer() = default;
    void initHammer();
};

}  // namespace game
