#pragma once

#include "platform/display/Sprite.hpp"

namespace nova {

/// The root of the debugger overlay. An empty sprite here: nothing in this game opens the
/// debugger, so it holds no windows.
class NxDebugger : public aster::Sprite {};

}  // namespace nova
