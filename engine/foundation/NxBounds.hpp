#pragma once

#include <optional>
#include <utility>

namespace nova {

/// A lower and an upper end; a missing maximum takes the minimum.
template <class T>
class NxBounds {
public:
    explicit NxBounds(T min, std::optional<T> max = std::nullopt) : min(min), max(max ? std::move(*max) : min) {}

    /// Leaves `active` as it is.
    NxBounds& set(T newMin, std::optional<T> newMax = std::nullopt) {
        min = std::move(newMin);
        max = newMax ? std::move(*newMax) : min;
        return *this;
    }

    T min;
    T max;
    bool active = true;
};

}  // namespace nova
