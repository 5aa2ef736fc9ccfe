#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/NxState.hpp"

namespace aster {
class Graphics;
class Sprite;
class TextField;
}  // namespace aster

namespace nova {

class NxTimer;
class NxTween;

/// The engine's start-up splash: builds the five-coloured logo piece by piece while the caption
/// takes each piece's colour, plays the jingle, fades both out over three seconds and switches to
/// `nextState`. It turns the background black, the fixed time step, automatic pausing and the
/// keyboard off while it runs and puts them back before it hands over.
class NxSplash : public NxState {
public:
    NxSplash();

    void create() override;
    void onResize(int32_t width, int32_t height) override;
    void destroy() override;

    /// Runs the next draw step and recolours the caption; after the last one starts the fade.
    void timerCallback(NxTimer& timer);
    /// Restores what the splash changed, takes its pictures off the stage and hands over.
    void onComplete(NxTween& tween);

    void drawGreen();
    void drawYellow();
    void drawRed();
    void drawBlue();
    void drawLightBlue();

    /// The state made when the splash ends; the game object sets it.
    inline static NxStateFactory nextState;
    /// No jingle when set.
    inline static bool muted = false;

    /// On the stage, not in the state: the logo drawing.
    std::shared_ptr<aster::Sprite> _sprite;
    /// `_sprite`'s graphics.
    aster::Graphics* _gfx = nullptr;
    std::shared_ptr<aster::TextField> _text;
    /// Seconds after `create` at which each step runs.
    std::vector<double> _times;
    std::vector<int32_t> _colors;
    std::vector<std::function<void()>> _functions;
    int32_t _curPart = 0;
    uint32_t _cachedBgColor = 0;
    bool _cachedTimestep = false;
    bool _cachedAutoPause = false;
};

}  // namespace nova
