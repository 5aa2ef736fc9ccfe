#pragma once

#include <functional>

namespace aster {

/// Work handed to the main thread by other threads. Any thread may `post`; the back-end runs
/// what was posted at the start of each frame, in the order it was posted, so a worker's results
/// reach the display list and the game between two frames and never during one.
class MainThread {
public:
    using Task = std::function<void()>;

    /// Thread-safe. The task runs at the next `runPending` on the main thread.
    static void post(Task task);
    /// Main thread: runs the tasks posted before this call; tasks they post wait for the next
    /// call. A task that throws ends the pass and leaves the tasks after it queued.
    static void runPending();
    /// Drops every queued task without running it (a back-end going away).
    static void clear();
    /// Number of queued tasks.
    [[nodiscard]] static std::size_t pending();
};

}  // namespace aster
