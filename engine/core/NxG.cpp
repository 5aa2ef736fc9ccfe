#include "engine/core/NxG.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/NxCamera.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/core/NxObject.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/core/NxState.hpp"
#include "engine/core/scaleModes/RatioScaleMode.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxRandom.hpp"
#include "engine/foundation/NxRect.hpp"
#include "engine/foundation/NxSave.hpp"
#include "engine/foundation/NxSharedObject.hpp"
#include "engine/foundation/NxTimer.hpp"
#include "engine/graphics/NxText.hpp"
#include "engine/input/NxMouseEvent.hpp"
#include "engine/motion/NxTween.hpp"
#include "engine/ui/NxSplash.hpp"
#include "engine/input/NxKeyboard.hpp"
#include "engine/input/NxMouse.hpp"
#include "engine/input/NxSwipe.hpp"
#include "engine/input/NxTouchManager.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/Backend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/app/Trace.hpp"
#include "platform/display/Stage.hpp"

namespace nova {

namespace {
// The whole part of |value|; the size of the lowest integer does not fit and is taken as the highest.
int32_t wholeMagnitude(int32_t value) {
    return static_cast<int32_t>(std::min<int64_t>(std::llabs(value), std::numeric_limits<int32_t>::max()));
}

// The rates are kept by the game object, which must exist first.
void requireGame() {
    if (!NxG::game) throw NxError("The frame rates need the game object: create it first.");
}

// Managers let go of the signal hub and the front-ends when they are released, so at exit they go
// first and the hub last, whatever order the compiler gives the statics' destructors.
void releaseAtExit() {
    NxG::game = nullptr;
    NxG::camera = nullptr;
    NxG::mouse = nullptr;
    NxG::keys = nullptr;
    NxG::touches = nullptr;
    NxG::swipes.clear();
    NxG::inputs = nullptr;
    NxTimer::globalManager = nullptr;
    NxTween::globalManager = nullptr;
    NxMouseEvent::globalManager = nullptr;
    NxG::plugins = nullptr;
    NxG::sound = nullptr;
    NxG::cameras = nullptr;
    NxG::bitmap = nullptr;
    NxG::save = nullptr;
    NxG::scaleMode = nullptr;
    NxG::worldBounds = nullptr;
    NxG::random = nullptr;
    NxG::vcr = nullptr;
    NxG::debugger = nullptr;
    NxG::log = nullptr;
    NxG::signals = nullptr;
}

// The statics take their program-start values before main runs. The exit handler, registered
// after the statics exist, runs before their destructors.
[[maybe_unused]] const bool kStarted = (NxG::restoreProgramStart(), std::atexit(releaseAtExit), true);
}  // namespace

void NxG::restoreProgramStart() {
    autoPause = true;
    fixedTimestep = true;
    renderBlit = false;
    renderTile = false;
    worldDivisions = 6;
    timeScale = 1.0;
    updateFramerate = 0;
    drawFramerate = 0;
    elapsed = 0;
    maxElapsed = 0.1;
    width = 0;
    height = 0;
    camera = nullptr;
    game = nullptr;
    renderMethod.reset();
    NxObject::defaultPixelPerfectPosition = false;
    NxSprite::defaultAntialiasing = false;
    mouse = nullptr;
    touches = nullptr;
    keys = nullptr;
    vcr = nullptr;
    plugins = nullptr;
    NxTimer::globalManager = nullptr;
    NxTween::globalManager = nullptr;
    NxMouseEvent::globalManager = nullptr;
    // Set by a reset that shows the splash; left over, it would keep the next game's first switch
    // from its game-start signals.
    NxSplash::nextState = nullptr;
    NxSplash::muted = false;
    sound = nullptr;
    // The next game reads its saves from their files, as a new process would; what was never
    // flushed is gone, as when a program is killed.
    NxSharedObject::forgetAll();

    scaleMode = std::make_shared<RatioScaleMode>();
    worldBounds = NxRect::get(0, 0, 0, 0);
    save = std::make_shared<NxSave>();
    random = std::make_shared<NxRandom>();
    swipes.clear();
    inputs = std::make_shared<InputFrontEnd>();
    log = std::make_shared<LogFrontEnd>();
    debugger = std::make_shared<DebuggerFrontEnd>();
    bitmap = std::make_shared<BitmapFrontEnd>();
    cameras = std::make_shared<CameraFrontEnd>();
    initialWidth = 0;
    initialHeight = 0;
    signals = std::make_shared<SignalFrontEnd>();
}

void NxG::init(NxGame* newGame, int32_t gameWidth, int32_t gameHeight) {
    game = newGame;
    width = wholeMagnitude(gameWidth);
    height = wholeMagnitude(gameHeight);
    initRenderMethod();
    initialWidth = width;
    initialHeight = height;
    aster::Stage* stage = get_stage();
    scaleMode->onMeasure(stage->get_stageWidth(), stage->get_stageHeight());
    keys = inputs->add(std::make_shared<NxKeyboard>());
    // The first add lists the mouse; the setter's second add is refused as a duplicate.
    set_mouse(inputs->add(std::make_shared<NxMouse>(game->_inputContainer)));
    touches = inputs->add(std::make_shared<NxTouchManager>());
    initSave();
    // Platform text fields made before any text object (the debugger's) find the engine fonts too.
    NxText::registerEngineFonts();
    plugins = std::make_shared<PluginFrontEnd>();
    vcr = std::make_shared<VCRFrontEnd>();
    sound = std::make_shared<SoundFrontEnd>();
}

void NxG::initRenderMethod() {
    renderMethod = NxRenderMethod::BLITTING;
    const std::string type = aster::Lib::backend().contextType();
    if (type == "opengl" || type == "opengles" || type == "webgl") renderMethod = NxRenderMethod::DRAW_TILES;
    renderBlit = renderMethod == NxRenderMethod::BLITTING;
    renderTile = renderMethod == NxRenderMethod::DRAW_TILES;
    NxObject::defaultPixelPerfectPosition = renderBlit;
}

void NxG::initSave() {
    if (save->checkStatus()) return;
    const std::string& file = aster::Application::meta().file;
    // The bind below fails quietly without a name, and a game that writes its save would then
    // find no data: say why once, where the game's maker will look.
    if (file.empty()) {
        aster::Trace::trace(
            "NxG: the save is not bound: the application meta has no file name. Set "
            "aster::Application::meta() (company and file) before making the back-end.");
    }
    save->bind(NxSave::validate(file));
    if (save->isEmpty()) save->mergeDataFrom("nova", "", false, false);
}

void NxG::reset() {
    const double fraction = aster::Application::randomFraction();
    double seed = std::floor(fraction * NxRandom::MODULUS);
    if (seed < 1) seed = 1;
    if (seed > NxRandom::MAX_SEED) seed = NxRandom::MAX_SEED;
    random->initialSeed = static_cast<int32_t>(seed);
    random->internalSeed = seed;
    bitmap->reset();
    inputs->reset();
    sound->destroy(true);
    elapsed = 0;
    timeScale = 1;
    maxElapsed = 0.1;
    autoPause = true;
    fixedTimestep = true;
    worldBounds->x = -10;
    worldBounds->y = -10;
    worldBounds->width = width + 20;
    worldBounds->height = height + 20;
    worldDivisions = 6;
}

int32_t NxG::set_updateFramerate(int32_t value) {
    // A step of infinite length would never run.
    if (value == 0) throw NxError("The update rate must not be 0.");
    requireGame();
    updateFramerate = value;
    game->_stepMS = std::abs(1000.0 / value);
    game->_stepSeconds = game->_stepMS / 1000;
    if (game->_stepMS > game->_maxAccumulation) game->_maxAccumulation = game->_stepMS;
    return value;
}

int32_t NxG::set_drawFramerate(int32_t value) {
    // An unbounded accumulator would let one long frame run any number of steps.
    if (value == 0) throw NxError("The draw rate must not be 0.");
    requireGame();
    drawFramerate = wholeMagnitude(value);
    if (aster::Stage* stage = game->get_stage()) stage->set_frameRate(drawFramerate);
    game->_maxAccumulation = 2000.0 / drawFramerate - 1;
    if (game->_stepMS > game->_maxAccumulation) game->_maxAccumulation = game->_stepMS;
    return value;
}

std::shared_ptr<NxMouse> NxG::set_mouse(const std::shared_ptr<NxMouse>& newMouse) {
    if (!mouse) {
        mouse = inputs->add(newMouse);
        return mouse;
    }
    if (auto replaced = inputs->replace(mouse, newMouse)) {
        auto old = mouse;
        mouse = replaced;
        old->destroy();
        return newMouse;
    }
    return mouse;
}

bool NxG::set_fullscreen(bool value) {
    get_stage()->set_displayState(value ? aster::StageDisplayState::FULL_SCREEN : aster::StageDisplayState::NORMAL);
    return value;
}

void NxG::switchState(const std::shared_ptr<NxState>& nextState) {
    // Refused here, where the caller can see it, rather than at the step that would carry it out.
    if (!nextState) throw NxError("Cannot switch to a missing state.");
    auto current = get_state();
    // Before the first state exists there is nothing to ask: the request waits for a state.
    if (!current) return;
    if (!current->switchTo(nextState)) return;
    std::weak_ptr<NxState> weakCurrent = current;
    current->startOutro([weakCurrent, nextState] {
        auto state = weakCurrent.lock();
        if (state && get_state() == state) game->_requestedState = nextState;
    });
}

std::shared_ptr<NxState> NxG::get_state() { return game ? game->_state : nullptr; }

aster::Stage* NxG::get_stage() { return &aster::Lib::stage(); }

}  // namespace nova
