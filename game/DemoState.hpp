#pragma once

#include <memory>
#include <vector>

#include "engine/core/NxState.hpp"

namespace nova {
class NxSprite;
}

namespace game {

/// The placeholder first state, until the game's own menu exists: tinted sprites that move and
/// turn, a label, an animated sprite, and a marker that follows the mouse and changes colour on a
/// click.
class DemoState : public nova::NxState {
public:
    void create() override;
    void update(double elapsed) override;

private:
    std::vector<std::shared_ptr<nova::NxSprite>> movers;
    std::shared_ptr<nova::NxSprite> marker;
    std::size_t markerColor = 0;
};

}  // namespace game
