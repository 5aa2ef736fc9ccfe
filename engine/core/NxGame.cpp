/*
 * Runs the engine's frame loop on top of the stage's events. The constructor checks the rates,
 * binds the `NxG` statics to this game and waits for `ADDED_TO_STAGE`; `create` then adds the
 * sound tray and focus-lost screen, hooks the stage's events, resets the game and switches to the
 * first state before frames are listened to. Each frame turns the timer's delta into zero or more
 * `step` calls through a capped accumulator, or exactly one in variable mode, and then draws once.
 * A state switch is only requested through `_requestedState` and carried out at the start of the
 * next `update`.
 */
#include "engine/core/NxGame.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/scaleModes/BaseScaleMode.hpp"
#include "engine/foundation/NxArrayUtil.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/graphics/NxDrawBaseItem.hpp"
#include "engine/input/NxSwipe.hpp"
#include "engine/ui/NxFocusLostScreen.hpp"
#include "engine/ui/NxSoundTray.hpp"
#include "engine/ui/NxSplash.hpp"
#include "platform/app/Lib.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/memory/HeapPolicy.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/Event.hpp"

namespace nova {

NxGame::NxGame(int32_t gameWidth, int32_t gameHeight, NxStateFactory initialState, int32_t updateFramerate,
               int32_t drawFramerate, bool skipSplash, bool startFullscreen)
    : _customSoundTray([] { return std::make_shared<NxSoundTray>(); }),
      _customFocusLostScreen([] { return std::make_shared<NxFocusLostScreen>(); }),
      getTimer([] { return static_cast<int32_t>(aster::Lib::getTimer()); }) {
    // A rate of 0 would make a step or the accumulator cap infinite and freeze the loop.
    if (updateFramerate == 0) throw NxError("The update rate must not be 0.");
    if (drawFramerate == 0) throw NxError("The draw rate must not be 0.");
    _startFullscreen = startFullscreen;
    _inputContainer = std::make_shared<aster::Sprite>();
    aster::Stage& stage = aster::Lib::stage();
    if (gameWidth == 0) gameWidth = stage.get_stageWidth();
    if (gameHeight == 0) gameHeight = stage.get_stageHeight();
    NxG::init(this, gameWidth, gameHeight);
    NxG::set_updateFramerate(updateFramerate);
    NxG::set_drawFramerate(drawFramerate);
    // Starting one step full, rather than at 0, lets the first fixed-timestep frame run an update
    // without waiting out a whole step, unless the accumulation cap is smaller.
    _accumulator = _stepMS;
    _skipSplash = skipSplash;
    _initialState = initialState ? std::move(initialState) : stateFactory<NxState>();
    // Setup waits for the stage because `create` needs it for its size, frame rate and events.
    createListener = addEventListener(aster::Event::ADDED_TO_STAGE, [this](aster::Event& e) { create(e); });
}

void NxGame::create(aster::Event&) {
    aster::Stage* stage = get_stage();
    // The `ADDED_TO_STAGE` listener is only removed after this check, so a call with no stage
    // leaves it in place for a later add.
    if (!stage) return;
    removeEventListener(aster::Event::ADDED_TO_STAGE, createListener);
    _startTime = getTimer();
    // `_total` starts at 0 here, so the first frame's elapsed time is measured from this moment.
    _total = getTimer() - _startTime;
    NxG::set_fullscreen(_startFullscreen);
    stage->scaleMode = aster::StageScaleMode::NO_SCALE;
    stage->align = aster::StageAlign::TOP_LEFT;
    stage->set_frameRate(NxG::drawFramerate);
    addChild(_inputContainer);
    soundTray = _customSoundTray();
    addChild(soundTray);
    _focusLostScreen = _customFocusLostScreen();
    addChild(_focusLostScreen);
    _stageListeners.setTarget(stage->shared_from_this());
    _stageListeners.add(aster::Event::DEACTIVATE, [this](aster::Event& e) { onFocusLost(e); });
    _stageListeners.add(aster::Event::ACTIVATE, [this](aster::Event& e) { onFocus(e); });
    resetGame();
    // The first state exists before `ENTER_FRAME` and the first `resizeGame`, which calls into
    // `_state` without a null check.
    switchState();
    _stageListeners.add(aster::Event::ENTER_FRAME, [this](aster::Event& e) { onEnterFrame(e); });
    _stageListeners.add(aster::Event::RESIZE, [this](aster::Event& e) { onResize(e); });
    resizeGame(stage->get_stageWidth(), stage->get_stageHeight());
    _assetsListener = aster::Assets::addEventListener(
        aster::Event::CHANGE, [](aster::Event& e) { NxG::bitmap->onAssetsReload(e); });
}

NxGame::~NxGame() {
    // The stage's listeners go with `_stageListeners`; left behind, either kind would call into a
    // game that no longer exists.
    if (_assetsListener) aster::Assets::removeEventListener(aster::Event::CHANGE, _assetsListener);
}

void NxGame::resetGame() {
    NxG::signals->preGameReset->dispatch();
    // Without `skipSplash`, the first reset parks the initial factory in `NxSplash::nextState`,
    // runs the splash and sets `_skipSplash`, so later resets build the initial state directly.
    // `_gameJustStarted` is set only when no splash is pending.
    if (_skipSplash || NxSplash::nextState) {
        _requestedState = _initialState();
        if (!_requestedState) throw NxError("The initial state class made no state.");
        if (!NxSplash::nextState) _gameJustStarted = true;
    } else {
        NxSplash::nextState = _initialState;
        _requestedState = std::make_shared<NxSplash>();
        _skipSplash = true;
    }
    NxG::reset();
    NxG::signals->postGameReset->dispatch();
}

void NxGame::onEnterFrame(aster::Event&) {
    ticks = getTimer() - _startTime;
    // For example, with `ticks` 1016 and `_total` 1000 this frame counts 16 ms.
    _elapsedMS = ticks - _total;
    _total = ticks;

    if (soundTray && soundTray->active) soundTray->update(_elapsedMS);
    // The sound tray keeps animating while the game is paused for lost focus.
    if (_lostFocus && NxG::autoPause) return;

    if (NxG::vcr->paused) {
        if (NxG::vcr->stepRequested)
            NxG::vcr->stepRequested = false;
        else if (_requestedState == _state)
            return;
    }

    if (NxG::fixedTimestep) {
        _accumulator += _elapsedMS;
        // For example, with 5 ms left over and a 30 ms frame at a step of about 16.7 ms, two steps
        // run and about 1.7 ms carries over; a long stall is cut to `_maxAccumulation`.
        _accumulator = std::min(_maxAccumulation, _accumulator);
        while (_accumulator >= _stepMS) {
            step();
            _accumulator -= _stepMS;
        }
    } else {
        step();
    }
    draw();
}

void NxGame::step() {
    // A reset flagged in `_resetGame` is done at the start of a step, so its new state is switched
    // to in the same update.
    if (_resetGame) {
        resetGame();
        _resetGame = false;
    }
    update();
}

void NxGame::update() {
    // While the current state is inactive or gone, nothing runs, including a pending switch.
    if (!_state || !_state->active || !_state->exists) return;
    if (_requestedState != _state) switchState();
    updateElapsed();
    NxG::signals->preUpdate->dispatch();
    updateInput();
    NxG::sound->update(NxG::elapsed);
    auto& plugins = NxG::plugins->list;
    // The size is read on each pass, so plugins added during the loop are updated too; the copied
    // pointer keeps a plugin alive through its own update.
    for (std::size_t i = 0; i < plugins.size(); ++i) {
        auto plugin = plugins[i];
        if (plugin->exists && plugin->active) plugin->update(NxG::elapsed);
    }
    _state->tryUpdate(NxG::elapsed);
    NxG::cameras->update(NxG::elapsed);
    NxG::signals->postUpdate->dispatch();
    // Swipes last for exactly one update.
    NxArrayUtil::clearArray(NxG::swipes);
    if (filtersEnabled && _filters)
        filters = *_filters;
    else
        filters.clear();
}

void NxGame::updateElapsed() {
    if (NxG::fixedTimestep) {
        // For example, `timeScale` 0.5 with a 1/60 s step gives 1/120 s on every step, whatever
        // the real frame time.
        NxG::elapsed = NxG::timeScale * _stepSeconds;
    } else {
        NxG::elapsed = NxG::timeScale * _elapsedMS / 1000;
        // For example, a 200 ms frame gives 0.2 s, cut to 0.1 s by the default `maxElapsed` at
        // `timeScale` 1.
        const double cap = NxG::maxElapsed * NxG::timeScale;
        if (NxG::elapsed > cap) NxG::elapsed = cap;
    }
}

void NxGame::updateInput() {
    auto& inputs = NxG::inputs->list;
    for (std::size_t i = 0; i < inputs.size(); ++i) inputs[i]->update();
}

void NxGame::draw() {
    if (!_state || !_state->visible || !_state->exists) return;
    NxG::signals->preDraw->dispatch();
    // Draw calls are counted per frame only in tile mode.
    if (NxG::renderTile) NxDrawBaseItem::drawCalls = 0;
    NxG::cameras->lock();
    auto& plugins = NxG::plugins->list;
    for (std::size_t i = 0; i < plugins.size(); ++i) {
        auto plugin = plugins[i];
        if (plugin->exists && plugin->visible) plugin->draw();
    }
    _state->draw();
    if (NxG::renderTile) NxG::cameras->render();
    NxG::cameras->unlock();
    NxG::signals->postDraw->dispatch();
}

void NxGame::switchState() {
    // Checked before anything is torn down: the current state stays as it was.
    if (!_requestedState) throw NxError("Cannot switch to a missing state.");
    // The old state is torn down with cameras, inputs and sound already reset, and the bitmap
    // cache is cleared after it, so no cached bitmap outlives the state that used it.
    NxG::cameras->reset();
    NxG::inputs->onStateSwitch();
    NxG::sound->destroy();
    NxG::signals->preStateSwitch->dispatch();
    if (_state) _state->destroy();
    NxG::bitmap->clearCache();
    // What the old state freed goes back to the system rather than staying resident as holes in
    // the heap, which would add up over the screens of a long session.
    aster::releaseFreedHeap();
    _state = _requestedState;
    // The game-start signals fire only around the first state's `create` after a start.
    if (_gameJustStarted) NxG::signals->preGameStart->dispatch();
    NxG::signals->preStateCreate->dispatch(_state);
    _state->create();
    if (_gameJustStarted) gameStart();
    NxG::signals->postStateSwitch->dispatch();
}

void NxGame::gameStart() {
    NxG::signals->postGameStart->dispatch();
    _gameJustStarted = false;
}

void NxGame::resizeGame(int32_t width, int32_t height) {
    NxG::scaleMode->onMeasure(width, height);
    _state->onResize(width, height);
    NxG::cameras->resize();
    NxG::signals->gameResized->dispatch(width, height);
    if (_focusLostScreen) _focusLostScreen->draw();
    if (soundTray) soundTray->screenCenter();
}

void NxGame::onResize(aster::Event&) {
    aster::Stage* stage = get_stage();
    if (!stage) return;
    // In tile mode a resize also makes the bitmap front end rebuild for the new context.
    if (NxG::renderTile) NxG::bitmap->onContext();
    resizeGame(stage->get_stageWidth(), stage->get_stageHeight());
}

void NxGame::onFocus(aster::Event&) {
    _lostFocus = false;
    NxG::signals->focusGained->dispatch();
    if (_state) _state->onFocus();
    // Signals and the state always hear about the change; the pause screen, frame rate, sound and
    // inputs follow it only when `autoPause` is on.
    if (!NxG::autoPause) return;
    if (_focusLostScreen) _focusLostScreen->visible = false;
    if (auto* stage = get_stage()) stage->set_frameRate(NxG::drawFramerate);
    NxG::sound->onFocus();
    auto& inputs = NxG::inputs->list;
    for (std::size_t i = 0; i < inputs.size(); ++i) inputs[i]->onFocus();
}

void NxGame::onFocusLost(aster::Event&) {
    _lostFocus = true;
    NxG::signals->focusLost->dispatch();
    if (_state) _state->onFocusLost();
    if (!NxG::autoPause) return;
    if (_focusLostScreen) _focusLostScreen->visible = true;
    // The stage runs at `focusLostFramerate`, 10 by default, while the game is unfocused.
    if (auto* stage = get_stage()) stage->set_frameRate(focusLostFramerate);
    NxG::sound->onFocusLost();
    auto& inputs = NxG::inputs->list;
    for (std::size_t i = 0; i < inputs.size(); ++i) inputs[i]->onFocusLost();
}

}  // namespace nova
