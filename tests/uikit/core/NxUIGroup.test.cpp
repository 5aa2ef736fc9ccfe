/*
 * Tests NxUIGroup: how adding and removing members re-measures the group, how emptied slots and
 * scroll factors behave, which toolkit interfaces the group passes, and how its fields are reached
 * by name. RecordingGroup wraps the real group and logs every value passed to set_width and
 * set_height. A test can therefore read the latest measurement from the back of those logs after
 * an add, a remove or a direct calcBounds call. Groups made through the fixture's group() are
 * registered with own().
 */
#include "uikit/core/NxUIGroup.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <memory>
#include <vector>

#include "UIFixture.hpp"
#include "uikit/core/ICursorPointable.hpp"
#include "uikit/core/IEventGetter.hpp"
#include "uikit/core/IHasParams.hpp"
#include "uikit/core/ILabeled.hpp"
#include "uikit/core/INxUIButton.hpp"
#include "uikit/core/INxUIClickable.hpp"
#include "uikit/core/INxUIState.hpp"
#include "uikit/core/IResizable.hpp"

namespace nova {
namespace {

using test::FakeWidget;

/// Records what `calcBounds` hands to the size setters, as the toolkit's list and radio group
/// receive it.
class RecordingGroup : public NxUIGroup {
public:
    // initSpriteGroup runs before the logs are cleared, so any size set while initialising is
    // dropped and each test sees only the sizes its own calls produce.
    static std::shared_ptr<RecordingGroup> create() {
        std::shared_ptr<RecordingGroup> made(new RecordingGroup());
        made->initSpriteGroup(0, 0, 0);
        made->widths.clear();
        made->heights.clear();
        return made;
    }
    // Logs the value, then forwards it to the base, so the group's real width still changes as
    // usual.
    double set_width(double value) override {
        widths.push_back(value);
        return NxUIGroup::set_width(value);
    }
    double set_height(double value) override {
        heights.push_back(value);
        return NxUIGroup::set_height(value);
    }
    // Every value handed to the setters, oldest first; back() is the most recent measurement.
    std::vector<double> widths;
    std::vector<double> heights;
};

class NxUIGroupTest : public test::UIFixture {
protected:
    std::shared_ptr<RecordingGroup> group() { return own(RecordingGroup::create()); }
    // A sprite with a graphic that is not a widget, used to show that such members count by their
    // position only.
    static std::shared_ptr<NxSprite> plainSprite(double x, double y, int32_t w, int32_t h) {
        auto made = NxSprite::create(x, y);
        made->makeGraphic(w, h);
        return made;
    }
};

TEST_F(NxUIGroupTest, StartsBroadcastingWithAutomaticBoundsAndNoName) {
    const auto g = NxUIGroup::create(3, 4);
    own(g);
    EXPECT_TRUE(g->broadcastToNxUI);
    EXPECT_TRUE(g->autoBounds);
    EXPECT_EQ(g->name, "");
    EXPECT_EQ(g->x, 3);
}

// The members span x 0 to 20+10 = 30 and y 0 to 5+10 = 15, so the last measurement is 30 x 15
// rather than either member's own size.
TEST_F(NxUIGroupTest, WidgetMembersCountWithTheirSize) {
    const auto g = group();
    g->add(FakeWidget::create(0, 0, 10, 10));
    g->add(FakeWidget::create(20, 5, 10, 10));
    ASSERT_FALSE(g->widths.empty());
    EXPECT_EQ(g->widths.back(), 30);
    EXPECT_EQ(g->heights.back(), 15);
}

// A lone plain sprite adds only its point (10, 20), so the measured size is 0 x 0. The rectangle
// still receives that position.
TEST_F(NxUIGroupTest, PlainSpritesCountWithTheirPositionOnlyAndTheRectangleGetsTheGroupsOwnSize) {
    const auto g = group();
    g->add(plainSprite(10, 20, 30, 40));
    auto rect = std::make_shared<NxRect>(-1, -1, -1, -1);
    g->calcBounds(rect);
    EXPECT_EQ(g->widths.back(), 0);
    EXPECT_EQ(g->heights.back(), 0);
    EXPECT_EQ(rect->x, 10);
    EXPECT_EQ(rect->y, 20);
    // The sprite group's own extent counts the sprite's size.
    EXPECT_EQ(rect->width, 30);
    EXPECT_EQ(rect->height, 40);
}

// The inner group spans 0..50 by 0..20 from its two widgets. The outer widget at -10 stretches the
// left edge, giving 50 - (-10) = 60 wide, while the height stays the inner group's 20.
TEST_F(NxUIGroupTest, NestedGroupsAnswerForTheirOwnSize) {
    const auto outer = group();
    const auto inner = own(NxUIGroup::create());
    inner->add(FakeWidget::create(0, 0, 5, 5));
    inner->add(FakeWidget::create(45, 15, 5, 5));
    outer->add(inner);
    outer->add(FakeWidget::create(-10, 0, 10, 10));
    EXPECT_EQ(outer->widths.back(), 60);
    EXPECT_EQ(outer->heights.back(), 20);
}

// An empty group records one 0 x 0 measurement. Removing members leaves null slots behind, and
// measuring over only null slots must also give 0 and keep the rectangle's values.
TEST_F(NxUIGroupTest, NoMembersOrOnlyEmptySlotsMeasureZeroAndLeaveTheRectangle) {
    const auto g = group();
    const auto rect = std::make_shared<NxRect>(1, 2, 3, 4);
    g->calcBounds(rect);
    EXPECT_EQ(g->widths, (std::vector<double>{0}));
    EXPECT_EQ(g->heights, (std::vector<double>{0}));

    const auto a = FakeWidget::create(5, 5, 10, 10);
    const auto b = FakeWidget::create(50, 5, 10, 10);
    g->add(a);
    g->add(b);
    g->remove(a);
    g->remove(b);  // slots emptied, not closed up
    ASSERT_TRUE(g->hasThis(nullptr));
    g->calcBounds(rect);
    EXPECT_EQ(g->widths.back(), 0);
    EXPECT_EQ(g->heights.back(), 0);
    EXPECT_EQ(rect->x, 1);
    EXPECT_EQ(rect->width, 3);
    // Every recorded width must be a real number, not infinite or NaN.
    for (double w : g->widths) EXPECT_TRUE(std::isfinite(w));
    // The removed widgets no longer belong to the group, so the test destroys them itself.
    a->destroy();
    b->destroy();
}

// With autoBounds off, neither add nor remove(w, true) triggers a measurement. Once it is back on,
// the next add measures exactly once.
TEST_F(NxUIGroupTest, WithoutAutomaticBoundsAddAndRemoveMeasureNothing) {
    const auto g = group();
    g->autoBounds = false;
    const auto w = FakeWidget::create(0, 0, 10, 10);
    g->add(w);
    g->remove(w, true);
    EXPECT_TRUE(g->widths.empty());
    EXPECT_TRUE(g->heights.empty());
    g->autoBounds = true;
    g->add(w);
    EXPECT_EQ(g->widths.size(), 1u);
}

// hasThis matches by identity, so an equal but distinct widget is not found. nullptr matches only
// after a removal has left an empty slot.
TEST_F(NxUIGroupTest, HasThisMatchesTheVeryObjectAndAnEmptySlotForNone) {
    const auto g = group();
    const auto a = FakeWidget::create();
    const auto twin = FakeWidget::create();
    EXPECT_FALSE(g->hasThis(nullptr));
    g->add(a);
    EXPECT_TRUE(g->hasThis(a));
    EXPECT_FALSE(g->hasThis(twin));
    EXPECT_FALSE(g->hasThis(nullptr));
    g->remove(a);
    EXPECT_TRUE(g->hasThis(nullptr));
    a->destroy();
    twin->destroy();
}

// setScrollFactor is pushed to the members present at that moment, but the group's own factor
// stays 1. A member added later therefore takes 1, not 0.5.
TEST_F(NxUIGroupTest, ScrollFactorReachesPresentMembersOnlyAndLaterMembersTakeTheGroups) {
    const auto g = group();
    const auto early = FakeWidget::create();
    g->add(early);
    g->setScrollFactor(0.5, 0.25);
    EXPECT_EQ(early->scrollFactor->x, 0.5);
    EXPECT_EQ(early->scrollFactor->y, 0.25);
    EXPECT_EQ(g->scrollFactor->x, 1);
    const auto late = FakeWidget::create();
    g->add(late);
    EXPECT_EQ(late->scrollFactor->x, 1);
}

// The group must pass as INxUIWidget, INxSprite and INxBasic, and fail every other interface
// checked below.
TEST_F(NxUIGroupTest, PassesTheWidgetTypeTestAndNoOtherToolkitOne) {
    const std::shared_ptr<NxBasic> g = own(NxUIGroup::create());
    EXPECT_NE(std::dynamic_pointer_cast<INxUIWidget>(g), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<INxSprite>(g), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<INxBasic>(g), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<IResizable>(g), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<IHasParams>(g), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<INxUIClickable>(g), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<ILabeled>(g), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<ICursorPointable>(g), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<INxUIButton>(g), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<IEventGetter>(g), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<INxUIState>(g), nullptr);
}

// The three group fields are set and read by name like the sprite's own properties, and a value of
// the wrong type is refused with false. propertyFields must list the sprite's fields first, then
// name, broadcastToNxUI and autoBounds in that order.
TEST_F(NxUIGroupTest, ItsNameAndFlagsAreReachedByNameAfterTheSpritesProperties) {
    const auto g = own(NxUIGroup::create());
    EXPECT_TRUE(g->setProperty("name", std::string("panel")));
    EXPECT_TRUE(g->setProperty("broadcastToNxUI", false));
    EXPECT_TRUE(g->setProperty("autoBounds", false));
    EXPECT_EQ(g->name, "panel");
    EXPECT_FALSE(g->broadcastToNxUI);
    EXPECT_FALSE(g->autoBounds);
    EXPECT_EQ(g->getProperty("name").asText(), "panel");
    EXPECT_FALSE(g->getProperty("autoBounds").asBool());
    // A name is text: a number is refused and leaves the name alone.
    EXPECT_FALSE(g->setProperty("name", 3));
    EXPECT_EQ(g->name, "panel");
    // Everything else is still the sprite's.
    EXPECT_TRUE(g->setProperty("alpha", 0.5));
    EXPECT_EQ(g->alpha, 0.5);
    const auto fields = g->propertyFields();
    // Gives a field's index, or fields.size() when it is absent. The assert below makes sure
    // autoBounds is present, so the order checks compare real positions.
    const auto at = [&](const char* field) { return std::find(fields.begin(), fields.end(), field) - fields.begin(); };
    ASSERT_LT(at("autoBounds"), static_cast<std::ptrdiff_t>(fields.size()));
    EXPECT_LT(at("alpha"), at("name"));
    EXPECT_LT(at("name"), at("broadcastToNxUI"));
    EXPECT_LT(at("broadcastToNxUI"), at("autoBounds"));
}

// Calls made through the INxUIWidget reference reach the members: set_x(10) shifts the member at x
// 1 to 11, and hiding the group hides it too.
TEST_F(NxUIGroupTest, TheWidgetViewMovesAndShowsTheGroupWithItsMembers) {
    const auto g = own(NxUIGroup::create());
    const auto member = FakeWidget::create(1, 2);
    g->add(member);
    INxUIWidget& view = *g;
    view.set_x(10);
    view.set_visible(false);
    EXPECT_EQ(member->x, 11);
    EXPECT_FALSE(member->visible);
    EXPECT_EQ(view.get_width(), 10);
}

}  // namespace
}  // namespace nova
