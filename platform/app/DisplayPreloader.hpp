#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/EventDispatcher.hpp"

namespace aster {

class DisplayObject;

/// Shows a loading screen while libraries load, then starts the application. `load` puts the
/// screen on the root sprite, presents it at once and loads every named library; the screen gets
/// "progress" events (`ProgressEvent`, bytes summed over the libraries) and, once all are in, one
/// cancelable "complete". Not cancelled, the screen is taken away and `start` runs at once;
/// cancelled, that waits for the screen's "unload", which may also come before the loading ends.
/// A library that fails to load throws aster::Error from the frame that reports it. Main thread
/// only.
class DisplayPreloader {
public:
    using StartHandler = std::function<void()>;

    DisplayPreloader(std::shared_ptr<DisplayObject> screen, StartHandler start);
    ~DisplayPreloader();
    DisplayPreloader(const DisplayPreloader&) = delete;
    DisplayPreloader& operator=(const DisplayPreloader&) = delete;

    /// A library to load through its manifest path (`Assets::setLibraryPath`).
    void addLibraryName(const std::string& name);
    /// Begins; call once, with a back-end installed. The back-end presents the screen before this
    /// returns, so it is seen even when it takes itself down in its first frame (a frame draws
    /// after its "enterFrame") and before any library is in.
    void load();

    [[nodiscard]] bool started() const { return startCalled; }

private:
    void onLoaded();
    void finish();

    std::shared_ptr<DisplayObject> screen;
    StartHandler start;
    std::vector<std::string> names;
    std::vector<int64_t> loadedBytes;
    std::vector<int64_t> totalBytes;
    ListenerId unloadListener = 0;
    std::size_t pending = 0;
    bool loaded = false;
    bool waitingForUnload = false;
    bool unloaded = false;
    bool startCalled = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace aster
