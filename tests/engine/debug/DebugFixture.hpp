#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/NxG.hpp"
#include "engine/debug/Tooltip.hpp"
#include "engine/foundation/NxSave.hpp"
#include "engine/debug/Window.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "tests/engine/foundation/SaveFolderFixture.hpp"

namespace nova::test {

/// A headless stage of 853 x 480, fresh engine statics and debugger statics, and a save folder of
/// the test's own; the engine's save slot is left unbound.
class DebugFixture : public SaveFolderFixture {
protected:
    void SetUp() override {
        // Installing a back-end resets the application services, the save folder among them.
        backend = std::make_unique<aster::HeadlessBackend>();
        SaveFolderFixture::SetUp();
        NxG::restoreProgramStart();
        Window::windowAmount = 0;
        Tooltip::_tooltips.clear();
        Tooltip::_container = nullptr;
    }
    void TearDown() override {
        Tooltip::_tooltips.clear();
        Tooltip::_container = nullptr;
        NxG::restoreProgramStart();
        backend.reset();
        SaveFolderFixture::TearDown();
    }

    aster::Stage& stage() { return backend->stage(); }
    static std::shared_ptr<aster::Sprite> root() { return aster::Lib::current(); }

    /// Binds the engine's save slot, as the engine does when it starts.
    void bindSave() {
        NxG::save = std::make_shared<NxSave>();
        ASSERT_TRUE(NxG::save->bind("debugger"));
    }

    std::unique_ptr<aster::HeadlessBackend> backend;
};

}  // namespace nova::test
