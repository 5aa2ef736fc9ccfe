#pragma once

#include <memory>

#include "engine/input/NxMouse.hpp"

namespace nova {

/// The engine's mouse with a switch that lets code park it: while `updateGlobalScreenPosition`
/// is false, the real pointer no longer overwrites the global screen position.
class NxUIMouse : public NxMouse {
public:
    explicit NxUIMouse(std::shared_ptr<aster::Sprite> cursorContainer);
    ~NxUIMouse() override = default;

    /// The mouse's update; while parked, the global screen position it had before is put back
    /// and the world and screen positions are taken from it again, so that every reader (a
    /// button, a press-outside test, the pressed position) sees the mouse at one place.
    void update() override;

    bool updateGlobalScreenPosition = true;
};

}  // namespace nova
