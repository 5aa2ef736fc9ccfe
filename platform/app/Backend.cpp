/*
 * Fixes each back-end's frame order, so ENTER_FRAME handlers see this frame's input and posted
 * work before rendering.
 */
#include "platform/app/Backend.hpp"

#include "platform/app/MainThread.hpp"
#include "platform/display/Stage.hpp"

namespace aster {

void Backend::frame(Stage& stage) {
    MainThread::runPending();
    pumpEvents(stage);
    stage.broadcast(Event::ENTER_FRAME);
    render(stage);
}

}  // namespace aster
