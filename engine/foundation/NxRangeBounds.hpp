#pragma once

#include <optional>

#include "engine/foundation/NxBounds.hpp"

namespace nova {

/// Bounds for a value at the start and at the end of something. Missing ends are filled from
/// the given ones; the constructor and `set` differ in how a missing end maximum is filled.
template <class T>
class NxRangeBounds {
public:
    /// A missing end maximum is always the start maximum.
    explicit NxRangeBounds(T startMin, std::optional<T> startMax = std::nullopt, std::optional<T> endMin = std::nullopt,
                           std::optional<T> endMax = std::nullopt)
        : start(startMin, startMax ? *startMax : startMin),
          end(endMin ? *endMin : startMin, endMax ? *endMax : start.max) {}

    /// A missing end maximum is the end minimum when one was given, else the start maximum.
    NxRangeBounds& set(T startMin, std::optional<T> startMax = std::nullopt, std::optional<T> endMin = std::nullopt,
                       std::optional<T> endMax = std::nullopt) {
        start.min = startMin;
        start.max = startMax ? *startMax : start.min;
        end.min = endMin ? *endMin : start.min;
        if (endMax) {
            end.max = *endMax;
        } else {
            end.max = endMin ? end.min : start.max;
        }
        return *this;
    }

    NxBounds<T> start;
    NxBounds<T> end;
    bool active = true;
};

}  // namespace nova
