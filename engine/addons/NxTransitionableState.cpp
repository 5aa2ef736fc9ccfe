/*
 * Drives a state's entry and exit transitions. create calls transitionIn, which opens a Transition
 * sub-state that starts FULL and heads OUT, then closes it when its effect reports. startOutro
 * calls transitionOut, which opens one that starts EMPTY and heads IN, then calls the stored exit
 * action when it reports; while the state is exiting, that sub-state is left open. Every callback
 * goes through callback(), so a report that arrives after the state is gone does nothing. Each
 * static skip flag makes the next entry or exit finish at once and is used up by that one use.
 */
#include "engine/addons/NxTransitionableState.hpp"

namespace nova {

// An empty argument takes the static default as it is at construction; a later change of the
// default does not reach states that already exist.
NxTransitionableState::NxTransitionableState(std::shared_ptr<TransitionData> TransIn,
                                             std::shared_ptr<TransitionData> TransOut)
    : transIn(TransIn ? std::move(TransIn) : defaultTransIn),
      transOut(TransOut ? std::move(TransOut) : defaultTransOut) {}

void NxTransitionableState::destroy() {
    NxState::destroy();
    transIn = nullptr;
    transOut = nullptr;
    _onExit = nullptr;
}

void NxTransitionableState::create() {
    NxState::create();
    transitionIn();
}

void NxTransitionableState::startOutro(const std::function<void()>& onOutroComplete) {
    if (!get_hasTransOut()) {
        if (onOutroComplete) onOutroComplete();
        return;
    }
    // Nothing in this file clears this flag, so the exit transition is started at most once per
    // state.
    if (_exiting) return;
    _exiting = true;
    transitionOut(onOutroComplete);
    // A skipped exit still opens and starts the transition, then reports at once; its sub-state
    // stays open because _exiting is already set.
    if (skipNextTransOut) {
        skipNextTransOut = false;
        finishTransOut();
    }
}

void NxTransitionableState::transitionIn() {
    if (!get_hasTransIn()) return;
    if (skipNextTransIn) {
        skipNextTransIn = false;
        finishTransIn();
        return;
    }
    // Kinds other than fade or tiles give no transition, so no sub-state is opened and nothing
    // later closes one.
    const auto transition = createTransition(transIn);
    if (!transition) return;
    // Status first and callback before start: an effect that ends at once still reports.
    transition->setStatus(EffectStatus::FULL);
    openSubState(transition);
    transition->set_finishCallback(callback(&NxTransitionableState::finishTransIn));
    // OUT makes the effect's end status EMPTY, so the entry runs from covered (FULL) to uncovered.
    transition->start(EffectStatus::OUT);
}

void NxTransitionableState::transitionOut(const std::function<void()>& OnExit) {
    // Stored first so that finishTransOut, reached later through the effect's report or a skip,
    // finds the action to run.
    _onExit = OnExit;
    if (!get_hasTransOut()) {
        if (_onExit) _onExit();
        return;
    }
    const auto transition = createTransition(transOut);
    if (!transition) return;
    transition->setStatus(EffectStatus::EMPTY);
    openSubState(transition);
    transition->set_finishCallback(callback(&NxTransitionableState::finishTransOut));
    transition->start(EffectStatus::IN);
}

void NxTransitionableState::finishTransIn() { closeSubState(); }

void NxTransitionableState::finishTransOut() {
    transOutFinished = true;
    // Through startOutro the covering sub-state stays open until the action leaves the state; a
    // direct transitionOut closes it here.
    if (!_exiting) closeSubState();
    // A copy: the action may switch the state and so destroy this one.
    if (const auto onExit = _onExit) onExit();
}

std::shared_ptr<Transition> NxTransitionableState::createTransition(const std::shared_ptr<TransitionData>& data) {
    if (!data || (data->type != TransitionKind::FADE && data->type != TransitionKind::TILES)) return nullptr;
    return std::make_shared<Transition>(data);
}

bool NxTransitionableState::get_hasTransIn() const { return transIn && transIn->type != TransitionKind::NONE; }

bool NxTransitionableState::get_hasTransOut() const { return transOut && transOut->type != TransitionKind::NONE; }

// The lambda holds only a weak reference, so it neither keeps the state alive nor calls into it
// once it is gone.
std::function<void()> NxTransitionableState::callback(void (NxTransitionableState::*method)()) {
    std::weak_ptr<NxBasic> held = weak_from_this();
    return [held, this, method] {
        if (const auto alive = held.lock()) (this->*method)();
    };
}

}  // namespace nova
