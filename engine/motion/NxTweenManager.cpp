/*
 * Keeps a flat list of tweens and steps them. `update` advances each active tween and collects
 * those that report finished, and only after the walk does it call `finish` on them. New tweens
 * are built with this manager as their owner and then appended. A listener bound to `clear` is
 * added to the pre-state-switch signal at construction and taken off in `destroy`.
 */
#include "engine/motion/NxTweenManager.hpp"

#include <algorithm>

#include "engine/core/NxG.hpp"
#include "engine/motion/NumTween.hpp"
#include "engine/motion/NxTween.hpp"
#include "engine/motion/VarTween.hpp"

namespace nova {

NxTweenManager::NxTweenManager() : stateSwitchListener(NxCallback<>::bind(this, &NxTweenManager::clear)) {
    visible = false;
    if (NxG::signals) NxG::signals->preStateSwitch->add(stateSwitchListener);
}

std::shared_ptr<VarTween> NxTweenManager::tween(const std::shared_ptr<PropertyObject>& object,
                                                const TweenValues& values, double duration,
                                                std::shared_ptr<TweenOptions> options) {
    // `self` needs this manager to be owned by a shared_ptr; otherwise `shared_from_this` throws.
    auto made = std::make_shared<VarTween>(std::move(options), self());
    // If this throws, `made` is not yet in the list, so nothing is kept.
    made->tween(object, values, duration);
    return add(made);
}

std::shared_ptr<NumTween> NxTweenManager::num(double from, double to, double duration,
                                              std::shared_ptr<TweenOptions> options,
                                              std::function<void(double)> tweenFunction) {
    auto made = std::make_shared<NumTween>(std::move(options), self());
    made->tween(from, to, duration, std::move(tweenFunction));
    return add(made);
}

void NxTweenManager::append(const std::shared_ptr<NxTween>& tween, bool start) {
    _tweens.push_back(tween);
    if (start) tween->start();
}

std::shared_ptr<NxTween> NxTweenManager::remove(const std::shared_ptr<NxTween>& tween, bool destroy) {
    if (!tween) return nullptr;
    tween->set_active(false);
    if (destroy) tween->destroy();
    const auto found = std::find(_tweens.begin(), _tweens.end(), tween);
    if (found != _tweens.end()) {
        *found = std::move(_tweens.back());
        _tweens.pop_back();
    }
    return tween;
}

void NxTweenManager::clear() {
    // Taken out first: a tween's destroy must not see a list it is being walked from.
    std::vector<std::shared_ptr<NxTween>> tweens;
    tweens.swap(_tweens);
    for (const auto& tween : tweens) {
        if (!tween) continue;
        tween->set_active(false);
        tween->destroy();
    }
}

void NxTweenManager::update(double elapsed) {
    // Reserves nothing until a tween finishes.
    std::vector<std::shared_ptr<NxTween>> finishedList;
    // The length is read before every step: callbacks may add or remove tweens meanwhile.
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        // Null slots and inactive tweens are skipped.
        if (!_tweens[i] || !_tweens[i]->active) continue;
        // Held while it runs: a callback may take it out of the list.
        const std::shared_ptr<NxTween> tween = _tweens[i];
        tween->update(elapsed);
        if (tween->finished) finishedList.push_back(tween);
    }
    for (const auto& tween : finishedList) tween->finish();
}

void NxTweenManager::destroy() {
    NxBasic::destroy();
    if (NxG::signals) NxG::signals->preStateSwitch->remove(stateSwitchListener);
}

std::shared_ptr<NxTweenManager> NxTweenManager::self() {
    // `shared_from_this` yields the base type; the cast restores the manager type.
    return std::static_pointer_cast<NxTweenManager>(shared_from_this());
}

}  // namespace nova
