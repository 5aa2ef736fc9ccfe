#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/NxSprite.hpp"
#include "game/ui/MainMenuButton.hpp"
#include "game/ui/TrackRecord.hpp"

namespace game {

/// A track's record disk on the menu: captioned with the track's title, it hands its track record
/// to the menu when clicked, and shows the player's progress on the track as a row of stars
/// under the disk (none, completed, perfect), read from the save slot when it is made.
class TrackButton : public MainMenuButton {
public:
    using Callback = std::function<void(const std::shared_ptr<TrackRecord>& details)>;

    static constexpr const char* STARS = "assets/images/stars.png";
    static constexpr int32_t STARS_WIDTH = 127;
    static constexpr int32_t STARS_HEIGHT = 48;

    /// Fills `details->save` with the board's progress record (none without one).
    [[nodiscard]] static std::shared_ptr<TrackButton> create(const std::string& graphic, double x, double y,
                                                             Callback callback, std::shared_ptr<TrackRecord> details);

    /// The click: `callback(details)`.
    void onClick();

    Callback callback;
    std::shared_ptr<TrackRecord> details;
    /// Frame 0 no progress, 1 completed, 2 perfect.
    std::shared_ptr<nova::NxSprite> stars;

protected:
    TrackButton() = default;
};

}  // namespace game
