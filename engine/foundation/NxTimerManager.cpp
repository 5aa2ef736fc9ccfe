#include "engine/foundation/NxTimerManager.hpp"

#include "engine/core/NxG.hpp"
#include "engine/foundation/NxArrayUtil.hpp"
#include "engine/foundation/NxTimer.hpp"

namespace nova {

namespace {

bool isManagedBy(const NxTimer& timer, const NxTimerManager* manager) {
    return timer.manager.lock().get() == manager;
}

}  // namespace

NxTimerManager::NxTimerManager() : stateSwitchListener(NxCallback<>::bind(this, &NxTimerManager::clear)) {
    set_visible(false);
    if (NxG::signals) {
        const auto& signal = NxG::signals->preStateSwitch;
        signal->add(stateSwitchListener);
        stateSwitchSignal = signal;
    }
}

NxTimerManager::~NxTimerManager() {
    // The listener calls back into this object: it must not outlive it.
    stopListening();
}

void NxTimerManager::add(const std::shared_ptr<NxTimer>& timer) {
    if (!timer) return;
    const bool own = isManagedBy(*timer, this);
    // Listed twice, a timer would be stepped twice per step and survive one removal.
    if (own && timer->_inManager) return;
    _timers.push_back(timer);
    if (own) timer->_inManager = true;
}

void NxTimerManager::remove(const std::shared_ptr<NxTimer>& timer) {
    if (!timer) return;
    for (std::size_t i = 0; i < _timers.size(); ++i) {
        if (_timers[i] != timer) continue;
        if (i + 1 != _timers.size()) _timers[i] = std::move(_timers.back());
        _timers.pop_back();
        if (isManagedBy(*timer, this)) timer->_inManager = false;
        return;
    }
}

void NxTimerManager::clear() { dropAll(); }

void NxTimerManager::update(double elapsed) {
    // Left empty, hence unallocated, unless a loop ends in this step.
    std::vector<std::shared_ptr<NxTimer>> looped;
    for (std::size_t i = 0; i < _timers.size(); ++i) {
        const auto& timer = _timers[i];
        if (!timer->active || timer->finished || !(timer->time >= 0)) continue;
        const int32_t loopsBefore = timer->_loopsCounter;
        timer->update(elapsed);
        if (timer->_loopsCounter != loopsBefore) looped.push_back(timer);
    }
    // Callbacks run only once every timer has advanced, so each sees the whole step done; they
    // may add, remove or clear, which is why the looped timers are held apart from the list.
    for (std::size_t i = 0; i < looped.size(); ++i) looped[i]->onLoopFinished();
}

void NxTimerManager::destroy() {
    dropAll();
    stopListening();
    NxBasic::destroy();
}

void NxTimerManager::dropAll() {
    // A dropped timer that still counted as listed could never be started into the list again.
    for (const auto& timer : _timers)
        if (timer && isManagedBy(*timer, this)) timer->_inManager = false;
    NxArrayUtil::clearArray(_timers);
}

void NxTimerManager::stopListening() {
    if (auto signal = stateSwitchSignal.lock()) signal->remove(stateSwitchListener);
    stateSwitchSignal.reset();
}

}  // namespace nova
