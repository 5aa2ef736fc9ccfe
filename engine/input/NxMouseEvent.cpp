/*
 * Holds one object's mouse callbacks and hit flags for the mouse event manager. The constructor
 * stores what it is given, keeps a sprite view of the object and chooses the buttons. `destroy`
 * drops every reference the record holds.
 */
#include "engine/input/NxMouseEvent.hpp"

#include <utility>

#include "engine/core/NxObject.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/input/NxMouseButton.hpp"

namespace nova {

NxMouseEvent::NxMouseEvent(std::shared_ptr<NxObject> object, NxMouseEventCallback onMouseDown,
                           NxMouseEventCallback onMouseUp, NxMouseEventCallback onMouseOver,
                           NxMouseEventCallback onMouseOut, bool mouseChildren, bool mouseEnabled,
                           bool pixelPerfect, std::optional<std::vector<int32_t>> mouseButtons)
    : object(std::move(object)),
      onMouseDown(std::move(onMouseDown)),
      onMouseUp(std::move(onMouseUp)),
      onMouseOver(std::move(onMouseOver)),
      onMouseOut(std::move(onMouseOut)),
      mouseChildren(mouseChildren),
      mouseEnabled(mouseEnabled),
      pixelPerfect(pixelPerfect),
      sprite(std::dynamic_pointer_cast<NxSprite>(this->object)),
      mouseButtons(mouseButtons ? std::move(*mouseButtons) : std::vector<int32_t>{NxMouseButton::kLeft}) {}

void NxMouseEvent::destroy() {
    object = nullptr;
    onMouseDown = nullptr;
    onMouseUp = nullptr;
    onMouseClick = nullptr;
    onMouseDoubleClick = nullptr;
    onMouseOver = nullptr;
    onMouseOut = nullptr;
    onMouseMove = nullptr;
    onMouseWheel = nullptr;
    sprite = nullptr;
    mouseButtons.clear();
}

}  // namespace nova
