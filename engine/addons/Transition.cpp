/*
 * A sub-state that holds the one effect built from transition data and passes start, status and
 * finish-callback requests on to it; each request does nothing when the data produced no effect.
 */
#include "engine/addons/Transition.hpp"

#include "engine/addons/TransitionFade.hpp"
#include "engine/addons/TransitionTiles.hpp"

namespace nova {

Transition::Transition(const std::shared_ptr<TransitionData>& data) : NxSubState(0) {
    _effect = createEffect(data);
    if (!_effect) return;
    // Fixed to the screen whatever the camera does.
    _effect->scrollFactor->set_x(0);
    _effect->scrollFactor->set_y(0);
    add(_effect);
}

// The choice follows the data's kind text: "fade" gives TransitionFade and "tiles" gives
// TransitionTiles; null data or any other kind gives nothing.
std::shared_ptr<TransitionEffect> Transition::createEffect(const std::shared_ptr<TransitionData>& data) {
    if (!data) return nullptr;
    if (data->type == TransitionKind::FADE) return TransitionFade::create(data);
    if (data->type == TransitionKind::TILES) return TransitionTiles::create(data);
    return nullptr;
}

void Transition::start(EffectStatus status) {
    if (_effect) _effect->start(status);
}

void Transition::setStatus(EffectStatus status) {
    if (_effect) _effect->setStatus(status);
}

std::function<void()> Transition::get_finishCallback() const {
    return _effect ? _effect->finishCallback : nullptr;
}

std::function<void()> Transition::set_finishCallback(std::function<void()> callback) {
    if (!_effect) return nullptr;
    _effect->finishCallback = std::move(callback);
    // Returns the copy the effect now holds rather than the argument, which has been moved from.
    return _effect->finishCallback;
}

void Transition::destroy() {
    NxSubState::destroy();
    // Cleared after the base destroy, so even if something else keeps the effect alive its timer
    // finds no callback to run.
    if (_effect) _effect->finishCallback = nullptr;
    _effect = nullptr;
}

}  // namespace nova
