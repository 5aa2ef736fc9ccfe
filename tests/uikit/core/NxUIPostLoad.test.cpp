/*
 * Checks the pass a layout runs once every widget has been built from its document. Anchors,
 * positions and sizes that name widgets further down resolve in it, children such as max_size
 * resize, send_to reorders group members, the first default mode is set and cursor lists are
 * filled. Nested layouts are checked too: which ones get post_load, and that each one finishes
 * before the layout holding it. Each layout is built from a fragment wrapped in a data root, with
 * a RecordingOwner whose events, requests and log the tests read afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RecordingOwner.hpp"
#include "UIFixture.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUIRegion.hpp"

namespace nova {
namespace {

using aster::XmlNode;
using test::RecordingOwner;

class NxUIPostLoad : public test::UIFixture {
protected:
    // Wraps the fragment in a data root and passes the fixture's owner, so requests and events
    // from the whole load land in one RecordingOwner that the tests read back.
    std::shared_ptr<NxUI> load(const std::string& elements) {
        return own(NxUI::create(XmlNode::parse("<data>" + elements + "</data>"), &owner));
    }
    // dynamic_pointer_cast gives null when the asset is not an NxSprite, so callers dereference it
    // only for ids they know are sprites.
    [[nodiscard]] static std::shared_ptr<NxSprite> sprite(const std::shared_ptr<NxUI>& ui, const std::string& id) {
        return std::dynamic_pointer_cast<NxSprite>(ui->getAsset(id));
    }
    RecordingOwner owner;
};

// Worked numbers: b.right is 100 + 40 = 140 and b.bottom is 50 + 30 = 80. Those values exist only
// once b has been built, so the anchor can only have been applied by the post-load pass.
TEST_F(NxUIPostLoad, AWidgetPlacedByOneFurtherDownLandsAfterThePass) {
    const auto ui = load(R"(<region id="a" width="10" height="10"><anchor x="b.right" y="b.bottom"/></region>
                            <region id="b" x="100" y="50" width="40" height="30"/>)");
    EXPECT_DOUBLE_EQ(sprite(ui, "a")->x, 140);
    EXPECT_DOUBLE_EQ(sprite(ui, "a")->y, 80);
    // A position element that names a later widget resolves as well.
    const auto late = load(R"(<region id="c" width="10" height="10"/><position id="c" x="5"><anchor y="d.bottom"/></position>
                              <region id="d" y="20" height="30"/>)");
    EXPECT_DOUBLE_EQ(sprite(late, "c")->x, 5);
    // x comes straight from the position element's attribute, while y is d.bottom = 20 + 30 = 50,
    // resolved after d exists.
    EXPECT_DOUBLE_EQ(sprite(late, "c")->y, 50);
}

// Only the first case lacks a size-limit child. Its b.width and b.height cannot resolve while r is
// built, so r keeps the 1 x 1 floor and the pass leaves it alone. In the others the limit child
// makes the pass size r again, giving b's 150 x 60 brought within the limit; for example, max
// width 100 turns 150 into 100.
TEST_F(NxUIPostLoad, ResizesOnlyWidgetsWithSizeLimitChildren) {
    struct Case {
        const char* element;
        double width;
        double height;
    };
    // "b" is 150 x 60 and comes after "r", so r's references resolve only in this pass.
    const Case cases[] = {
        {R"(<region id="r" width="b.width" height="b.height"/>)", 1, 1},
        {R"(<region id="r" width="b.width" height="b.height"><max_size width="100"/></region>)", 100, 60},
        {R"(<region id="r" width="b.width" height="b.height"><min_size width="200"/></region>)", 200, 60},
        {R"(<region id="r" width="b.width" height="b.height"><exact_size width="70"/></region>)", 70, 60},
        // a target equal to the current size is dropped; the size is only brought within limits
        {R"(<region id="r" width="120" height="b.height"><max_size width="100"/></region>)", 100, 60},
        {R"(<region id="r" width="50" height="5"><min_size height="8"/></region>)", 50, 8},
        // a missing size attribute keeps the axis
        {R"(<region id="r" width="50" height="5"><max_size width="400"/></region>)", 50, 5},
    };
    // SCOPED_TRACE labels any failure with the element under test.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const auto ui = load(std::string(c.element) + R"(<region id="b" width="150" height="60"/>)");
        EXPECT_DOUBLE_EQ(sprite(ui, "r")->get_width(), c.width);
        EXPECT_DOUBLE_EQ(sprite(ui, "r")->get_height(), c.height);
    }
}

// Words are matched without regard to case. back and bottom put m first in the group's member
// list, front and top put it last, and an unknown word keeps the written order a, m, z.
TEST_F(NxUIPostLoad, SendToMovesAWidgetToEitherEndOfItsGroup) {
    struct Case {
        const char* word;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"back", {"m", "a", "z"}}, {"BOTTOM", {"m", "a", "z"}}, {"front", {"a", "z", "m"}},
        {"top", {"a", "z", "m"}},  {"sideways", {"a", "m", "z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const auto ui = load(std::string(R"(<group id="g"/><region id="a" group="g"/><region id="m" group="g" send_to=")") +
                             c.word + R"("/><region id="z" group="g"/>)");
        std::vector<std::string> order;
        // Reads the group's member list in order and casts each member to NxUIRegion for its name;
        // every member here is a region.
        for (const auto& member : *ui->getGroup("g")->group->members)
            order.push_back(std::dynamic_pointer_cast<NxUIRegion>(member)->name);
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(NxUIPostLoad, PostLoadGoesOnlyToNestedLayoutsNotYetPostLoaded) {
    // A nested layout built from an element loads at once; one a custom request hands back
    // without a document has not been post-loaded.
    std::vector<std::shared_ptr<NxUI>> handed;
    RecordingOwner nestedOwner;
    // Answers only the ui_get:blank request, made for the blank element, with a new layout built
    // from an empty node that reports to nestedOwner. Every other request gets monostate and
    // builds nothing.
    owner.answer = [&](const std::string& name, const UIValue&) -> UIValue {
        if (name != "ui_get:blank") return std::monostate{};
        handed.push_back(NxUI::create({}, &nestedOwner));
        // Converted to shared_ptr<NxBasic> so it fits in a UIValue; handed keeps its own reference
        // for the checks.
        return std::shared_ptr<NxBasic>(handed.back());
    };
    const auto ui = load(R"(<layout id="built"><region id="x"/></layout><blank id="late"/>)");
    // Exactly one request was answered: the layout element was built in place and never went to
    // the owner.
    ASSERT_EQ(handed.size(), 1u);
    // The handed layout still reads as not post-loaded, yet its owner is expected to have seen
    // exactly one post_load event.
    EXPECT_TRUE(handed[0]->_postLoaded == false);
    std::vector<std::string> nestedEvents;
    for (const auto& call : nestedOwner.events) nestedEvents.push_back(call.name);
    EXPECT_EQ(nestedEvents, (std::vector<std::string>{"post_load"}));
    // "built" was post-loaded while it loaded: nothing reaches this owner through it.
    EXPECT_EQ(std::count(owner.log.begin(), owner.log.end(), "event post_load"), 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<NxUI>(ui->getAsset("built"))->_postLoaded);
}

// The expected finish order is depth first in document order: deep, then one that holds it, then
// two, and the outer layout last. Nested layouts report to the same owner, which records each
// event with its sender.
TEST_F(NxUIPostLoad, NestedLayoutsFinishBeforeTheEnclosingOne) {
    const auto ui = load(R"(<layout id="one"><layout id="deep"/></layout><layout id="two"/>)");
    std::vector<std::shared_ptr<NxUI>> finished;
    for (const auto& call : owner.events) {
        if (call.name == "finish_load") finished.push_back(std::dynamic_pointer_cast<NxUI>(call.sender));
    }
    const auto one = std::dynamic_pointer_cast<NxUI>(ui->getAsset("one"));
    ASSERT_TRUE(one);
    EXPECT_EQ(finished, (std::vector<std::shared_ptr<NxUI>>{std::dynamic_pointer_cast<NxUI>(one->getAsset("deep")), one,
                                                           std::dynamic_pointer_cast<NxUI>(ui->getAsset("two")), ui}));
    EXPECT_EQ(owner.log.back(), "event finish_load");
}

// Only is_default modes count, and only the first in document order is set. a is hidden by first,
// and b stays visible because neither plain nor second is applied. _modes is expected to be empty
// once the load has finished.
TEST_F(NxUIPostLoad, TheFirstDefaultModeIsSetEvenWithoutChangesOfItsOwn) {
    const auto ui = load(R"(<region id="a"/><region id="b"/>
                            <mode id="plain"><hide id="b"/></mode>
                            <mode id="first" is_default="true"><hide id="a"/></mode>
                            <mode id="second" is_default="true"><hide id="b"/></mode>)");
    EXPECT_EQ(ui->_curr_mode, "first");
    EXPECT_FALSE(sprite(ui, "a")->visible);
    EXPECT_TRUE(sprite(ui, "b")->visible);
    EXPECT_TRUE(ui->_modes.empty());
}

TEST_F(NxUIPostLoad, AnInjectedDefaultModeIsSetLikeTheDocumentsOwn) {
    // Registers a document that the inject element below pulls in by the name modes; its default
    // mode takes the inject's place in document order.
    addDocument("assets/xml/modes.xml", R"(<data><mode id="injected" is_default="true"><hide id="a"/></mode></data>)");
    const auto ui = load(R"(<region id="a"/><region id="b"/><inject name="modes"/>
                            <mode id="later" is_default="true"><hide id="b"/></mode>)");
    EXPECT_EQ(ui->_curr_mode, "injected");
    EXPECT_FALSE(sprite(ui, "a")->visible);
    EXPECT_TRUE(sprite(ui, "b")->visible) << "only the first default mode in document order is set";

    // An inject standing after the document's own default mode does not take its place.
    const auto own = load(R"(<region id="a"/><region id="b"/>
                             <mode id="later" is_default="true"><hide id="b"/></mode><inject name="modes"/>)");
    // Here the document's own default mode comes first, so it is set, and the injected one that
    // hides a is not applied.
    EXPECT_EQ(own->_curr_mode, "later");
    EXPECT_TRUE(sprite(own, "a")->visible);
}

// The load_if test fails under the fixture, so the mode's name is still recorded as current but
// its hide child is not carried out.
TEST_F(NxUIPostLoad, ADefaultModeThatFailedItsTestIsSetByNameAndChangesNothing) {
    const auto ui = load(R"(<region id="a"/>
                            <mode id="m" is_default="true"><load_if aspect_ratio="1.5" tolerance="0.1"/><hide id="a"/></mode>)");
    EXPECT_EQ(ui->_curr_mode, "m");
    EXPECT_TRUE(sprite(ui, "a")->visible);
}

// ids are comma separated. An id with no widget, such as nothere, is dropped, and the rest keep
// their listed order. A is not matched to the region a, so the second list is empty but still
// present. A cursor with no list children adds no list, and a layout whose only cursor is empty
// leaves cursorLists unset.
TEST_F(NxUIPostLoad, CursorListsHoldTheWidgetsNamedInLowerCase) {
    const auto ui = load(R"(<region id="a"/><region id="b"/>
                            <cursor><list ids="b,nothere,a"/><list ids="A"/></cursor><cursor/>)");
    ASSERT_TRUE(ui->cursorLists);
    ASSERT_EQ(ui->cursorLists->size(), 2u);
    ASSERT_EQ((*ui->cursorLists)[0].size(), 2u);
    EXPECT_EQ((*ui->cursorLists)[0][0], ui->getAsset("b"));
    EXPECT_EQ((*ui->cursorLists)[0][1], ui->getAsset("a"));
    EXPECT_TRUE((*ui->cursorLists)[1].empty());
    EXPECT_FALSE(load(R"(<region id="a"/><cursor/>)")->cursorLists);
}

}  // namespace
}  // namespace nova
