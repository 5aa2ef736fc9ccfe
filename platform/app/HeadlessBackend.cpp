#include "platform/app/HeadlessBackend.hpp"

#include <cmath>

#include "platform/app/Lib.hpp"
#include "platform/display/Stage.hpp"

namespace aster {

namespace {
// The router keeps a reference to the stage, so the stage must exist before the router.
Stage& installed(Backend& backend, int width, int height) {
    Lib::install(backend, width, height);
    return Lib::stage();
}
}  // namespace

HeadlessBackend::HeadlessBackend(int width, int height) : router(installed(*this, width, height)) {}

HeadlessBackend::~HeadlessBackend() { Lib::uninstall(*this); }

Stage& HeadlessBackend::stage() { return Lib::stage(); }

void HeadlessBackend::frame() { Backend::frame(stage()); }

void HeadlessBackend::run() {
    quitRequested = false;
    while (!quitRequested) {
        advance(static_cast<int>(std::lround(1000.0 / stage().get_frameRate())));
        frame();
    }
}

}  // namespace aster
