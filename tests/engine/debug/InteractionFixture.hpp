#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DebugFixture.hpp"
#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/core/NxState.hpp"
#include "engine/debug/NxDebugger.hpp"
#include "engine/debug/interaction/Interaction.hpp"
#include "engine/debug/interaction/tools/Tool.hpp"
#include "engine/input/NxMouse.hpp"

namespace nova::test {

/// A debugger container on the stage holding a tools window, an engine mouse and, on request,
/// a running game or a blitting camera of its own.
class InteractionFixture : public DebugFixture {
protected:
    void SetUp() override {
        DebugFixture::SetUp();
        debugger = std::make_shared<NxDebugger>();
        root()->addChild(debugger);
    }
    void TearDown() override {
        if (tools) tools->destroy();
        tools = nullptr;
        debugger = nullptr;
        game = nullptr;
        DebugFixture::TearDown();
    }

    /// The tools window in the debugger's container; the engine mouse is made first when no game
    /// has made one.
    std::shared_ptr<Interaction> openTools() {
        if (!NxG::mouse) NxG::mouse = std::make_shared<NxMouse>(root());
        tools = std::make_shared<Interaction>(debugger);
        debugger->addChild(tools);
        return tools;
    }
    /// Shows the debugger as its front end knows it.
    void showDebugger(bool visible = true) {
        NxG::debugger->visible = visible;
        NxG::debugger->visibilityChanged->dispatch();
    }
    /// The running game's state after its first frame.
    std::shared_ptr<NxState> startGame() {
        game = std::make_shared<NxGame>(853, 480, [] { return std::make_shared<NxState>(); }, 60, 60, true);
        root()->addChild(game);
        backend->frame();
        return NxG::get_state();
    }
    /// Blitting with a default camera of 200 x 100 scrolled by (scrollX, scrollY).
    void blitCamera(double scrollX = 0, double scrollY = 0) {
        NxG::renderBlit = true;
        NxG::camera = NxCamera::create(0, 0, 200, 100);
        NxG::camera->scroll->set(scrollX, scrollY);
    }
    std::shared_ptr<Tool> tool(const std::string& name) const {
        for (const auto& t : tools->_tools)
            if (t->getName() == name) return t;
        return nullptr;
    }
    /// The cursor sprite registered under `name`.
    std::shared_ptr<aster::DisplayObject> cursorSprite(const std::string& name) const {
        for (int i = 0; i < tools->_customCursor->get_numChildren(); ++i) {
            auto child = tools->_customCursor->getChildAt(i);
            if (child->name == name) return child;
        }
        return nullptr;
    }

    std::shared_ptr<NxDebugger> debugger;
    std::shared_ptr<Interaction> tools;
    std::shared_ptr<NxGame> game;
};

}  // namespace nova::test
