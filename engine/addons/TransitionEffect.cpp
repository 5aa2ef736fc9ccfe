/*
 * Lifecycle shared by the transition effects. initEffect resets the flags and keeps the data,
 * start fixes the end status, and a subclass calls delayThenFinish once its motion is over. That
 * timer then calls onFinish, which reports through finishCallback.
 */
#include "engine/addons/TransitionEffect.hpp"

#include "engine/foundation/NxTimer.hpp"

namespace nova {

// Each subclass init calls this before building its sprites, so a reused object starts out neither
// started nor finished.
void TransitionEffect::initEffect(std::shared_ptr<TransitionData> data) {
    _finalDelayTime = 0;
    finished = false;
    _started = false;
    _data = std::move(data);
    initSpriteGroup(0, 0, 0);
}

void TransitionEffect::start(EffectStatus status) {
    _started = true;
    _endStatus = status == EffectStatus::IN ? EffectStatus::FULL : EffectStatus::EMPTY;
}

void TransitionEffect::setStatus(EffectStatus) {}

void TransitionEffect::delayThenFinish() {
    // The timer may outlive the effect: it reaches it only while someone still holds it.
    std::weak_ptr<NxBasic> held = weak_from_this();
    // The lambda captures a weak reference, so a timer that fires after the effect is gone changes
    // nothing.
    std::make_shared<NxTimer>()->start(_finalDelayTime, [held, this](NxTimer& timer) {
        if (const auto alive = held.lock()) onFinish(timer);
    });
}

void TransitionEffect::onFinish(NxTimer&) {
    finished = true;
    if (finishCallback) {
        // The local copy keeps the callable alive while it runs, even if the call destroys this
        // effect and its members.
        const auto callback = std::move(finishCallback);
        finishCallback = nullptr;
        callback();
    }
}

void TransitionEffect::destroy() {
    NxTypedSpriteGroup<NxSprite>::destroy();
    finishCallback = nullptr;
}

}  // namespace nova
