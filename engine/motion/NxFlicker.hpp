#pragma once

#include <functional>
#include <memory>

#include "engine/foundation/INxDestroyable.hpp"

namespace nova {

class NxObject;
class NxTimer;

/// Ties a flickering object to the timer that drives it and to its two callbacks. Nothing fills,
/// starts or steps a record yet; it only knows how to let go of what it refers to.
class NxFlicker : public INxDestroyable {
public:
    using Callback = std::function<void(NxFlicker&)>;

    NxFlicker() = default;
    ~NxFlicker() override = default;

    /// Empties all four references; the object and the timer are left as they are.
    void destroy() override;

    /// Not owned: the object and the timer belong to their own owners.
    std::weak_ptr<NxObject> object;
    std::weak_ptr<NxTimer> timer;
    Callback completionCallback;
    Callback progressCallback;
};

}  // namespace nova
