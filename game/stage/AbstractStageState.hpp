#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/foundation/NxColor.hpp"
#include "game/AbstractGraveyardState.hpp"

namespace nova {
class NxSprite;
class NxText;
}  // namespace nova

namespace game {

/// Base of every playable stage: plays the track from its start, counts 3-2-1 down to the
/// chart's first cue, fills the progress bar from the music position, lowers the music after
/// `endFade` and hands over to `onStageEnd` after `endSwap`. The end is measured on the music's
/// own position, the countdown on tweens (game time).
class AbstractStageState : public AbstractGraveyardState {
public:
    static constexpr const char* FONT = "assets/fonts/PermanentMarker.ttf";
    static constexpr int32_t COUNTDOWN_SIZE = 300;
    static constexpr nova::NxColor COUNTDOWN_COLOR = 0xFFFF0000;
    static constexpr int32_t BAR_WIDTH = 714;
    static constexpr int32_t BAR_HEIGHT = 46;
    static constexpr nova::NxColor BAR_COLOR = 0xC84C2449;
    static constexpr double BAR_X = 639;
    static constexpr double BAR_Y = 99;
    static constexpr double BAR_ANGLE = -1.45;
    /// The music's volume once faded.
    static constexpr double FADED_VOLUME = 0.25;

    /// track: the music's asset id ("library:path"); the times are milliseconds.
    AbstractStageState(std::string track, int32_t countdownEnd, int32_t endFade, int32_t endSwap);

    /// The graveyard, the playfield, the bar, the countdown, the music and the hammer.
    void create() override;
    /// Members first, then the fade, the end and the bar from the music position.
    void update(double elapsed) override;
    /// The playfield, under the bar, the countdown and the hammer.
    virtual void createBackground() {}
    /// Called on every update while the music position is beyond `endSwap`.
    virtual void onStageEnd() {}

    std::shared_ptr<nova::NxSprite> progressBar;
    std::shared_ptr<nova::NxText> countdownText;
    /// The end fade has been started.
    bool end = false;
    std::string track;
    int32_t countdownEnd = 0;
    int32_t endFade = 0;
    int32_t endSwap = 0;

protected:
    /// Milliseconds into the track; game time since `create` when the music could not be loaded.
    [[nodiscard]] double musicPosition() const;

private:
    void setCountdownText(const std::string& text);
    /// Plays the track once; when it finishes (before the end) everything sounding is destroyed
    /// and the track starts again.
    void playTrack();

    /// The music failed to load: its position would stay at 0 and the stage would never end.
    bool clockFromGameTime = false;
    double gameTimeMs = 0;
};

}  // namespace game
