#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/NxState.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/events/EventDispatcher.hpp"
#include "platform/events/ListenerGroup.hpp"

namespace aster {
class BitmapFilter;
class Event;
}  // namespace aster

namespace nova {

class NxFocusLostScreen;
class NxSoundTray;

/// The engine's root display object and owner of the frame loop: turns the stage's frames into
/// fixed-length update steps and one draw per frame, and carries out state switches.
class NxGame : public aster::Sprite {
public:
    /// A size of 0 takes the stage's size; rates must not be 0; no state class means `NxState`.
    NxGame(int32_t gameWidth = 0, int32_t gameHeight = 0, NxStateFactory initialState = nullptr,
           int32_t updateFramerate = 60, int32_t drawFramerate = 60, bool skipSplash = false,
           bool startFullscreen = false);
    /// Takes the game's listeners off the stage and the asset system, which outlive it.
    ~NxGame() override;

    void create(aster::Event& event);
    void onEnterFrame(aster::Event& event);
    void onResize(aster::Event& event);
    void onFocus(aster::Event& event);
    void onFocusLost(aster::Event& event);
    void resizeGame(int32_t width, int32_t height);
    void step();
    void update();
    void updateElapsed();
    void updateInput();
    void draw();
    void switchState();
    void gameStart();
    void resetGame();

    int32_t focusLostFramerate = 10;
    std::shared_ptr<NxSoundTray> soundTray;
    int32_t ticks = 0;
    bool filtersEnabled = true;
    bool _gameJustStarted = false;
    NxStateFactory _initialState;
    std::shared_ptr<NxState> _state;
    int32_t _total = 0;
    int32_t _startTime = 0;
    double _accumulator = 0;
    double _elapsedMS = 0;
    double _stepMS = 0;
    double _stepSeconds = 0;
    double _maxAccumulation = 0;
    bool _lostFocus = false;
    std::optional<std::vector<std::shared_ptr<aster::BitmapFilter>>> _filters;
    std::shared_ptr<NxFocusLostScreen> _focusLostScreen;
    std::shared_ptr<aster::Sprite> _inputContainer;
    std::function<std::shared_ptr<NxSoundTray>()> _customSoundTray;
    std::function<std::shared_ptr<NxFocusLostScreen>()> _customFocusLostScreen;
    bool _skipSplash = false;
    bool _startFullscreen = false;
    std::shared_ptr<NxState> _requestedState;
    bool _resetGame = false;
    /// The game's only time source, in whole milliseconds.
    std::function<int32_t()> getTimer;

private:
    aster::ListenerId createListener = 0;
    aster::ListenerGroup _stageListeners;
    aster::ListenerId _assetsListener = 0;
};

}  // namespace nova
