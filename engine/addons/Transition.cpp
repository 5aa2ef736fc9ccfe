#include "engine/addons/Transition.hpp"

namespace nova {

Transition::Transition(std::shared_ptr<TransitionData> data) : data(std::move(data)) {}

void Transition::setStatus(EffectStatus value) { status = value; }

void Transition::start(EffectStatus newStatus) { started = newStatus; }

std::function<void()> Transition::set_finishCallback(std::function<void()> callback) {
    _finishCallback = std::move(callback);
    return _finishCallback;
}

void Transition::destroy() {
    _finishCallback = nullptr;
    data = nullptr;
    NxSubState::destroy();
}

}  // namespace nova
