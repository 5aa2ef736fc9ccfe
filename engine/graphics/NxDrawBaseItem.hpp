#pragma once

#include <cstdint>

namespace nova {

/// Base of the per-camera batch items.
class NxDrawBaseItem {
public:
    virtual ~NxDrawBaseItem() = default;

    /// Item renders since the start of the current draw.
    inline static int32_t drawCalls = 0;
};

}  // namespace nova
