#pragma once

#include <cstdint>

namespace game {

/// One line of a chart: when characters rise, how long they stay up and how many of each kind.
struct Cue {
    /// Music position in milliseconds at which the cue is due (the chart's time plus the offset).
    int32_t time = 0;
    /// Seconds a character stays fully risen; not a number when the chart's hold has no digit.
    double hold = 0;
    /// Title characters shown (0-9).
    int32_t tibbo = 0;
    /// `zidi` shown (0-9).
    int32_t zidi = 0;
};

}  // namespace game
