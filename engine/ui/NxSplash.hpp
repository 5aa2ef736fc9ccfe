#pragma once

#include "engine/core/NxState.hpp"

namespace nova {

/// The engine's splash state, shown before the first state unless the game skips it.
class NxSplash : public NxState {
public:
    /// The state the splash hands over to.
    inline static NxStateFactory nextState;
};

}  // namespace nova
