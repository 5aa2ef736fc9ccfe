#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/foundation/INxDestroyable.hpp"
#include "engine/input/NxMouseEventManager.hpp"

namespace nova {

class NxObject;
class NxSprite;

/// Mouse callbacks of one registered object, with the flags that decide how it is hit.
/// The manager owns it while it is registered.
class NxMouseEvent : public INxDestroyable {
public:
    /// No button list means the left button only. `sprite` is the object when it is a sprite.
    NxMouseEvent(std::shared_ptr<NxObject> object, NxMouseEventCallback onMouseDown,
                 NxMouseEventCallback onMouseUp, NxMouseEventCallback onMouseOver,
                 NxMouseEventCallback onMouseOut, bool mouseChildren, bool mouseEnabled, bool pixelPerfect,
                 std::optional<std::vector<int32_t>> mouseButtons = std::nullopt);

    /// Drops the object, the callbacks and the buttons; the flags keep their values.
    void destroy() override;

    /// The manager made by the plugin front-end.
    inline static std::shared_ptr<NxMouseEventManager> globalManager;

    std::shared_ptr<NxObject> object;
    NxMouseEventCallback onMouseDown;
    NxMouseEventCallback onMouseUp;
    /// Left button only: a press and a release, both over the object.
    NxMouseEventCallback onMouseClick;
    /// The second of two clicks on the object within the manager's `maxDoubleClickDelay`.
    NxMouseEventCallback onMouseDoubleClick;
    NxMouseEventCallback onMouseOver;
    /// Also sent when the object stops existing or being visible.
    NxMouseEventCallback onMouseOut;
    NxMouseEventCallback onMouseMove;
    NxMouseEventCallback onMouseWheel;
    /// False: once this record is under the pointer, records behind it are not examined.
    bool mouseChildren;
    /// False: the record is ignored.
    bool mouseEnabled;
    /// Test the sprite's pixels instead of the object's rectangle (sprites only).
    bool pixelPerfect;
    std::shared_ptr<NxSprite> sprite;
    /// Ids of the buttons (-1 left, -2 middle, -3 right) whose edges call `onMouseDown` and
    /// `onMouseUp`; an id listed twice calls twice.
    std::vector<int32_t> mouseButtons;
};

}  // namespace nova
