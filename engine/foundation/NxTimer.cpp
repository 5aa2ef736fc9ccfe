#include "engine/foundation/NxTimer.hpp"

#include <cmath>
#include <limits>

#include "engine/foundation/NxError.hpp"

namespace nova {

NxTimer::NxTimer(const std::shared_ptr<NxTimerManager>& manager) : manager(manager ? manager : globalManager) {}

std::shared_ptr<NxTimer> NxTimer::start(double time, Callback onComplete, int32_t loops) {
    auto self = weak_from_this().lock();
    // The manager keeps a shared reference; a timer owned any other way could dangle in its list.
    if (!self) throw NxError("NxTimer.start: the timer is not held by a shared_ptr");
    if (loops == std::numeric_limits<int32_t>::min()) throw NxError("NxTimer.start: loops out of range");

    auto owner = manager.lock();
    if (owner && !_inManager) {
        owner->add(self);
        _inManager = true;
    }
    this->time = std::abs(time);
    this->loops = std::abs(loops);
    active = true;
    finished = false;
    this->onComplete = std::move(onComplete);
    _timeCounter = 0;
    _loopsCounter = 0;
    return self;
}

void NxTimer::cancel() {
    active = false;
    finished = true;
    auto owner = manager.lock();
    if (!owner || !_inManager) return;
    if (auto self = weak_from_this().lock()) owner->remove(self);
    _inManager = false;
}

void NxTimer::update(double elapsed) {
    _timeCounter += elapsed;
    while (_timeCounter >= time && active && !finished) {
        const double before = _timeCounter;
        _timeCounter -= time;
        // An endless timer may count past the largest integer; wrapping still shows a change.
        _loopsCounter = static_cast<int32_t>(static_cast<uint32_t>(_loopsCounter) + 1u);
        if (loops > 0 && _loopsCounter >= loops) finished = true;
        // A loop that does not lower the count (zero or negative time, a time too small to
        // register, an infinite count) would repeat forever: an endless timer then ends one loop
        // per step.
        if (loops == 0 && !(_timeCounter < before)) break;
    }
}

void NxTimer::onLoopFinished() {
    if (finished) cancel();
    if (onComplete) {
        // The callback may start the timer again with another callback, replacing this one
        // while it runs.
        const Callback callback = onComplete;
        callback(*this);
    }
}

void NxTimer::destroy() { onComplete = nullptr; }

}  // namespace nova
