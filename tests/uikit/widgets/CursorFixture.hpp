/*
 * Supports cursor tests: Pointable is a FakeWidget the cursor may point at. CursorFixture starts
 * an InputFixture game, records the stage's mouse events and the cursor's reports into one log in
 * arrival order, and updates the cursor on each step. TearDown clears the step hook before
 * removing listeners and destroying the cursor and widgets.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/NxG.hpp"
#include "platform/app/Lib.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/MouseEvent.hpp"
#include "tests/engine/input/InputFixture.hpp"
#include "tests/uikit/core/UIFixture.hpp"
#include "uikit/core/ICursorPointable.hpp"
#include "uikit/widgets/NxUICursor.hpp"

namespace nova::test {

/// A sprite widget the cursor may point at.
class Pointable : public FakeWidget, public ICursorPointable {
public:
    [[nodiscard]] static std::shared_ptr<Pointable> make(double X, double Y, double W = 20, double H = 10) {
        std::shared_ptr<Pointable> made(new Pointable());
        made->initSprite(X, Y, std::nullopt);
        made->width = W;
        made->height = H;
        return made;
    }

protected:
    Pointable() = default;
};

/// A running game with a cursor that reports into `log`, as do the stage's mouse events
/// ("mouseDown@110,105" and the like; "+shift" when the flag is set).
class CursorFixture : public InputFixture {
protected:
    void SetUp() override {
        start();
        auto& stage = aster::Lib::stage();
        for (const char* type : {aster::MouseEvent::MOUSE_DOWN, aster::MouseEvent::MOUSE_MOVE,
                                 aster::MouseEvent::MOUSE_UP, aster::MouseEvent::CLICK}) {
            // Each id is kept with its type because removeEventListener needs both in TearDown.
            listeners.emplace_back(type, stage.addEventListener(type, [this](aster::Event& e) {
                const auto& m = e.as<aster::MouseEvent>();
                // Real pointer moves are not the cursor's.
                if (!recordStage) return;
                // A mouse down at 110,105 with shift and ctrl held logs
                // mouseDown@110,105+shift+ctrl, shift always before ctrl.
                log.push_back(m.type + "@" + fmt(m.localX) + "," + fmt(m.localY) + (m.shiftKey ? "+shift" : "") +
                              (m.ctrlKey ? "+ctrl" : ""));
            }));
        }
        // The cursor's report is logged as its code, a space and the widget's name, or none for a
        // null widget.
        cursor = NxUICursor::create([this](const std::string& code, const std::shared_ptr<INxUIWidget>& widget) {
            log.push_back(code + " " + nameOf(widget));
        });
        // Each step advances the cursor by a fixed 1/60 second.
        onStep = [this] { cursor->update(1.0 / 60); };
    }
    void TearDown() override {
        // Cleared first so no step can reach the cursor after it is destroyed.
        onStep = nullptr;
        auto& stage = aster::Lib::stage();
        for (const auto& [type, id] : listeners) stage.removeEventListener(type, id);
        if (cursor) cursor->destroy();
        for (const auto& widget : widgets) widget->destroy();
    }

    // std::to_string prints six decimals, which are then trimmed: 110.0 becomes 110.000000, then
    // 110., then 110; 0.25 stays 0.25 and 0 becomes 0.
    static std::string fmt(double v) {
        auto text = std::to_string(v);
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text;
    }

    /// A named widget, kept for the end of the test.
    std::shared_ptr<Pointable> widget(const std::string& name, double X, double Y, double W = 20, double H = 10) {
        auto made = Pointable::make(X, Y, W, H);
        made->name = name;
        widgets.push_back(made);
        return made;
    }

    static std::string nameOf(const std::shared_ptr<INxUIWidget>& widget) { return widget ? widget->name : "none"; }
    [[nodiscard]] std::string current() const { return nameOf(cursor->currentWidget()); }

    // The key goes down and up on separate steps, each with the same modifiers, so each edge is
    // processed in its own frame.
    void press(int32_t key, aster::KeyModifiers modifiers = {}) {
        backend.keyDown(key, std::nullopt, aster::KeyLocation::STANDARD, modifiers);
        step();
        backend.keyUp(key, std::nullopt, aster::KeyLocation::STANDARD, modifiers);
        step();
    }

    std::shared_ptr<NxUICursor> cursor;
    std::vector<std::shared_ptr<Pointable>> widgets;
    std::vector<std::string> log;
    bool recordStage = true;
    std::vector<std::pair<std::string, aster::ListenerId>> listeners;
};

}  // namespace nova::test
