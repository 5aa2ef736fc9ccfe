#pragma once

#include <cstdint>
#include <memory>

#include "engine/foundation/NxRange.hpp"
#include "engine/graphics/NxTextFormat.hpp"

namespace nova {

/// A format over the characters from `range.start` to `range.end` (exclusive) of a text.
class NxTextFormatRange {
public:
    NxTextFormatRange(std::shared_ptr<NxTextFormat> format, int32_t start, int32_t end)
        : range(start, end), format(std::move(format)) {}

    NxRange<int32_t> range;
    std::shared_ptr<NxTextFormat> format;
};

}  // namespace nova
