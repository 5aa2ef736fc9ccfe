/*
 * Tests how NxUI sends widget events, focus changes and font sizes to the game's deepest open
 * state, how NxUIInputText turns edits into widget events, and how a layout passes post_load,
 * events and requests to its owner. NxUIEventRelay starts a real game through GameFixture with a
 * RecordingUIState, and each frame(17) gives the game a frame to apply a state or sub-state change
 * before the next call. The recording state and sub-state write into one shared Heard, and the
 * sub-state adds a "sub " prefix so the log shows which of them answered. NxUIOwnEvents uses a
 * RecordingOwner whose answer hook can build custom replies.
 */
#include "uikit/core/NxUI.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingOwner.hpp"
#include "UIFixture.hpp"
#include "engine/core/NxSubState.hpp"
#include "uikit/core/NxUIInputText.hpp"
#include "tests/engine/core/GameFixture.hpp"

namespace nova {
namespace {

using aster::XmlNode;
using test::RecordingOwner;

// Adds 10 to every requested size, so a size taken from this tongue is easy to tell from the bare
// request (8 becomes 18).
class TenPointTongue : public ITongue {
public:
    std::string get(const std::string& flag, const std::string&, bool) override { return flag; }
    std::string getFont(const std::string& fontName) override { return fontName; }
    int32_t getFontSize(const std::string&, int32_t size) override { return size + 10; }
};

/// What a UI state or sub-state hears.
struct Heard {
    std::vector<std::string> events;
    std::vector<bool> focus;
};

// Records only event names and focus flags, and answers every request with an empty monostate.
class RecordingUIState : public NxState, public INxUIState {
public:
    explicit RecordingUIState(Heard* heard) : heard(heard) {}
    void getEvent(const std::string& name, const std::shared_ptr<NxBasic>&, const UIValue&,
                  const std::optional<UIList>&) override {
        heard->events.push_back(name);
    }
    UIValue getRequest(const std::string&, const std::shared_ptr<NxBasic>&, const UIValue&,
                       const std::optional<UIList>&) override {
        return std::monostate{};
    }
    void forceFocus(bool take, const std::shared_ptr<INxUIWidget>&) override { heard->focus.push_back(take); }
    // Points at the fixture's Heard, which nothing here deletes.
    Heard* heard;
};

class RecordingUISubState : public NxSubState, public INxUIState {
public:
    explicit RecordingUISubState(Heard* heard) : heard(heard) {}
    void getEvent(const std::string& name, const std::shared_ptr<NxBasic>&, const UIValue&,
                  const std::optional<UIList>&) override {
        heard->events.push_back("sub " + name);
    }
    UIValue getRequest(const std::string&, const std::shared_ptr<NxBasic>&, const UIValue&,
                       const std::optional<UIList>&) override {
        return std::monostate{};
    }
    void forceFocus(bool take, const std::shared_ptr<INxUIWidget>&) override { heard->focus.push_back(take); }
    Heard* heard;
};

class NxUIEventRelay : public test::GameFixture {
protected:
    // The frame lets the game switch to the new state before _state is read. The cast gives null
    // if the current state is not a RecordingUIState.
    std::shared_ptr<RecordingUIState> startUIState() {
        startGame([this] { return std::make_shared<RecordingUIState>(&heard); });
        frame(17);
        return std::dynamic_pointer_cast<RecordingUIState>(game->_state);
    }
    Heard heard;
};

// Events and focus go only to the deepest open state, and only when it is a UI state. Once a plain
// NxSubState is on top, nothing is heard and getLeafUIState returns null, so the lower UI states
// are not used instead.
TEST_F(NxUIEventRelay, WidgetEventsReachTheDeepestOpenStateWhenItIsAUIState) {
    const auto state = startUIState();
    ASSERT_NE(state, nullptr);
    NxUI::event("click_button", nullptr, std::monostate{});
    NxUI::forceFocus(true, nullptr);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"click_button"}));
    EXPECT_EQ(heard.focus, (std::vector<bool>{true}));

    state->openSubState(std::make_shared<RecordingUISubState>(&heard));
    frame(17);
    NxUI::event("click_check_box", nullptr, true);
    EXPECT_EQ(heard.events.back(), "sub click_check_box");

    // A plain sub-state on top: nobody hears anything.
    state->openSubState(std::make_shared<NxSubState>());
    frame(17);
    NxUI::event("lost", nullptr, std::monostate{});
    NxUI::forceFocus(false, nullptr);
    EXPECT_EQ(heard.events.size(), 2u);
    EXPECT_EQ(heard.focus.size(), 1u);
    EXPECT_EQ(NxUI::getLeafUIState(), nullptr);
}

