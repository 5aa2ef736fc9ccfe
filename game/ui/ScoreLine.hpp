#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/NxSprite.hpp"
#include "engine/core/NxTypedSpriteGroup.hpp"

namespace game {

/// One row of a score board: the name from the row's left edge (cut to `Main::NAME_MAX_LENGTH`
/// characters, outlined in orange for a supporter) and the value ending 480 px right of it.
class ScoreLine : public nova::NxTypedSpriteGroup<nova::NxSprite> {
public:
    static constexpr const char* FONT = "assets/fonts/PermanentMarker.ttf";
    static constexpr int32_t SIZE = 32;
    /// Where the value's right edge lies, from the row's left edge.
    static constexpr double VALUE_RIGHT = 480;
    static constexpr nova::NxColor SUPPORTER_COLOR = 0xFFFF4B00;

    [[nodiscard]] static std::shared_ptr<ScoreLine> create(const std::string& name, int32_t value, bool supporter);

protected:
    ScoreLine() = default;
};

}  // namespace game
