#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/foundation/NxCallback.hpp"
#include "engine/input/INxInputManager.hpp"
#include "engine/input/NxMouseButton.hpp"
#include "engine/input/NxPointer.hpp"
#include "platform/events/EventDispatcher.hpp"
#include "platform/events/ListenerGroup.hpp"

namespace aster {
class Bitmap;
class BitmapData;
class Event;
class MouseEvent;
class Sprite;
}  // namespace aster

namespace nova {

/// Makes a cursor display object; stands for a cursor class passed as a value.
using NxCursorClass = std::function<std::shared_ptr<aster::Bitmap>()>;
/// What `NxMouse::load` accepts: nothing (the default arrow), a cursor class, a bitmap, or an
/// asset key.
using NxCursorGraphic =
    std::variant<std::monostate, NxCursorClass, std::shared_ptr<aster::BitmapData>, std::string>;

/// The engine's mouse: three buttons driven by the stage's mouse events, the wheel for one
/// step, the pointer position per step, and a software or system cursor.
class NxMouse : public NxPointer, public INxInputManager {
public:
    /// Listens on the application's stage; the container will hold the software cursor.
    explicit NxMouse(std::shared_ptr<aster::Sprite> cursorContainer);
    ~NxMouse() override;
    NxMouse(const NxMouse&) = delete;
    NxMouse& operator=(const NxMouse&) = delete;

    /// Replaces the software cursor's image; visibility is left as it is.
    void load(const NxCursorGraphic& graphic = {}, double scale = 1, int32_t xOffset = 0,
              int32_t yOffset = 0);
    void showCursor();
    void hideCursor();
    void showSystemCursor();
    void hideSystemCursor();
    bool set_visible(bool value);
    bool set_useSystemCursor(bool value);

    /// Once per step: positions, cursor, buttons, then the wheel rule.
    void update() override;
    /// Rests the three buttons; wheel and positions are kept.
    void reset() override;
    void onFocus() override;
    void onFocusLost() override;
    /// Removes the stage listeners and the cursor, releases the buttons.
    void destroy() override;
    /// Applies the visibility once the first state exists, which loads the default cursor.
    void onGameStart();
    void onMouseWheel(const aster::MouseEvent& event);
    /// Releases the middle and right buttons; the left one waits for its own "mouseUp".
    void onMouseLeave(const aster::Event& event);

    /// False: presses, releases and wheel events are ignored (updates go on).
    bool enabled = true;
    /// Wheel delta of the last event before this step; 0 when none came.
    int32_t wheel = 0;
    std::shared_ptr<aster::Sprite> cursorContainer;
    /// Written through `set_visible`.
    bool visible = true;
    /// Written through `set_useSystemCursor`.
    bool useSystemCursor = false;
    std::shared_ptr<NxMouseButton> _leftButton;
    std::shared_ptr<NxMouseButton> _middleButton;
    std::shared_ptr<NxMouseButton> _rightButton;
    std::shared_ptr<aster::Bitmap> _cursor;
    std::shared_ptr<aster::BitmapData> _cursorBitmapData;
    bool _wheelUsed = false;
    bool _visibleWhenFocusLost = true;
    int32_t _prevX = 0;
    int32_t _prevY = 0;
    int32_t _prevScreenX = 0;
    int32_t _prevScreenY = 0;

protected:
    /// The two halves of `update`: the positions and the cursor image from the real pointer,
    /// then the buttons and the wheel.
    void updatePointer();
    void updateButtons();

private:
    /// Drops the stage listeners and the signal registration; safe to repeat.
    void detach();
    void setContainerVisible(bool value);

    aster::ListenerGroup stageListeners;
    NxCallback<> gameStartListener;
};

}  // namespace nova
