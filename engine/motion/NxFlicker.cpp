/*
 * Only `destroy` is defined here: it drops the two weak links and both callbacks.
 */
#include "engine/motion/NxFlicker.hpp"

namespace nova {

void NxFlicker::destroy() {
    object.reset();
    timer.reset();
    completionCallback = nullptr;
    progressCallback = nullptr;
}

}  // namespace nova
