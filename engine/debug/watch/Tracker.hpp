#pragma once

#include "engine/debug/watch/Watch.hpp"

namespace nova {

/// The tracker window: a `Watch` built with the same arguments, adding nothing.
class Tracker : public Watch {
public:
    using Watch::Watch;
};

}  // namespace nova
