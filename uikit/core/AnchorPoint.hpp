#pragma once

#include <string>
#include <utility>

namespace nova {

/// One axis of an anchor: the destination's side, the side of the moved object that touches
/// it, and an offset added last.
class AnchorPoint {
public:
    AnchorPoint(double offset, std::string side, std::string flush)
        : offset(offset), side(std::move(side)), flush(std::move(flush)) {}

    double offset = 0;
    std::string side;
    std::string flush;
};

}  // namespace nova
