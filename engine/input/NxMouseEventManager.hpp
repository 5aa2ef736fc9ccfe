#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/NxBasic.hpp"
#include "engine/foundation/NxCallback.hpp"
#include "engine/foundation/NxPoint.hpp"
#include "engine/foundation/NxSignal.hpp"

namespace nova {

class NxCamera;
class NxMouseEvent;
class NxObject;
class NxPointer;

using NxMouseEventList = std::vector<std::shared_ptr<NxMouseEvent>>;
/// A mouse-event callback; it receives the registered object.
using NxMouseEventCallback = std::function<void(const std::shared_ptr<NxObject>&)>;

/// Sends over, out, move, down, up, click, double-click and wheel callbacks to registered
/// objects once per step; a global plugin. The registry's order is the order of priority:
/// index 0 is examined first and counts as the topmost object.
class NxMouseEventManager : public NxBasic {
public:
    NxMouseEventManager();
    ~NxMouseEventManager() override;

    /// Registers the object in front of every earlier registration and returns its record, on
    /// which the click, double-click, move and wheel callbacks can be set. Throws NxError for a
    /// null object, an object that is already registered, or a destroyed manager.
    std::shared_ptr<NxMouseEvent> add(const std::shared_ptr<NxObject>& object,
                                      NxMouseEventCallback onMouseDown = nullptr,
                                      NxMouseEventCallback onMouseUp = nullptr,
                                      NxMouseEventCallback onMouseOver = nullptr,
                                      NxMouseEventCallback onMouseOut = nullptr, bool mouseChildren = false,
                                      bool mouseEnabled = true, bool pixelPerfect = true,
                                      std::optional<std::vector<int32_t>> mouseButtons = std::nullopt);
    /// The object's record in the registry, or nullptr.
    [[nodiscard]] std::shared_ptr<NxMouseEvent> get(const std::shared_ptr<NxObject>& object) const;
    /// The first record of `list` whose object is this object, or nullptr.
    [[nodiscard]] static std::shared_ptr<NxMouseEvent> get(const std::shared_ptr<NxObject>& object,
                                                           const NxMouseEventList& list);
    /// Destroys every registration and forgets the pointer's history; runs before every state
    /// switch, and sends no out callback.
    void removeAll();
    /// Whether the record's object lies under the mouse or any touch in one of its cameras.
    bool checkOverlap(const std::shared_ptr<NxMouseEvent>& record);
    /// One dispatch pass; the elapsed time is not read.
    void update(double elapsed) override;
    /// Leaves the manager empty and unusable.
    void destroy() override;

    /// Owns its records; the three lists after it only refer to records of the registry.
    NxMouseEventList _list;
    /// Under the pointer at the end of the last complete pass.
    NxMouseEventList _overList;
    /// Under the pointer when the left button went down, with a click or double-click callback.
    NxMouseEventList _downList;
    /// Clicked once on the last left release, waiting for a second click.
    NxMouseEventList _clickList;
    /// Game ticks of the last left release; -1 before the first.
    int32_t mouseClickedTime = -1;
    /// Scratch point of the overlap test; nullptr once destroyed.
    std::shared_ptr<NxPoint> _point;
    /// Longest time in milliseconds between the releases of a double click.
    int32_t maxDoubleClickDelay = 500;

private:
    void clearRegistry();
    bool pointerHits(const NxPointer& pointer, const NxMouseEvent& record,
                     const std::shared_ptr<NxCamera>& camera);
    /// Disconnects from the signal it was connected to, if that still exists; safe to repeat.
    void detach();

    NxCallback<> stateSwitchListener;
    std::weak_ptr<NxSignal0> stateSwitchSignal;
};

}  // namespace nova
