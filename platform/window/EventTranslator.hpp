#pragma once

#include <cstdint>
#include <map>

#include "platform/app/InputRouter.hpp"

union SDL_Event;

namespace aster {

/// Turns SDL events into the shared InputRouter calls, so window input takes the same road as
/// injected input.
class EventTranslator {
public:
    enum class Outcome { DELIVERED, IGNORED, QUIT };

    explicit EventTranslator(InputRouter& router) : router(router) {}

    /// `windowWidth` and `windowHeight` scale finger positions, which arrive as fractions of the
    /// window; `modState` is SDL's modifier state, for pointer events that carry none.
    Outcome deliver(const SDL_Event& event, int windowWidth, int windowHeight, uint16_t modState);

    /// The touch point id a finger holds until it lifts, -1 when it holds none.
    [[nodiscard]] int touchPointOf(int64_t fingerId) const;

private:
    Outcome deliverFinger(const SDL_Event& event, int windowWidth, int windowHeight);
    Outcome deliverWindow(const SDL_Event& event);

    InputRouter& router;
    /// Wheel events carry no position; they go where the pointer was last seen.
    double pointerX = 0;
    double pointerY = 0;
    /// SDL finger ids are 64-bit and arbitrary; each live finger gets the smallest free small id.
    std::map<int64_t, int> fingers;
};

}  // namespace aster
