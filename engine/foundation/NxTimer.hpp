#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/foundation/INxDestroyable.hpp"
#include "engine/foundation/NxTimerManager.hpp"

namespace nova {

/// A countdown in game time that runs once, a given number of times or without end. It does not
/// advance itself: its manager steps it and calls back after each step in which a loop ended.
/// Timers must be owned by a `std::shared_ptr` to be started.
class NxTimer : public INxDestroyable, public std::enable_shared_from_this<NxTimer> {
public:
    using Callback = std::function<void(NxTimer&)>;

    /// Without a manager the timer takes the global manager of this moment.
    explicit NxTimer(const std::shared_ptr<NxTimerManager>& manager = nullptr);

    /// (Re)starts the countdown with the absolute values of `time` and `loops`; 0 loops runs
    /// without end. Puts the timer into its manager unless it is already there.
    std::shared_ptr<NxTimer> start(double time = 1, Callback onComplete = nullptr, int32_t loops = 1);
    /// Stops the timer for good and takes it out of its manager.
    void cancel();
    /// Counts `elapsed` seconds and the loops they complete; called by the manager.
    void update(double elapsed);
    /// Leaves the manager when the last loop is done, then calls `onComplete`.
    void onLoopFinished();
    /// Drops the callback only; the timer stays where it is.
    void destroy() override;

    /// The manager made by the plugin front-end.
    inline static std::shared_ptr<NxTimerManager> globalManager;

    /// Not owned: the manager owns the timers it steps.
    std::weak_ptr<NxTimerManager> manager;
    double time = 0;
    int32_t loops = 0;
    bool active = false;
    bool finished = false;
    Callback onComplete;
    double _timeCounter = 0;
    int32_t _loopsCounter = 0;
    bool _inManager = false;
};

}  // namespace nova
