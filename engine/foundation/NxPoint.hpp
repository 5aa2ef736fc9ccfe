#pragma once

// NxPoint is NxBasePoint under the name the rest of the engine uses.
#include "engine/foundation/NxBasePoint.hpp"  // IWYU pragma: export
