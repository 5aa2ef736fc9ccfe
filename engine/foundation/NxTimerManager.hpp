#pragma once

#include <memory>
#include <vector>

#include "engine/core/NxBasic.hpp"
#include "engine/foundation/NxCallback.hpp"
#include "engine/foundation/NxSignal.hpp"

namespace nova {

class NxTimer;

/// Steps every running timer; a global plugin, never drawn. Empties itself before every state
/// switch, so timers do not outlive the state that started them.
class NxTimerManager : public NxBasic {
public:
    NxTimerManager();
    ~NxTimerManager() override;

    /// Appends the timer. A timer of this manager that is already listed is not listed twice.
    void add(const std::shared_ptr<NxTimer>& timer);
    /// Takes the timer out by moving the last one into its place; the order is not kept.
    void remove(const std::shared_ptr<NxTimer>& timer);
    /// Drops every timer; a dropped timer counts as out of the manager, so it can be started again.
    void clear();
    /// Steps every running timer, then calls back the ones that ended a loop, in stepping order.
    void update(double elapsed) override;
    void destroy() override;

    std::vector<std::shared_ptr<NxTimer>> _timers;

private:
    void dropAll();
    void stopListening();

    NxCallback<> stateSwitchListener;
    /// The signal `clear` was added to; the hub may be replaced before this manager goes.
    std::weak_ptr<NxSignal0> stateSwitchSignal;
};

}  // namespace nova
