#pragma once

#include <functional>
#include <memory>

#include "engine/foundation/INxDestroyable.hpp"

namespace nova {

class NxSound;

/// One of a button's four events: an action and a sound, either of which may be absent.
class NxButtonEvent : public INxDestroyable {
public:
    explicit NxButtonEvent(std::function<void()> Callback = nullptr, std::shared_ptr<NxSound> sound = nullptr);

    /// Runs the callback, then plays the sound from its start.
    void fire();
    /// Drops the callback and destroys the sound.
    void destroy() override;

    std::function<void()> callback;
    std::shared_ptr<NxSound> sound;
};

}  // namespace nova
