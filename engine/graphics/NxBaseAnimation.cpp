/*
 * Holds a named animation's frame index and forwards each change to its controller while that
 * controller plays it.
 */
#include "engine/graphics/NxBaseAnimation.hpp"

#include <utility>

#include "engine/graphics/NxAnimation.hpp"
#include "engine/graphics/NxAnimationController.hpp"

namespace nova {

NxBaseAnimation::NxBaseAnimation(NxAnimationController* Parent, std::string Name)
    : parent(Parent), name(std::move(Name)) {}

int32_t NxBaseAnimation::set_curIndex(int32_t Value) {
    curIndex = Value;
    // A null parent, as after destroy, just stores the index.
    if (parent && static_cast<const NxBaseAnimation*>(parent->_curAnim.get()) == this) parent->set_frameIndex(Value);
    return Value;
}

void NxBaseAnimation::destroy() {
    parent = nullptr;
    name.clear();
}

}  // namespace nova
