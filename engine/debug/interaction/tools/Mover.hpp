#pragma once

#include <memory>

#include "engine/debug/interaction/tools/Tool.hpp"
#include "engine/foundation/NxPoint.hpp"

namespace nova {

/// The tool for moving the selection: its name, shortcut, icon and cursor, and the pointer
/// position it last saw.
class Mover : public Tool {
public:
    Mover& init(Interaction* brain) override;

    std::shared_ptr<NxPoint> _lastCursorPosition;
};

}  // namespace nova
