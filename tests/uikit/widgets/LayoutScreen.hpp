#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/core/scaleModes/BaseScaleMode.hpp"
#include "engine/input/NxKey.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"
#include "tests/uikit/LayoutLibrary.hpp"
#include "uikit/core/NxUIState.hpp"
#include "uikit/widgets/NxUICursor.hpp"

namespace nova::test {

/// A UI state showing the layout "screen" with the keyboard cursor, recording what it hears after
/// its own "finish_load": the event's name, and a text value after a space.
class RecordingScreenState : public NxUIState {
public:
    RecordingScreenState() {
        _xml_id = "screen";
        _makeCursor = true;
    }
    void getEvent(const std::string& name, const std::shared_ptr<NxBasic>&, const UIValue& data,
                  const std::optional<UIList>&) override {
        if (name == "finish_load") return;
        const auto* text = std::get_if<std::string>(&data);
        heard.push_back(text ? name + " " + *text : name);
    }
    std::vector<std::string> heard;
};

/// A game on the headless back-end whose first state shows one layout, driven as a user drives
/// it: frames, keys struck, pointer clicks, the keyboard cursor tabbed on to a widget.
class LayoutScreen {
public:
    /// With a scale mode, the game fits its window by it instead of the default one.
    LayoutScreen(const char* layout, int gameWidth, int gameHeight, int windowWidth, int windowHeight,
                 std::shared_ptr<BaseScaleMode> scaleMode = nullptr)
        : backend(windowWidth, windowHeight) {
        NxG::restoreProgramStart();
        if (scaleMode) NxG::scaleMode = std::move(scaleMode);
        layouts.add("screen", layout);
        aster::Lib::current()->addChild(
            std::make_shared<NxGame>(gameWidth, gameHeight, [this] { return state; }, 60, 60, true));
        for (int i = 0; i < 5; ++i) frame();
    }
    ~LayoutScreen() { NxG::restoreProgramStart(); }
    LayoutScreen(const LayoutScreen&) = delete;
    LayoutScreen& operator=(const LayoutScreen&) = delete;

    void frame() {
        backend.advance(17);
        backend.frame();
    }
    /// One key struck: down in one frame, up in the next.
    void strike(int key) {
        backend.keyDown(key);
        frame();
        backend.keyUp(key);
        frame();
        frame();
    }
    /// A left click where the window shows this point of the game: press and release in frames of
    /// their own.
    void click(double X, double Y) {
        const auto& mode = *NxG::scaleMode;
        const double windowX = mode.offset->x + X * mode.scale->x;
        const double windowY = mode.offset->y + Y * mode.scale->y;
        backend.mouseMove(windowX, windowY);
        frame();
        backend.mouseDown(windowX, windowY);
        frame();
        backend.mouseUp(windowX, windowY);
        frame();
        frame();
    }
    /// Tabs until the cursor is on `widget`.
    template <class T>
    bool tabTo(const std::shared_ptr<T>& widget) {
        const auto on = [&] {
            return dynamic_cast<const void*>(state->cursor->currentWidget().get()) ==
                   dynamic_cast<const void*>(widget.get());
        };
        for (int i = 0; i < 30 && !on(); ++i) strike(NxKey::TAB);
        return on();
    }
    [[nodiscard]] bool heard(const std::string& event) const {
        return std::find(state->heard.begin(), state->heard.end(), event) != state->heard.end();
    }
    template <class T>
    [[nodiscard]] std::shared_ptr<T> asset(const std::string& id) const {
        return std::dynamic_pointer_cast<T>(state->_ui->getAsset(id));
    }

    aster::HeadlessBackend backend;
    LayoutLibrary layouts;
    std::shared_ptr<RecordingScreenState> state = std::make_shared<RecordingScreenState>();
};

}  // namespace nova::test
