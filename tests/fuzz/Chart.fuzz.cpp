// libFuzzer entry for the game's chart reader: the first four bytes are the offset, the rest
// the chart.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "game/script/Script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int32_t offset = 0;
    if (size >= sizeof offset) {
        std::memcpy(&offset, data, sizeof offset);
        data += sizeof offset;
        size -= sizeof offset;
    }
    const std::string_view chart(reinterpret_cast<const char*>(data), size);
    const auto cues = game::Script::parse(chart, offset);
    // A cue per line at most, each with counts of one digit.
    std::size_t lines = 1;
    for (const char c : chart) lines += c == '\n' || c == '\r';
    if (cues.size() > lines) {
        std::fprintf(stderr, "%zu cues from %zu lines\n", cues.size(), lines);
        std::abort();
    }
    for (const auto& cue : cues) {
        if (cue.tibbo < 0 || cue.tibbo > 9 || cue.zidi < 0 || cue.zidi > 9) {
            std::fprintf(stderr, "a cue of %d and %d characters\n", cue.tibbo, cue.zidi);
            std::abort();
        }
    }
    return 0;
}
