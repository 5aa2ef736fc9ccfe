#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/foundation/NxCallback.hpp"
#include "engine/foundation/NxSignal.hpp"
#include "platform/events/ListenerGroup.hpp"

namespace aster {
class Event;
}

namespace nova {

/// The platform stage's pointer releases ("mouseUp", and "touchEnd" when asked), for an object
/// that ends a press when one arrives and judges the press by the status its last update left
/// (the click area, the engine's buttons). A release whose press no step has seen yet, a tap
/// quicker than a frame, would find that status still unpressed and be lost: it is held back,
/// like the pointer's own release (`NxInput`), and passed on right after the next step, whose
/// update has seen the press. Every other release is passed on at once, inside the platform's
/// event. A held-back release is passed on as a plain event of its type: the objects do not
/// read the event.
class StageReleaseListener {
public:
    using Listener = std::function<void(aster::Event&)>;

    StageReleaseListener() = default;
    ~StageReleaseListener() { clear(); }
    // The stage and the step signal hold this object's address.
    StageReleaseListener(const StageReleaseListener&) = delete;
    StageReleaseListener& operator=(const StageReleaseListener&) = delete;

    /// Listens on the active stage from now on, in place of any earlier listening.
    void listen(Listener listener, bool touches = false);
    /// Stops listening and drops a held-back release; safe to repeat.
    void clear();

private:
    void onRelease(aster::Event& event);
    /// Runs after the step that follows a held-back release.
    void afterStep();
    void stopWaiting();

    aster::ListenerGroup stageListeners;
    Listener listener;
    /// The type of the held-back release.
    std::optional<std::string> heldBack;
    NxCallback<> stepListener;
    std::weak_ptr<NxSignal0> stepSignal;
    /// What the step listener reaches this object through: a signal still runs a listener
    /// taken off during its pass, which may outlive this object.
    std::shared_ptr<StageReleaseListener*> waiting;
};

}  // namespace nova
