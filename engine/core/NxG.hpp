#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/NxRenderMethod.hpp"
#include "engine/core/frontEnds/BitmapFrontEnd.hpp"
#include "engine/core/frontEnds/CameraFrontEnd.hpp"
#include "engine/core/frontEnds/DebuggerFrontEnd.hpp"
#include "engine/core/frontEnds/InputFrontEnd.hpp"
#include "engine/core/frontEnds/LogFrontEnd.hpp"
#include "engine/core/frontEnds/PluginFrontEnd.hpp"
#include "engine/core/frontEnds/SignalFrontEnd.hpp"
#include "engine/core/frontEnds/SoundFrontEnd.hpp"
#include "engine/core/frontEnds/VCRFrontEnd.hpp"

namespace aster {
class Stage;
}

namespace nova {

class BaseScaleMode;
class NxCamera;
class NxGame;
class NxKeyboard;
class NxMouse;
class NxRandom;
class NxRect;
class NxSave;
class NxState;
class NxSwipe;
class NxTouchManager;

/// The global access point: the game object, the loop's settings and every engine service.
class NxG {
public:
    NxG() = delete;

    /// Binds the statics to the game; called once, by the game object's constructor.
    static void init(NxGame* game, int32_t width, int32_t height);
    /// Restores the loop's settings; run by every game reset.
    static void reset();
    static void initRenderMethod();
    static void initSave();

    static int32_t set_updateFramerate(int32_t value);
    static int32_t set_drawFramerate(int32_t value);
    static std::shared_ptr<NxMouse> set_mouse(const std::shared_ptr<NxMouse>& newMouse);
    static bool set_fullscreen(bool value);

    /// Asks the current state to let go; the switch happens at the game's next update step.
    static void switchState(const std::shared_ptr<NxState>& nextState);
    [[nodiscard]] static std::shared_ptr<NxState> get_state();
    [[nodiscard]] static aster::Stage* get_stage();

    /// Puts every static back to its value at program start, as if the program had just begun:
    /// the open save files are closed without writing, so the next game reads them anew.
    static void restoreProgramStart();

    inline static bool autoPause = true;
    inline static bool fixedTimestep = true;
    inline static bool renderBlit = false;
    inline static bool renderTile = false;
    inline static int32_t worldDivisions = 6;
    inline static double timeScale = 1.0;
    /// Read freely; written through `set_updateFramerate` and `set_drawFramerate`.
    inline static int32_t updateFramerate = 0;
    inline static int32_t drawFramerate = 0;
    inline static double elapsed = 0;
    inline static double maxElapsed = 0.1;
    inline static int32_t width = 0;
    inline static int32_t height = 0;
    inline static int32_t initialWidth = 0;
    inline static int32_t initialHeight = 0;
    inline static std::shared_ptr<NxCamera> camera;
    /// The one game object; owned by the display list it was added to.
    inline static NxGame* game = nullptr;
    inline static std::optional<NxRenderMethod> renderMethod;
    inline static std::shared_ptr<BaseScaleMode> scaleMode;
    inline static std::shared_ptr<NxRect> worldBounds;
    /// The game's own save slot, bound at start to the application's file name: its file is
    /// `<per-user data root>/<company>/<file>.sol`, beside `aster::Application::storageDirectory()`.
    inline static std::shared_ptr<NxSave> save;
    inline static std::shared_ptr<NxRandom> random;
    inline static std::shared_ptr<NxMouse> mouse;
    inline static std::shared_ptr<NxTouchManager> touches;
    inline static std::vector<std::shared_ptr<NxSwipe>> swipes;
    inline static std::shared_ptr<NxKeyboard> keys;
    inline static std::shared_ptr<InputFrontEnd> inputs;
    inline static std::shared_ptr<LogFrontEnd> log;
    inline static std::shared_ptr<DebuggerFrontEnd> debugger;
    inline static std::shared_ptr<VCRFrontEnd> vcr;
    inline static std::shared_ptr<BitmapFrontEnd> bitmap;
    inline static std::shared_ptr<CameraFrontEnd> cameras;
    inline static std::shared_ptr<PluginFrontEnd> plugins;
    inline static std::shared_ptr<SoundFrontEnd> sound;
    inline static std::shared_ptr<SignalFrontEnd> signals;
};

}  // namespace nova
