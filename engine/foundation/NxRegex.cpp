/*
 * Wraps PCRE2 for 8-bit subjects. The constructor turns flag letters into compile options,
 * compiles the pattern once and owns the compiled code until destruction or a move. Each match
 * call makes its own match data sized from the pattern, runs one search and copies the group texts
 * into a Match, so concurrent calls on one NxRegex share only the read-only compiled code. test
 * and replace are built on match, and replace alone reads the "g" flag. A moved-from object holds
 * no code and every match call on it throws.
 */
#include "engine/foundation/NxRegex.hpp"

#include <algorithm>
#include <utility>

#include "engine/foundation/NxError.hpp"

namespace nova {

namespace {

// Fills a fixed 256-unit buffer with PCRE2's text for the code; a negative length means PCRE2
// could not supply a message, and then the bare number is shown instead.
std::string pcreMessage(int code) {
    PCRE2_UCHAR buffer[256];
    int length = pcre2_get_error_message(code, buffer, sizeof(buffer));
    if (length < 0) return "error " + std::to_string(code);
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

// Owns one pcre2_match_data for the span of a single match call, so it is freed on every path,
// including when NxError is thrown. Copying is deleted because two copies would free the same
// block twice.
struct MatchData {
    // Building from the pattern gives an ovector with one pair for the whole match and one per
    // capture group.
    explicit MatchData(const pcre2_code* code) : data(pcre2_match_data_create_from_pattern(code, nullptr)) {
        if (!data) throw NxError("NxRegex: out of memory");
    }
    ~MatchData() { pcre2_match_data_free(data); }
    MatchData(const MatchData&) = delete;
    MatchData& operator=(const MatchData&) = delete;
    pcre2_match_data* data;
};

}  // namespace

bool NxRegex::Match::matched(std::size_t index) const {
    // An index past the last group reports false instead of throwing.
    return index < groups.size() && groups[index].has_value();
}

std::string NxRegex::Match::group(std::size_t index) const {
    return matched(index) ? *groups[index] : std::string();
}

// Builds the compile options from the flags before compiling. For example "gi" sets PCRE2_CASELESS
// for the compile and marks the regex global, while an empty flags string compiles with no
// options.
NxRegex::NxRegex(std::string_view pattern, std::string_view flags) : _pattern(pattern) {
    uint32_t options = 0;
    for (char flag : flags) {
        switch (flag) {
            case 'i': options |= PCRE2_CASELESS; break;
            case 'm': options |= PCRE2_MULTILINE; break;
            case 's': options |= PCRE2_DOTALL; break;
            // "g" is no PCRE2 option; only replace reads it.
            case 'g': _global = true; break;
            default: throw NxError("NxRegex: unknown flag '" + std::string(1, flag) + "'");
        }
    }
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    _code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &errorCode,
                          &errorOffset, nullptr);
    if (!_code) {
        // The offset PCRE2 reports counts code units, which are bytes at the 8-bit width the
        // header fixes.
        throw NxError("NxRegex: " + pcreMessage(errorCode) + " at offset " + std::to_string(errorOffset) + " in " +
                      std::string(pattern));
    }
}

NxRegex::~NxRegex() { pcre2_code_free(_code); }

NxRegex::NxRegex(NxRegex&& other) noexcept
    : _pattern(std::move(other._pattern)), _code(std::exchange(other._code, nullptr)), _global(other._global) {}

NxRegex& NxRegex::operator=(NxRegex&& other) noexcept {
    // Without the self-check, moving into itself would free the code and then take back the freed
    // pointer.
    if (this != &other) {
        pcre2_code_free(_code);
        _pattern = std::move(other._pattern);
        _code = std::exchange(other._code, nullptr);
        _global = other._global;
    }
    return *this;
}

std::optional<NxRegex::Match> NxRegex::match(std::string_view subject, std::size_t start) const {
    if (!_code) throw NxError("NxRegex: use after move");
    // start == size is still searched, so a pattern that can match empty text finds a match at the
    // very end.
    if (start > subject.size()) return std::nullopt;
    MatchData matchData(_code);
    int rc = pcre2_match(_code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), start, 0,
                         matchData.data, nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
    if (rc < 0) throw NxError("NxRegex: " + pcreMessage(rc));
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(matchData.data);
    uint32_t pairs = pcre2_get_ovector_count(matchData.data);
    Match result;
    result.groups.resize(pairs);
    // rc counts up to the highest group that matched; later ones stay unset.
    for (uint32_t i = 0; i < pairs && i < static_cast<uint32_t>(rc); ++i) {
        PCRE2_SIZE from = ovector[2 * i];
        PCRE2_SIZE to = ovector[2 * i + 1];
        if (from == PCRE2_UNSET) continue;
        result.groups[i] = std::string(subject.substr(from, to - from));
    }
    // Pair 0 always holds the whole match, which gives the position and length.
    result._position = ovector[0];
    result._length = ovector[1] - ovector[0];
    return result;
}

bool NxRegex::test(std::string_view subject) const { return match(subject).has_value(); }

std::string NxRegex::replace(std::string_view subject, std::string_view replacement) const {
    std::string out;
    // from marks how far the subject has been copied, and searchAt marks where the next search
    // starts.
    std::size_t from = 0;
    std::size_t searchAt = 0;
    while (auto found = match(subject, searchAt)) {
        // Copies the unmatched text between the previous match and this one.
        out.append(subject.substr(from, found->position() - from));
        out.append(replacement);
        from = found->position() + found->length();
        if (!_global) break;
        // An empty match must not stall the scan.
        if (found->length() == 0) {
            // Copies the byte after an empty match and searches again past it. For example, "x*"
            // with "g" and "-" on "ab" matches empty at 0, 1 and 2 and gives "-a-b-".
            if (from >= subject.size()) break;
            out.push_back(subject[from]);
            ++from;
        }
        searchAt = from;
    }
    // Appends the text after the last match; std::min keeps the substr start within the subject.
    out.append(subject.substr(std::min(from, subject.size())));
    return out;
}

}  // namespace nova
