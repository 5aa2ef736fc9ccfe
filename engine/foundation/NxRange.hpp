#pragma once

#include <optional>
#include <utility>

namespace nova {

/// The value a thing has at the start and at the end of something (a particle's life).
template <class T>
class NxRange {
public:
    /// Without an end the range holds the start at both ends.
    explicit NxRange(T start, std::optional<T> end = std::nullopt)
        : start(start), end(end ? std::move(*end) : start) {}

    T start;
    T end;
    bool active = true;
};

}  // namespace nova
