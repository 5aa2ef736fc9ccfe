/*
 * Drives one tween through its passes. `update` adds elapsed time, waits out the current delay and
 * sets `scale` from the eased progress; it raises `onStart` once per pass and `onUpdate` until the
 * pass ends, then marks the tween finished. The manager later calls `finish`. That counts the
 * execution and fires `onComplete`, then either stops the tween (a ONESHOT also leaves its
 * manager) or, for LOOPING and PINGPONG, restarts it. Chains are shared lists: the first tween is
 * started in the manager and handed the rest.
 */
#include "engine/motion/NxTween.hpp"

#include <algorithm>
#include <cmath>

#include "engine/foundation/NxError.hpp"
#include "engine/motion/NumTween.hpp"
#include "engine/motion/NxTweenManager.hpp"
#include "engine/motion/VarTween.hpp"

namespace nova {

namespace {
// Throws instead of dereferencing an empty `globalManager`.
NxTweenManager& requireGlobalManager() {
    if (!NxTween::globalManager) throw NxError("Tweens need the global tween manager: create the game object first.");
    return *NxTween::globalManager;
}
}  // namespace

NxTween::NxTween(std::shared_ptr<TweenOptions> options, const std::shared_ptr<NxTweenManager>& tweenManager) {
    options = resolveTweenOptions(std::move(options));
    set_type(*options->type);
    onStart = options->onStart;
    onUpdate = options->onUpdate;
    onComplete = options->onComplete;
    ease = options->ease;
    setDelays(options->startDelay, options->loopDelay);
    // `manager` is a weak_ptr, so a tween never keeps its manager alive; every later use locks it
    // and does nothing once it is gone.
    manager = tweenManager ? tweenManager : globalManager;
}

std::shared_ptr<VarTween> NxTween::tween(const std::shared_ptr<PropertyObject>& object, const TweenValues& values,
                                         double duration, std::shared_ptr<TweenOptions> options) {
    return requireGlobalManager().tween(object, values, duration, std::move(options));
}

std::shared_ptr<NumTween> NxTween::num(double from, double to, double duration, std::shared_ptr<TweenOptions> options,
                                       std::function<void(double)> tweenFunction) {
    return requireGlobalManager().num(from, to, duration, std::move(options), std::move(tweenFunction));
}

std::shared_ptr<TweenOptions> NxTween::resolveTweenOptions(std::shared_ptr<TweenOptions> options) {
    if (!options) options = std::make_shared<TweenOptions>();
    // Writes ONESHOT into the caller's record, so a shared options object keeps that type
    // afterwards.
    if (!options->type) options->type = ONESHOT;
    return options;
}

void NxTween::destroy() {
    ease = nullptr;
    onStart = nullptr;
    onUpdate = nullptr;
    onComplete = nullptr;
    manager.reset();
    _chainedTweens = nullptr;
    _nextTweenInChain = nullptr;
}

void NxTween::update(double elapsed) {
    _secondsSinceStart += elapsed;
    // `executions` rises in `finish`, so the first pass waits `startDelay` and later ones wait
    // `loopDelay`.
    const double delay = executions > 0 ? loopDelay : startDelay;
    if (_secondsSinceStart < delay) return;
    // std::max keeps its first operand when the comparison fails, so a NaN difference passes.
    const double progress = std::max(_secondsSinceStart - delay, 0.0) / duration;
    scale = ease ? ease(progress) : progress;
    if (backward) scale = 1 - scale;
    // Strictly after the delay, and `start` clears `_running`, so `onStart` fires once per pass.
    if (_secondsSinceStart > delay && !_running) {
        _running = true;
        call(onStart, *this);
    }
    // The last step snaps `scale` to its exact end (0 when backward) and raises no `onUpdate`; the
    // manager sees `finished` and calls `finish`.
    if (_secondsSinceStart >= delay + duration) {
        scale = backward ? 0 : 1;
        finished = true;
    } else {
        call(onUpdate, *this);
    }
}

void NxTween::finish() {
    // Leaving the manager may drop the last other reference.
    const auto self = weak_from_this().lock();
    ++executions;
    call(onComplete, *this);
    // Strips the direction flag so the base kind can be compared, e.g. PERSIST | BACKWARD = 17
    // gives 1.
    const int32_t kind = type & ~BACKWARD;
    if (kind == PERSIST || kind == ONESHOT) {
        set_active(false);
        _running = false;
        finished = true;
        processTweenChain();
        _secondsSinceStart = startDelay + duration;
        if (kind == ONESHOT) {
            // `remove` destroys by default; `self` keeps the tween alive until `finish` returns.
            if (auto owner = manager.lock()) owner->remove(shared_from_this());
        }
    }
    if (kind == LOOPING || kind == PINGPONG) {
        _secondsSinceStart = _delayToUse + std::fmod(_secondsSinceStart - _delayToUse, duration);
        scale = std::max(_secondsSinceStart - _delayToUse, 0.0) / duration;
        if (ease && scale > 0 && scale < 1) scale = ease(scale);
        // PINGPONG flips `backward` on every pass, so `update` inverts `scale` on alternate
        // passes.
        if (kind == PINGPONG) {
            backward = !backward;
            if (backward) scale = 1 - scale;
        }
        // When the tween is active, `start` resets the clock and now picks `loopDelay`. Otherwise
        // the restart waits for `set_active`.
        restart();
    }
}

std::shared_ptr<NxTween> NxTween::start() {
    _waitingForRestart = false;
    _secondsSinceStart = 0;
    _delayToUse = executions > 0 ? loopDelay : startDelay;
    // A zero-duration tween stays inactive, so the manager's walk skips it and `update` never
    // divides by zero.
    if (duration == 0) {
        set_active(false);
        return shared_from_this();
    }
    set_active(true);
    _running = false;
    finished = false;
    return shared_from_this();
}

void NxTween::restart() {
    if (active) {
        start();
    } else {
        _waitingForRestart = true;
    }
}

bool NxTween::set_active(bool value) {
    active = value;
    // `start` clears `_waitingForRestart` before calling `set_active(true)`, which stops this from
    // recursing.
    if (_waitingForRestart) restart();
    return value;
}

void NxTween::cancel() {
    // Held because `remove` destroys the tween and may drop the list's reference.
    const auto self = weak_from_this().lock();
    setVarsOnEnd();
    // Runs before `remove`, whose `destroy` clears the chain.
    processTweenChain();
    if (auto owner = manager.lock()) owner->remove(shared_from_this());
}

void NxTween::setVarsOnEnd() {
    set_active(false);
    _running = false;
    finished = true;
}

void NxTween::onEnd() {
    setVarsOnEnd();
    processTweenChain();
}

std::shared_ptr<NxTween> NxTween::setDelays(std::optional<double> newStartDelay, std::optional<double> newLoopDelay) {
    // Absent delays become 0; the setters make negative ones positive.
    set_startDelay(newStartDelay.value_or(0));
    set_loopDelay(newLoopDelay.value_or(0));
    // Called from the constructor, `weak_from_this` is still empty, so the result there is null.
    return weak_from_this().lock();
}

double NxTween::set_startDelay(double value) {
    const double d = std::fabs(value);
    // `_delayToUse` follows `startDelay` only until the first pass completes.
    if (executions == 0) _delayToUse = d;
    startDelay = d;
    return d;
}

double NxTween::set_loopDelay(double value) {
    const double d = std::fabs(value);
    if (executions > 0) {
        const double progress = std::max(_secondsSinceStart - _delayToUse, 0.0);
        const double extra = std::max(d - loopDelay, 0.0);
        _delayToUse = d;
        // `progress / duration * duration` is just `progress`. E.g. clock 4, `_delayToUse` 1, old
        // `loopDelay` 1, new 3: progress 3, extra 2, clock 5, `_delayToUse` 3.
        _secondsSinceStart = progress / duration * duration + extra;
    }
    loopDelay = d;
    return d;
}

int32_t NxTween::set_type(int32_t value) {
    if (value == 0) {
        value = ONESHOT;
    } else if (value == BACKWARD) {
        value = PERSIST | BACKWARD;
    }
    type = value;
    backward = (type & BACKWARD) > 0;
    return type;
}

void NxTween::setChain(const std::shared_ptr<Chain>& previousChain) {
    if (!previousChain) return;
    // The first chain is shared, not copied; a later join builds a new list so the shared one is
    // left unaltered.
    if (!_chainedTweens) {
        _chainedTweens = previousChain;
        return;
    }
    auto joined = std::make_shared<Chain>(*_chainedTweens);
    joined->insert(joined->end(), previousChain->begin(), previousChain->end());
    _chainedTweens = std::move(joined);
}

void NxTween::processTweenChain() {
    if (!_chainedTweens || _chainedTweens->empty()) return;
    // The rest of the list must still be held when `doNextTween` passes it on, so it is dropped
    // only afterwards.
    _nextTweenInChain = _chainedTweens->front();
    _chainedTweens->erase(_chainedTweens->begin());
    doNextTween(_nextTweenInChain);
    _chainedTweens = nullptr;
}

void NxTween::doNextTween(const std::shared_ptr<NxTween>& next) {
    if (!next) return;
    // An already active tween is neither restarted nor added again, but it still takes the rest of
    // the chain.
    if (!next->active) {
        next->start();
        if (auto owner = manager.lock()) owner->add(next);
    }
    next->setChain(_chainedTweens);
}

}  // namespace nova
