#pragma once

#include <cstdint>

#include "platform/display/Sprite.hpp"
#include "platform/events/EventDispatcher.hpp"

namespace aster {
class Event;
}

namespace nova {

/// The loading screen the platform's display preloader shows: turns its "addedToStage",
/// "progress" and "complete" events into the hooks `onInit`, `onUpdate` and `onLoaded`. Made with
/// `std::make_shared`; it listens on itself from construction.
class DefaultPreloader : public aster::Sprite {
public:
    DefaultPreloader();
    ~DefaultPreloader() override = default;

    virtual void onInit() {}
    /// Dispatches "unload" on this sprite: the display preloader may take it away.
    virtual void onLoaded();
    virtual void onUpdate(int32_t bytesLoaded, int32_t bytesTotal) {
        (void)bytesLoaded;
        (void)bytesTotal;
    }

    void onAddedToStage(aster::Event& event);
    void onProgress(aster::Event& event);
    void onComplete(aster::Event& event);

    /// The latest progress the display preloader reported, in bytes.
    double bytesLoaded = 0;
    double bytesTotal = 0;

private:
    aster::ListenerId addedListener = 0;
    aster::ListenerId progressListener = 0;
    aster::ListenerId completeListener = 0;
};

}  // namespace nova
