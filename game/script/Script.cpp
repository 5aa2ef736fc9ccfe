/*
 * Turns a chart's bytes into cues. parse splits the bytes on LF, drops one CR before each LF, and
 * hands each line to cueOf, which keeps only lines that SCRIPT_REGEX matches in full. wholeNumber
 * reads the time and holdSeconds the hold; the two counts are single digits. load fetches the
 * bytes from the assets, and when they are missing or the read throws it traces and returns no
 * cues.
 */
#include "game/script/Script.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/Error.hpp"
#include "platform/app/Trace.hpp"
#include "platform/assets/Assets.hpp"

namespace game {

namespace {
// An exact decimal parse of the whole string into an int32; a value that from_chars reports out of
// range, such as 3000000000, gives none.
std::optional<int32_t> wholeNumber(const std::string& digits) {
    int32_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// The longest prefix that reads as a decimal number ("1.2.3" is 1.2, "5." is 5, ".5" is 0.5); not
// a number when there is no digit at all. A hold too long for a double never runs out.
double holdSeconds(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    // When no digit is consumed, as with "." or "..", the hold is NaN.
    if (stop == text.data()) return std::numeric_limits<double>::quiet_NaN();
    // An integer part with any nonzero digit means the value overflowed, so the hold is infinite;
    // an integer part of only zeros is taken as too small and gives 0.
    if (error == std::errc::result_out_of_range) {
        for (const char* c = text.data(); c != stop && *c != '.'; ++c) {
            if (*c != '0') return std::numeric_limits<double>::infinity();
        }
        return 0;
    }
    return value;
}

std::optional<Cue> cueOf(std::string_view line, int32_t offset) {
    const auto match = Script::SCRIPT_REGEX.match(line);
    // The whole line, whatever line ends the regular-expression library was built to know.
    if (!match || match->position() != 0 || match->length() != line.size()) return std::nullopt;
    const auto time = wholeNumber(match->group(1));
    if (!time) return std::nullopt;
    // The sum is taken in 64 bits so it cannot overflow before the range check; for example,
    // 2147483000 plus an offset of 1000 is skipped.
    const int64_t shifted = static_cast<int64_t>(*time) + offset;
    if (shifted < std::numeric_limits<int32_t>::min() || shifted > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    Cue cue;
    cue.time = static_cast<int32_t>(shifted);
    cue.hold = holdSeconds(match->group(2));
    // The regex lets groups 3 and 4 be one digit only, so subtracting '0' gives 0 to 9.
    cue.tibbo = match->group(3)[0] - '0';
    cue.zidi = match->group(4)[0] - '0';
    return cue;
}
}  // namespace

std::vector<Cue> Script::parse(std::string_view bytes, int32_t offset) {
    std::vector<Cue> cues;
    std::size_t position = 0;
    while (position < bytes.size()) {
        const std::size_t feed = bytes.find('\n', position);
        const std::size_t end = feed == std::string_view::npos ? bytes.size() : feed;
        std::string_view line = bytes.substr(position, end - position);
        // Only a CR before an LF is dropped; a last line without an LF keeps its CR and then fails
        // the whole-line check.
        if (feed != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        position = feed == std::string_view::npos ? bytes.size() : feed + 1;
        if (auto cue = cueOf(line, offset)) cues.push_back(*cue);
    }
    return cues;
}

std::vector<Cue> Script::load(const std::string& path, int32_t offset) {
    std::optional<std::vector<uint8_t>> bytes;
    try {
        bytes = aster::Assets::getBytes(path);
    } catch (const aster::Error& e) {
        aster::Trace::trace("Script: cannot read the chart \"" + path + "\": " + e.what());
        return {};
    }
    if (!bytes) {
        aster::Trace::trace("Script: there is no chart \"" + path + "\"");
        return {};
    }
    // The bytes are viewed as chars without a copy; the view lives only as long as `bytes`, and
    // parse returns cues that own their data.
    return parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), offset);
}

}  // namespace game
