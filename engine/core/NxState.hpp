#pragma once

#include <functional>
#include <memory>

#include "engine/core/NxBasic.hpp"

namespace nova {

/// A screen of the game. The frame loop creates, updates, draws and destroys it.
class NxState : public NxBasic {
public:
    /// Builds the state's content; runs once the state has become current.
    virtual void create() {}
    /// Updates the state (and, later, its open sub-states).
    virtual void tryUpdate(double elapsed) { update(elapsed); }
    virtual void onResize(int32_t width, int32_t height) { (void)width, (void)height; }
    virtual void onFocus() {}
    virtual void onFocusLost() {}
    /// Asked before a switch away from this state; false refuses the switch.
    virtual bool switchTo(const std::shared_ptr<NxState>& nextState) {
        (void)nextState;
        return true;
    }
    /// The exit hook: calls `onOutroComplete` once the state may go.
    virtual void startOutro(const std::function<void()>& onOutroComplete) { onOutroComplete(); }
};

/// A state class passed as a value: makes a new state of that type.
using NxStateFactory = std::function<std::shared_ptr<NxState>()>;

template <class T>
NxStateFactory stateFactory() {
    return [] { return std::make_shared<T>(); };
}

}  // namespace nova
