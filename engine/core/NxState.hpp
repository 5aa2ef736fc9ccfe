#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/NxTypedGroup.hpp"
#include "engine/foundation/NxColor.hpp"
#include "engine/foundation/NxSignal.hpp"

namespace nova {

class NxSubState;

/// One screen of the game: a group of everything it shows. It can show one sub-state over
/// itself; opening and closing are requests applied at the state's next `tryUpdate`.
class NxState : public NxTypedGroup<NxBasic> {
public:
    using SubStateSignal = NxSignal1<std::shared_ptr<NxSubState>>;

    explicit NxState(int32_t maxSize = 0);

    /// Builds the screen; runs once the state has become current (a sub-state: when first opened).
    virtual void create() {}
    /// Requests `subState` for the next step; whatever is open then is closed first.
    virtual void openSubState(const std::shared_ptr<NxSubState>& subState);
    /// Requests the open sub-state's closing at the next step; a pending open still happens.
    virtual void closeSubState();
    /// The exit hook of a switch away from this state: calls `onOutroComplete` once the state may
    /// go. A state with an exit effect calls it when the effect ends.
    virtual void startOutro(const std::function<void()>& onOutroComplete);
    virtual void onResize(int32_t width, int32_t height);
    /// The cameras' background colour.
    [[nodiscard]] virtual NxColor get_bgColor();
    /// Gives every camera this background colour.
    virtual NxColor set_bgColor(NxColor color);

    /// Asked before a switch away from this state; false refuses the switch.
    virtual bool switchTo(const std::shared_ptr<NxState>& nextState);
    virtual void onFocus() {}
    virtual void onFocusLost() {}

    /// Closes the open sub-state and installs the requested one.
    void resetSubState();
    /// Updates the state and its chain of sub-states, applying each one's pending request.
    void tryUpdate(double elapsed);

    /// Draws the members (unless a sub-state hides them), then the open sub-state.
    void draw() override;
    /// Also destroys the open sub-state chain.
    void destroy() override;

    /// Announced after a sub-state has been opened; made on first read.
    [[nodiscard]] std::shared_ptr<SubStateSignal> get_subStateOpened();
    /// Announced when a sub-state is being closed; made on first read.
    [[nodiscard]] std::shared_ptr<SubStateSignal> get_subStateClosed();

    bool persistentUpdate = false;
    bool persistentDraw = true;
    bool destroySubStates = true;
    std::shared_ptr<NxSubState> subState;
    std::shared_ptr<NxSubState> _requestedSubState;
    bool _requestSubStateReset = false;
    std::shared_ptr<SubStateSignal> _subStateOpened;
    std::shared_ptr<SubStateSignal> _subStateClosed;
};

/// A state class passed as a value: makes a new state of that type.
using NxStateFactory = std::function<std::shared_ptr<NxState>()>;

template <class T>
NxStateFactory stateFactory() {
    return [] { return std::make_shared<T>(); };
}

}  // namespace nova
