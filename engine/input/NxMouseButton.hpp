#pragma once

#include <cstdint>
#include <memory>

#include "engine/foundation/INxDestroyable.hpp"
#include "engine/foundation/NxPoint.hpp"
#include "engine/input/NxInput.hpp"

namespace aster {
class Event;
}

namespace nova {

/// One button of the mouse. Presses and releases count only while `NxG::mouse` is enabled;
/// the step that first sees the button just released appends a swipe to `NxG::swipes`.
class NxMouseButton : public NxInput, public INxDestroyable {
public:
    static constexpr int32_t kLeft = -1;
    static constexpr int32_t kMiddle = -2;
    static constexpr int32_t kRight = -3;

    explicit NxMouseButton(int32_t id);

    /// The button of `NxG::mouse` with this id; none for any other id or without a mouse.
    [[nodiscard]] static std::shared_ptr<NxMouseButton> getByID(int32_t id);

    /// Stage listener: presses while `NxG::mouse` is enabled. The event is not read.
    void onDown(const aster::Event* event = nullptr);
    /// Stage listener: releases while `NxG::mouse` is enabled. The event is not read.
    void onUp(const aster::Event* event = nullptr);
    void update() override;
    void destroy() override;

    /// `NxG::mouse`'s screen position at the last just-pressed step; swipes share this point.
    std::shared_ptr<NxPoint> justPressedPosition;
    /// `NxG::game->ticks` at that step; -1 before the first press.
    int32_t justPressedTimeInTicks = -1;
};

}  // namespace nova
