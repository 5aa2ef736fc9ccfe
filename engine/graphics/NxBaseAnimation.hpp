#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/foundation/INxDestroyable.hpp"

namespace nova {

class NxAnimationController;

/// What an animation controller plays: a named source of the index, in the sprite's frame
/// list, that the sprite shows now.
class NxBaseAnimation : public INxDestroyable, public std::enable_shared_from_this<NxBaseAnimation> {
public:
    NxBaseAnimation(NxAnimationController* Parent, std::string Name);
    ~NxBaseAnimation() override = default;

    /// Stores the index; while this is the controller's current animation the sprite shows
    /// that frame (and the controller's frame callback runs).
    virtual int32_t set_curIndex(int32_t Value);
    /// Forgets the controller and the name.
    void destroy() override;

    /// The owning controller; not owned, empty after `destroy`.
    NxAnimationController* parent = nullptr;
    std::string name;
    /// Written through `set_curIndex`.
    int32_t curIndex = 0;
};

}  // namespace nova
