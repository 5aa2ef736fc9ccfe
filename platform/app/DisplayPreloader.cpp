/*
 * Shows a loading screen while a set of asset libraries load, then calls the start handler once.
 * `load` registers the screen's "unload" listener, puts the screen on the root sprite, starts
 * every library and renders one frame. Byte counts are kept per library and summed into each
 * "progress" event. When the last library completes, `onLoaded` dispatches a cancelable
 * "complete", and `finish` runs only after loading is done and either that event was not cancelled
 * or the screen has already unloaded. The shared `alive` flag, cleared in the destructor, makes
 * progress and completion callbacks that arrive later return without touching the object.
 */
#include "platform/app/DisplayPreloader.hpp"

#include <numeric>

#include "platform/Error.hpp"
#include "platform/app/Backend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/assets/LibraryLoad.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/events/ProgressEvent.hpp"

namespace aster {

DisplayPreloader::DisplayPreloader(std::shared_ptr<DisplayObject> screen, StartHandler start)
    : screen(std::move(screen)), start(std::move(start)) {
    if (!this->screen) throw Error("DisplayPreloader: no loading screen");
}

DisplayPreloader::~DisplayPreloader() {
    *alive = false;
    if (unloadListener != 0) screen->removeEventListener(ProgressEvent::UNLOAD, unloadListener);
}

void DisplayPreloader::addLibraryName(const std::string& name) { names.push_back(name); }

void DisplayPreloader::load() {
    // "unload" counts from the start: a screen with no minimum time may be done before the
    // libraries are.
    unloadListener = screen->addEventListener(ProgressEvent::UNLOAD, [this](Event&) {
        // The listener removes itself. Zeroing the id stops `finish` and the destructor from
        // removing it a second time.
        screen->removeEventListener(ProgressEvent::UNLOAD, unloadListener);
        unloadListener = 0;
        unloaded = true;
        if (auto* parent = screen->get_parent()) parent->removeChild(screen.get());
        // `waitingForUnload` is set only after a cancelled "complete". An unload that comes
        // earlier only records `unloaded`, which `onLoaded` then honours.
        if (waitingForUnload) finish();
    });
    Lib::current()->addChild(screen);

    // With no names, `pending` is 0 and the check after the first render finishes at once.
    pending = names.size();
    loadedBytes.assign(names.size(), 0);
    totalBytes.assign(names.size(), 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A copy of the shared flag is captured by value, so each callback can still check it
        // after this object is gone.
        const auto alive = this->alive;
        Assets::loadLibrary(names[i])
            ->onProgress([this, alive, i](int64_t loaded, int64_t total) {
                // Once loading is done, late progress is dropped so no "progress" follows
                // "complete".
                if (!*alive || this->loaded) return;
                loadedBytes[i] = loaded;
                totalBytes[i] = total;
                // Totals cover all libraries, with a library not yet reported counting 0. For
                // example, 300 of 1000 bytes plus 0 of 500 gives a progress of 300 out of 1500.
                ProgressEvent progress(ProgressEvent::PROGRESS, false, false,
                                       static_cast<double>(std::accumulate(loadedBytes.begin(), loadedBytes.end(), int64_t{0})),
                                       static_cast<double>(std::accumulate(totalBytes.begin(), totalBytes.end(), int64_t{0})));
                screen->dispatchEvent(progress);
            })
            .onComplete([this, alive](const std::shared_ptr<AssetLibrary>&) {
                if (*alive && --pending == 0) onLoaded();
            })
            .onError([name = names[i]](const std::string& message) {
                throw Error("DisplayPreloader: library \"" + name + "\" could not be loaded: " + message);
            });
    }
    // Shown now, while the libraries are read: a frame draws after its "enterFrame", and a screen
    // with no minimum time takes itself down in the first one, so no frame would ever show it.
    Lib::backend().render(Lib::stage());
    if (pending == 0) onLoaded();
}

void DisplayPreloader::onLoaded() {
    loaded = true;
    Event complete(Event::COMPLETE, false, true);
    screen->dispatchEvent(complete);
    // Not cancelled, or already unloaded, means nothing is left to wait for.
    if (!complete.isDefaultPrevented() || unloaded) {
        finish();
        return;
    }
    waitingForUnload = true;
}

void DisplayPreloader::finish() {
    // This guards against a second start, and against an "unload" arriving before the libraries
    // are in.
    if (startCalled || !loaded) return;
    startCalled = true;
    if (unloadListener != 0) {
        screen->removeEventListener(ProgressEvent::UNLOAD, unloadListener);
        unloadListener = 0;
    }
    if (auto* parent = screen->get_parent()) parent->removeChild(screen.get());
    if (start) start();
}

}  // namespace aster
