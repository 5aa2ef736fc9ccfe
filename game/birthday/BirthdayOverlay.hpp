#pragma once

#include <memory>

#include "engine/core/NxBasic.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/core/NxTypedGroup.hpp"
#include "engine/core/NxTypedSpriteGroup.hpp"

namespace game {

/// The birthday greeting near the top of the screen, and confetti falling over its whole width.
/// The banner is the overlay's one member; the confetti emitter goes to the target group, so
/// that the overlay added after it is drawn above it.
class BirthdayOverlay : public nova::NxTypedSpriteGroup<nova::NxSprite> {
public:
    static constexpr const char* TEXT = "HAPPY BIRTHDAY TIBBO!";
    static constexpr const char* FONT = "assets/fonts/PermanentMarker.ttf";

    /// Builds the banner and starts the confetti in `target`.
    [[nodiscard]] static std::shared_ptr<BirthdayOverlay> create(nova::NxTypedGroup<nova::NxBasic>& target);

protected:
    BirthdayOverlay() = default;
};

}  // namespace game
