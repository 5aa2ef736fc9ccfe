#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/display/DisplayObjectContainer.hpp"

namespace aster {

/// Numbered as the engine expects them (NO_SCALE = 2).
enum class StageScaleMode { EXACT_FIT = 0, NO_BORDER = 1, NO_SCALE = 2, SHOW_ALL = 3 };
/// Numbered as the engine expects them (TOP_LEFT = 6).
enum class StageAlign {
    BOTTOM = 0,
    BOTTOM_LEFT = 1,
    BOTTOM_RIGHT = 2,
    LEFT = 3,
    RIGHT = 4,
    TOP = 5,
    TOP_LEFT = 6,
    TOP_RIGHT = 7
};
enum class StageDisplayState { NORMAL, FULL_SCREEN, FULL_SCREEN_INTERACTIVE };

/// The root of the display list; its size is the window's. Made by the active back-end.
class Stage : public DisplayObjectContainer {
public:
    Stage(int width, int height);

    [[nodiscard]] int get_stageWidth() const { return stageWidth; }
    [[nodiscard]] int get_stageHeight() const { return stageHeight; }
    [[nodiscard]] double get_frameRate() const { return frameRate; }
    /// Frames per second; must be a positive finite number.
    double set_frameRate(double value);
    [[nodiscard]] StageDisplayState get_displayState() const { return displayState; }
    /// Asks the back-end to follow, then sends "fullScreen" when the state changed.
    StageDisplayState set_displayState(StageDisplayState value);
    /// Where key and text events go; nullptr (or an object no longer on this stage) means the stage.
    [[nodiscard]] std::shared_ptr<InteractiveObject> get_focus() const;
    std::shared_ptr<InteractiveObject> set_focus(std::shared_ptr<InteractiveObject> value);

    /// Back-end use: the window's size; sends "resize" when it changed.
    void resize(int width, int height);
    /// Sends a plain event of this type to the stage and every object on it that listens, parents
    /// before children, each as its own target (how "enterFrame" and "activate" reach objects).
    void broadcast(const char* type);
    /// Last pointer position in stage coordinates, for mouseX/mouseY.
    [[nodiscard]] Point pointerPosition() const { return pointer; }
    void setPointerPosition(const Point& position) { pointer = position; }

    StageScaleMode scaleMode = StageScaleMode::NO_SCALE;
    StageAlign align = StageAlign::TOP_LEFT;
    /// Background, 0xAARRGGBB.
    uint32_t color = 0xFF000000;
    /// Set by a window back-end to switch the window when the display state changes.
    std::function<void(StageDisplayState)> displayStateHandler;

private:
    int stageWidth;
    int stageHeight;
    double frameRate = 60;
    StageDisplayState displayState = StageDisplayState::NORMAL;
    std::weak_ptr<InteractiveObject> focus;
    Point pointer;
};

}  // namespace aster
