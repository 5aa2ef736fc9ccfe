#pragma once

#include <memory>
#include <vector>

#include "engine/core/frontEnds/addOncePerClass.hpp"
#include "engine/input/INxInputManager.hpp"

namespace nova {

/// The input managers (keyboard, mouse, touch) in the order the loop updates them.
class InputFrontEnd {
public:
    /// Appends `input` unless a manager of the same class (short name) is listed; either way the
    /// caller gets its own argument back.
    template <class T>
    std::shared_ptr<T> add(const std::shared_ptr<T>& input) {
        return addOncePerClass(list, input);
    }

    /// Puts `newInput` in the place of `oldInput`; none when `oldInput` is not listed, or when
    /// `newInput` is empty (the loop would call through it every step).
    template <class T>
    std::shared_ptr<T> replace(const std::shared_ptr<INxInputManager>& oldInput, const std::shared_ptr<T>& newInput) {
        if (!newInput) return nullptr;
        for (auto& entry : list) {
            if (entry == oldInput) {
                entry = newInput;
                return newInput;
            }
        }
        return nullptr;
    }

    void reset() {
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->reset();
    }

    void onStateSwitch() {
        if (resetOnStateSwitch) reset();
    }

    std::vector<std::shared_ptr<INxInputManager>> list;
    bool resetOnStateSwitch = true;
};

}  // namespace nova
