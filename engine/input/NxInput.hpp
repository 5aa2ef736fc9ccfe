#pragma once

#include <cstdint>

#include "engine/input/INxInput.hpp"
#include "engine/input/NxInputState.hpp"

namespace nova {

/// One pressable input. Platform reports call press/release at any time; the owner calls update
/// once per step, so an edge state is seen by exactly the step whose update first meets it. A
/// release that comes before any step has seen its press is held back until the update after the
/// just-pressed step, so a quick click is seen as pressed, then as released.
class NxInput : public INxInput {
public:
    explicit NxInput(int32_t id) : ID(id) {}
    ~NxInput() override = default;

    void press();
    /// Held back while the press is still unseen by a step (see the class note).
    void release();
    /// A release that holds nothing back, for a manager letting go of every input (a reset): a
    /// held-back release is applied first, then this one.
    void releaseAtOnce();
    /// Advances the edge states; the owner calls it once per engine step.
    virtual void update();
    /// Forces the rest state, with no just-released step.
    void reset();
    /// RELEASED also matches JUST_RELEASED and PRESSED also matches JUST_PRESSED.
    [[nodiscard]] bool hasState(NxInputState state) const;
    /// A press that no step has seen yet: a release now is held back (see the class note).
    [[nodiscard]] bool pressUnseen() const;

    [[nodiscard]] bool get_justReleased() const override;
    [[nodiscard]] bool get_pressed() const override;
    [[nodiscard]] bool get_justPressed() const override;

    int32_t ID;
    NxInputState current = NxInputState::RELEASED;
    NxInputState last = NxInputState::RELEASED;
    /// A release that waits for its press's just-pressed step to pass.
    bool releasePending = false;

private:
    void applyPendingRelease();
};

}  // namespace nova
