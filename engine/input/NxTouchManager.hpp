#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/input/INxInputManager.hpp"
#include "platform/events/EventDispatcher.hpp"
#include "platform/events/ListenerGroup.hpp"

namespace aster {
class TouchEvent;
}  // namespace aster

namespace nova {

class NxTouch;

/// Turns the stage's touch events into `NxTouch` objects, one per finger that is down or has
/// just been lifted. Finished touches are pooled and reused, most recently pooled first.
class NxTouchManager : public INxInputManager {
public:
    using TouchList = std::vector<std::shared_ptr<NxTouch>>;

    /// Switches the platform to touch-point events and listens on the application's stage.
    NxTouchManager();
    ~NxTouchManager() override;
    NxTouchManager(const NxTouchManager&) = delete;
    NxTouchManager& operator=(const NxTouchManager&) = delete;

    void handleTouchBegin(const aster::TouchEvent& event);
    /// Ignored for a touch point id that has no listed touch.
    void handleTouchMove(const aster::TouchEvent& event);
    /// Ignored for a touch point id that has no listed touch; the touch stays listed.
    void handleTouchEnd(const aster::TouchEvent& event);
    /// The touch now active for `touchPointID`: a pooled one if any, else a new one.
    std::shared_ptr<NxTouch> recycle(int32_t x, int32_t y, int32_t touchPointID, double pressure);
    /// Lists the touch under its input's ID, replacing any touch cached under it. Throws NxError
    /// for a null or destroyed touch.
    std::shared_ptr<NxTouch> add(const std::shared_ptr<NxTouch>& touch);
    /// The oldest listed touch; none when no finger is tracked.
    [[nodiscard]] std::shared_ptr<NxTouch> getFirst() const;
    /// The touches just pressed in this step, in list order: into `array` (emptied first) when
    /// given, else into a new list.
    std::shared_ptr<TouchList> justStarted(std::shared_ptr<TouchList> array = nullptr) const;

    /// Updates every touch; one released for a whole step goes back to the pool.
    void update() override;
    /// Pools every listed touch at once: no just-released step, no swipe.
    void reset() override;
    void onFocus() override {}
    void onFocusLost() override;
    /// Destroys every touch and stops listening to the stage.
    void destroy() override;

    /// The platform's maximum number of touch points, read by the constructor; informational.
    inline static int32_t maxTouchPoints = 0;

    TouchList list;
    TouchList _inactiveTouches;
    std::unordered_map<int32_t, std::shared_ptr<NxTouch>> _touchesCache;

private:
    [[nodiscard]] std::shared_ptr<NxTouch> cached(int32_t touchPointID) const;
    /// Drops the stage listeners; safe to repeat.
    void detach();

    aster::ListenerGroup stageListeners;
};

}  // namespace nova
