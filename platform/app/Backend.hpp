#pragma once

#include <string>

#include "platform/app/Clock.hpp"

namespace aster {

class InputRouter;
class Stage;

/// What a back-end provides: time, input, pictures and the main loop. Lib::install makes one
/// the active back-end with a fresh stage; everything above talks to it through Lib.
class Backend {
public:
    virtual ~Backend() = default;

    [[nodiscard]] virtual const Clock& clock() const = 0;
    [[nodiscard]] int getTimer() const { return clock().getTimer(); }
    /// Delivers the input that arrived since the last call through the stage's InputRouter path.
    virtual void pumpEvents(Stage& stage) = 0;
    virtual void render(const Stage& stage) = 0;
    /// Runs frames at the stage's frame rate until quit.
    virtual void run() = 0;
    virtual void quit() = 0;
    virtual void openURL(const std::string& url) = 0;
    virtual void setCursorVisible(bool visible) = 0;
    /// The road by which this back-end's input reaches the stage; the program's own mouse events
    /// take it too (`InputRouter::dispatchMouse`).
    [[nodiscard]] virtual InputRouter& input() = 0;
    /// The kind of rendering context: "opengl" for both back-ends (the headless one records the
    /// same draw commands a GL renderer would draw).
    [[nodiscard]] virtual std::string contextType() const { return "opengl"; }

    /// One frame: work posted to the main thread, pending input, "enterFrame" to everything on the
    /// stage, then the picture.
    void frame(Stage& stage);
};

}  // namespace aster