// Expected mapping: backspace and delete each send delete then change, input sends input then
// change, enter sends only enter, and home and "" send nothing. The callback runs for all six
// actions. With broadcastToNxUI off, "enter" still reaches the callback with the text "ab" but
// sends no event.
TEST_F(NxUIEventRelay, TextEntryEditsBecomeWidgetEvents) {
    startUIState();
    const auto field = NxUIInputText::create(0, 0, 100, std::string("ab"));
    std::vector<std::string> calls;
    field->callback = [&](const std::string& text, const std::string& action) { calls.push_back(text + ":" + action); };
    for (const char* action : {"backspace", "delete", "input", "enter", "home", ""}) field->onChange(action);
    EXPECT_EQ(heard.events,
              (std::vector<std::string>{"delete_input_text", "change_input_text", "delete_input_text",
                                        "change_input_text", "input_input_text", "change_input_text",
                                        "enter_input_text"}));
    EXPECT_EQ(calls.size(), 6u);
    field->broadcastToNxUI = false;
    field->onChange("enter");
    EXPECT_EQ(heard.events.size(), 7u);
    EXPECT_EQ(calls.back(), "ab:enter");
    field->destroy();
}

TEST_F(NxUIEventRelay, FontSizesComeFromTheLeafStatesTongue) {
    // With no game, and with a UI state that has no tongue, the size is returned unchanged. Only a
    // tongue on the leaf state changes it, here 8 + 10.
    EXPECT_EQ(NxUI::fontSize("any", 8), 8);  // no game at all
    const auto state = startUIState();
    EXPECT_EQ(NxUI::fontSize("any", 8), 8);
    state->_tongue = std::make_shared<TenPointTongue>();
    EXPECT_EQ(NxUI::fontSize("any", 8), 18);
}

class NxUIOwnEvents : public test::UIFixture {
protected:
    RecordingOwner owner;
};

// Even though the nested layout and the outer layout each pass post_load to the other, the log
// shows only one post_load, between the request and finish_load, and the outer layout is its
// sender. A later relay adds exactly one more entry.
TEST_F(NxUIOwnEvents, PostLoadBetweenANestedLayoutAndItsEnclosingOwnerIsRelayedOnceEach) {
    // The owner hands out a layout without a document whose owner is the asking layout, so the
    // two pass "post_load" to each other.
    std::shared_ptr<NxUI> nested;
    owner.answer = [&](const std::string& name, const UIValue&) -> UIValue {
        if (name != "ui_get:nested" || !owner.requests.back().sender) return std::monostate{};
        auto* asking = dynamic_cast<NxUI*>(owner.requests.back().sender.get());
        nested = NxUI::create({}, asking, asking);
        return std::shared_ptr<NxBasic>(nested);
    };
    const auto ui = own(NxUI::create(XmlNode::parse(R"(<data><nested name="n"/></data>)"), &owner));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"request ui_get:nested", "event post_load", "event finish_load"}));
    EXPECT_EQ(owner.events[0].sender, ui);
    // It can be relayed again later.
    nested->getEvent("post_load", ui, std::monostate{});
    EXPECT_EQ(owner.log.back(), "event post_load");
    EXPECT_EQ(owner.log.size(), 4u);
}

// Giving the inner layout its own owner shows that post_load received by an owner-less layout is
// not passed inward either. A request with no owner comes back as monostate.
TEST_F(NxUIOwnEvents, ALayoutWithoutOwnerPassesNothingOnNotEvenInward) {
    const auto outer = own(NxUI::create(XmlNode::parse(R"(<data><layout name="in"/></data>)")));
    const auto inner = std::dynamic_pointer_cast<NxUI>(outer->getAsset("in"));
    ASSERT_NE(inner, nullptr);
    RecordingOwner innerOwner;
    inner->_ptr = &innerOwner;
    outer->getEvent("post_load", outer, std::monostate{});
    EXPECT_TRUE(innerOwner.log.empty());
    EXPECT_EQ(outer->getRequest("anything", outer, std::monostate{}), UIValue(std::monostate{}));
}

// The owner receives the request's name and parameter list, and its answer is returned to the
// caller unchanged.
TEST_F(NxUIOwnEvents, RequestsGoToTheOwnerAndComeBackWithItsAnswer) {
    owner.answer = [](const std::string& name, const UIValue&) -> UIValue { return name + "!"; };
    const auto ui = own(NxUI::create({}, &owner));
    EXPECT_EQ(std::get<std::string>(ui->getRequest("ask", ui, 3, UIList{true})), "ask!");
    ASSERT_TRUE(owner.requests.back().params.has_value());
    EXPECT_EQ(std::get<bool>((*owner.requests.back().params)[0]), true);
}

}  // namespace
}  // namespace nova
