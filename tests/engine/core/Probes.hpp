#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/NxCamera.hpp"
#include "engine/core/NxTypedGroup.hpp"
#include "engine/input/INxInputManager.hpp"

namespace nova::test {

using Log = std::vector<std::string>;

/// A member that writes what is done to it into a shared log.
class Probe : public NxBasic {
public:
    Probe(Log* log, std::string name) : log(log), name(std::move(name)) {}
    void update(double) override { note("update"); }
    void draw() override {
        note("draw");
        drawnOn = NxCamera::_defaultCameras;
    }
    void kill() override {
        note("kill");
        NxBasic::kill();
    }
    void revive() override {
        note("revive");
        NxBasic::revive();
    }
    void destroy() override {
        note("destroy");
        NxBasic::destroy();
    }
    void note(const std::string& what) const {
        if (log) log->push_back(name + "." + what);
    }

    Log* log;
    std::string name;
    std::shared_ptr<NxCameraList> drawnOn;
};

/// A probe that, when next updated, runs an action once (on its group, its state...).
class Actor : public Probe {
public:
    using Probe::Probe;
    void update(double elapsed) override {
        Probe::update(elapsed);
        if (action) std::exchange(action, nullptr)();
    }
    std::function<void()> action;
};

inline std::shared_ptr<Probe> probe(Log& log, const std::string& name) {
    return std::make_shared<Probe>(&log, name);
}

/// A group that logs when its own `exists` flag changes, so the log shows whether it goes
/// before or after its members.
class LoggedGroup : public NxGroup {
public:
    LoggedGroup(Log* log, std::string name) : log(log), name(std::move(name)) {}
    bool set_exists(bool value) override {
        log->push_back(name + (value ? ".exists" : ".gone"));
        return NxGroup::set_exists(value);
    }
    Log* log;
    std::string name;
};

/// An input manager that only notes its resets.
class ResetRecorder : public INxInputManager {
public:
    explicit ResetRecorder(Log* log) : log(log) {}
    void reset() override { log->push_back("inputs.reset"); }
    void update() override {}
    void onFocus() override {}
    void onFocusLost() override {}
    void destroy() override {}
    Log* log;
};

}  // namespace nova::test
