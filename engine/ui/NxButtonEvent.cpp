#include "engine/ui/NxButtonEvent.hpp"

#include <utility>

#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/motion/NxSound.hpp"

namespace nova {

NxButtonEvent::NxButtonEvent(std::function<void()> Callback, std::shared_ptr<NxSound> sound)
    : callback(std::move(Callback)), sound(std::move(sound)) {}

void NxButtonEvent::fire() {
    // A copy runs: the callback may destroy this event, which empties `callback`. A destroyed
    // event then has no sound left to play.
    if (const auto action = callback) action();
    if (sound) sound->play(true);
}

void NxButtonEvent::destroy() {
    callback = nullptr;
    sound = NxDestroyUtil::destroy(sound);
}

}  // namespace nova
