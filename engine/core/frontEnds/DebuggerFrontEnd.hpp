#pragma once

#include <cstdint>
#include <memory>

#include "engine/foundation/NxSignal.hpp"

namespace nova {

/// Settings of the debugger overlay; the overlay itself is never opened in this game.
class DebuggerFrontEnd {
public:
    /// Decimal places of numbers in debug strings.
    int32_t precision = 3;
    std::shared_ptr<NxSignal0> visibilityChanged = std::make_shared<NxSignal0>();
    bool visible = false;
};

}  // namespace nova
