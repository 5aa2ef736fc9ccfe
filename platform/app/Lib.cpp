/*
 * Keeps the one active back-end, its stage and the root sprite in a function-local static, so
 * every Lib accessor reads the same record. install fills the record and fails while another
 * back-end holds it. uninstall empties it only for the back-end that installed it. Both clear the
 * main-thread queue, so tasks posted for one back-end never run under the next. Accessors go
 * through require, which throws while no back-end is set.
 */
#include "platform/app/Lib.hpp"

#include "platform/Error.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/Backend.hpp"
#include "platform/app/MainThread.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"

namespace aster {

namespace {
struct Active {
    Backend* backend = nullptr;
    std::shared_ptr<Stage> stage;
    std::shared_ptr<Sprite> root;
};

Active& active() {
    static Active instance;
    return instance;
}

Active& require() {
    Active& a = active();
    if (!a.backend) throw Error("Lib: no platform back-end is active");
    return a;
}
}  // namespace

std::shared_ptr<Sprite> Lib::current() { return require().root; }

Stage& Lib::stage() { return *require().stage; }

int Lib::getTimer() { return require().backend->getTimer(); }

Backend& Lib::backend() { return *require().backend; }

bool Lib::hasBackend() { return active().backend != nullptr; }

void Lib::install(Backend& backend, int width, int height) {
    Active& a = active();
    if (a.backend) throw Error("Lib.install: another platform back-end is already active");
    // The stage is built before any shared state changes, so a failed allocation leaves the active
    // record untouched.
    auto stage = std::make_shared<Stage>(width, height);
    // The meta is the program's, set before it makes its back-end (the save and the storage
    // folder are named by it); every other service starts clean.
    const ApplicationMeta meta = Application::meta();
    Application::reset();
    Application::meta() = meta;
    MainThread::clear();
    a.backend = &backend;
    a.stage = stage;
    a.root = std::make_shared<Sprite>();
    stage->addChild(a.root);
}

void Lib::uninstall(const Backend& backend) {
    Active& a = active();
    // A back-end that is not the active one returns without effect, so an older back-end tearing
    // down cannot drop a newer one's stage.
    if (a.backend != &backend) return;
    a.backend = nullptr;
    MainThread::clear();
    a.root.reset();
    a.stage.reset();
}

}  // namespace aster
