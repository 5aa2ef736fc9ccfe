#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The PCRE2 code width is fixed before its header is read anywhere.
#ifndef PCRE2_CODE_UNIT_WIDTH
#define PCRE2_CODE_UNIT_WIDTH 8
#endif
#include <pcre2.h>

namespace nova {

/// A compiled regular expression over byte strings: compiled once, matched many times.
/// Flags: "i" ignores case, "m" lets ^ and $ match at line ends, "s" lets . match a line end,
/// "g" makes `replace` replace every match instead of the first.
class NxRegex {
public:
    /// One successful match; group 0 is the whole match.
    class Match {
    public:
        /// True when group `index` took part in the match.
        [[nodiscard]] bool matched(std::size_t index) const;
        /// The text of group `index`; empty when the group did not take part or does not exist.
        [[nodiscard]] std::string group(std::size_t index) const;
        /// Number of groups, the whole match included.
        [[nodiscard]] std::size_t groupCount() const { return groups.size(); }
        /// Byte offset of the whole match in the subject.
        [[nodiscard]] std::size_t position() const { return _position; }
        /// Byte length of the whole match.
        [[nodiscard]] std::size_t length() const { return _length; }

    private:
        friend class NxRegex;
        std::vector<std::optional<std::string>> groups;
        std::size_t _position = 0;
        std::size_t _length = 0;
    };

    /// Throws NxError with PCRE2's message when the pattern does not compile or a flag is unknown.
    explicit NxRegex(std::string_view pattern, std::string_view flags = "");
    ~NxRegex();
    NxRegex(const NxRegex&) = delete;
    NxRegex& operator=(const NxRegex&) = delete;
    NxRegex(NxRegex&& other) noexcept;
    NxRegex& operator=(NxRegex&& other) noexcept;

    /// The first match at or after byte `start`, or nothing.
    [[nodiscard]] std::optional<Match> match(std::string_view subject, std::size_t start = 0) const;
    /// True when the pattern matches anywhere in `subject`.
    [[nodiscard]] bool test(std::string_view subject) const;
    /// `subject` with the first match (every match under "g") replaced by `replacement`, taken literally.
    [[nodiscard]] std::string replace(std::string_view subject, std::string_view replacement) const;

    [[nodiscard]] const std::string& pattern() const { return _pattern; }
    [[nodiscard]] bool global() const { return _global; }

private:
    std::string _pattern;
    pcre2_code* _code = nullptr;
    bool _global = false;
};

}  // namespace nova
