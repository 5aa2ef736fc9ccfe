/*
 * The base of every stage, which times it against the music. create builds the graveyard, the
 * subclass's playfield through createBackground, the progress bar and the countdown. It then
 * starts the track and adds the hammer. update advances its own game clock and compares
 * musicPosition with endFade and endSwap to start the fade and then call onStageEnd. musicPosition
 * reads the music's own time, or falls back on the game clock when the music could not be loaded.
 * The countdown digits are driven by tweens whose callbacks hold only a weak pointer to the state.
 */
#include "game/stage/AbstractStageState.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/NxG.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/core/frontEnds/SoundFrontEnd.hpp"
#include "engine/graphics/NxText.hpp"
#include "engine/motion/NxSound.hpp"
#include "engine/motion/NxTween.hpp"
#include "engine/motion/TweenOptions.hpp"
#include "game/stage/Hammer.hpp"
#include "platform/app/Trace.hpp"

namespace game {

namespace {
constexpr double kViewCentreX = 960;
constexpr double kViewCentreY = 540;
constexpr double kFullTurn = 360;
}  // namespace

AbstractStageState::AbstractStageState(std::string track, int32_t countdownEnd, int32_t endFade, int32_t endSwap)
    : track(std::move(track)), countdownEnd(countdownEnd), endFade(endFade), endSwap(endSwap) {}

void AbstractStageState::create() {
    AbstractGraveyardState::create();
    createBackground();

    progressBar = nova::NxSprite::create(0, 0);
    progressBar->makeGraphic(BAR_WIDTH, BAR_HEIGHT, BAR_COLOR);
    // Scaled from the middle of its left edge, so the bar grows from its left end.
    progressBar->origin->set(0, BAR_HEIGHT / 2.0);
    // Zero width until the first update sets the progress.
    progressBar->scale->set(0, 1);
    progressBar->set_x(BAR_X);
    progressBar->set_y(BAR_Y);
    progressBar->set_angle(BAR_ANGLE);
    progressBar->set_antialiasing(true);
    add(progressBar);

    countdownText = nova::NxText::create();
    countdownText->setFormat(std::string(FONT), COUNTDOWN_SIZE, COUNTDOWN_COLOR);
    countdownText->set_antialiasing(true);
    add(countdownText);
    setCountdownText("3");

    // One digit per third of the time before the first cue: it stands for half its third, then
    // shrinks to nothing while spinning one turn in a fifth of it.
    const double step = countdownEnd / 1000.0 / 3.0;
    const double delay = step * 0.5;
    const double shrink = step / 5.0;
    const std::weak_ptr<AbstractStageState> self =
        std::static_pointer_cast<AbstractStageState>(shared_from_this());
    // Captured by reference only for these three calls during create; the tween callbacks copy
    // self and then.
    const auto shrinkAndSpin = [&](double startDelay, std::function<void(AbstractStageState&)> then) {
        auto scaleOptions = std::make_shared<nova::TweenOptions>();
        scaleOptions->startDelay = startDelay;
        // Only the scale tween reports completion. The spin has the same delay and length, and
        // setCountdownText then resets the scale and angle for the next digit.
        scaleOptions->onComplete = [self, then = std::move(then)](nova::NxTween&) {
            if (const auto state = self.lock()) then(*state);
        };
        nova::NxTween::tween(countdownText->scale, {{"x", 0.0}, {"y", 0.0}}, shrink, scaleOptions);
        auto spinOptions = std::make_shared<nova::TweenOptions>();
        spinOptions->startDelay = startDelay;
        nova::NxTween::tween(countdownText, {{"angle", kFullTurn}}, shrink, spinOptions);
    };
    shrinkAndSpin(delay, [](AbstractStageState& state) { state.setCountdownText("2"); });
    shrinkAndSpin(delay + step, [](AbstractStageState& state) { state.setCountdownText("1"); });
    shrinkAndSpin(delay + 2 * step, [](AbstractStageState& state) { state.countdownText->kill(); });

    playTrack();
    const auto& music = nova::NxG::sound->music;
    // With no music, no sound or no length, the music's position would never pass endSwap.
    if (!music || !music->_sound || music->get_length() <= 0) {
        clockFromGameTime = true;
        aster::Trace::trace("AbstractStageState: cannot play the music \"" + track +
                            "\"; the stage follows the game time instead");
    }

    // Added last, so the hammer is drawn over the bar and the countdown.
    add(Hammer::create());
}

void AbstractStageState::playTrack() {
    nova::NxG::sound->playMusic(track, 1, false);
    const std::weak_ptr<AbstractStageState> self =
        std::static_pointer_cast<AbstractStageState>(shared_from_this());
    if (const auto& music = nova::NxG::sound->music) {
        // Set again on every restart, because playTrack installs it on the music object that
        // playMusic just made current.
        music->onComplete = [self] {
            const auto state = self.lock();
            if (!state) return;
            nova::NxG::sound->destroy(true);
            state->playTrack();
        };
    }
}

void AbstractStageState::setCountdownText(const std::string& text) {
    countdownText->scale->set(1, 1);
    countdownText->set_angle(0);
    countdownText->set_text(text);
    // Centred on the 1920 × 1080 view. Example: a text 200 px wide gets x = 960 − 100 = 860.
    countdownText->set_x(kViewCentreX - countdownText->get_width() * 0.5);
    countdownText->set_y(kViewCentreY - countdownText->get_height() * 0.5);
}

double AbstractStageState::musicPosition() const {
    if (clockFromGameTime) return gameTimeMs;
    const auto& music = nova::NxG::sound->music;
    // No music object reads as position 0.
    return music ? music->get_time() : 0;
}

void AbstractStageState::update(double elapsed) {
    AbstractGraveyardState::update(elapsed);
    // elapsed is in seconds, while every stage time is in milliseconds.
    gameTimeMs += elapsed * 1000;

    const auto& music = nova::NxG::sound->music;
    // end makes the fade start only once. Example: 138315 and 141315 give a 3 s fade down to
    // volume 0.25.
    if (musicPosition() > endFade && !end) {
        end = true;
        if (music) music->fadeOut((endSwap - endFade) / 1000.0, FADED_VOLUME);
    }
    if (musicPosition() > endSwap) {
        // Cleared so that a track ending from now on is not restarted by playTrack.
        if (music) music->onComplete = nullptr;
        onStageEnd();
    }
    // A stage without a fade time has nothing to fill towards: its bar is full from the start.
    const double progress = endFade > 0 ? std::min(musicPosition() / endFade, 1.0) : 1.0;
    // Example: at 69157.5 ms of an endFade of 138315, the bar is half full.
    progressBar->scale->set(progress, 1);
}

}  // namespace game
