#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/foundation/NxRegex.hpp"
#include "game/script/Cue.hpp"

namespace game {

/// Reads a track's chart: lines of "time hold tibbo zidi" (milliseconds, seconds, two counts),
/// one space apart. Every other line is skipped without a word.
class Script {
public:
    Script() = delete;

    /// The chart-line pattern, compiled once.
    inline static const nova::NxRegex SCRIPT_REGEX{R"(^(\d+) ([\.\d]+) (\d) (\d)$)"};

    /// The cues of the chart under the asset path, in file order, each `offset` milliseconds
    /// earlier or later. A chart that is missing or unreadable is traced with its path and gives
    /// no cues.
    [[nodiscard]] static std::vector<Cue> load(const std::string& path, int32_t offset);
    /// The cues of a chart's bytes. A line whose time does not fit a 32-bit integer, alone or
    /// with the offset, is skipped like any line that does not match.
    [[nodiscard]] static std::vector<Cue> parse(std::string_view bytes, int32_t offset);
};

}  // namespace game
