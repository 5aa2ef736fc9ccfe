/*
 * Exercises the debug tooltip: the box size taken from its measured text, showing it beside the
 * pointer when its owner reports the pointer over and hiding it on out, pushing it back onto the
 * 853 x 480 stage with its shadow counted, keeping all tooltips in one shared container with a
 * shown one raised above the rest, and dropping its listeners from the owner when it is freed. A
 * TooltipOverlay can be built alone against an owner, while Tooltip::add also puts it into the
 * shared container and list. Pointer events come either from the backend, which hit-tests the
 * stage, or from send, which dispatches straight to the owner.
 */
#include "engine/debug/TooltipOverlay.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "DebugFixture.hpp"
#include "engine/debug/Tooltip.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/events/MouseEvent.hpp"
#include "platform/text/TextField.hpp"

using namespace nova;
using aster::MouseEvent;

namespace {

class TooltipTest : public nova::test::DebugFixture {
protected:
    /// A 40 x 20 sprite at (x, y) on the stage, for a tooltip to belong to.
    std::shared_ptr<aster::Sprite> element(double x, double y) {
        auto sprite = std::make_shared<aster::Sprite>();
        // The filled rectangle gives the sprite its 40 x 20 area for the backend's hit tests.
        sprite->graphics.beginFill(0x336699);
        sprite->graphics.drawRect(0, 0, 40, 20);
        sprite->graphics.endFill();
        sprite->x = x;
        sprite->y = y;
        root()->addChild(sprite);
        return sprite;
    }
    // Dispatches on the owner directly with only the stage coordinates set, so no hit test or
    // stage is involved.
    static void send(aster::Sprite& owner, const char* type, double stageX, double stageY) {
        MouseEvent event(type);
        event.stageX = stageX;
        event.stageY = stageY;
        owner.dispatchEvent(event);
    }
};

TEST_F(TooltipTest, TheBoxIsTheTextsSizePlusEightUnlessASideIsGiven) {
    // The width the text field measures, which the box compares after truncating it to an integer.
    const auto measured = [](const TooltipOverlay& t) { return t.textField->get_textWidth(); };
    {
        SCOPED_TRACE("empty text");
        // With no text the width is 0 + 8, while the height still gets the text field's line
        // height plus 8.
        const TooltipOverlay tooltip(nullptr, "");
        EXPECT_EQ(tooltip._width, 8);
        EXPECT_EQ(tooltip._height, static_cast<int32_t>(tooltip.textField->get_textHeight()) + 8);
    }
    {
        SCOPED_TRACE("a name");
        const TooltipOverlay tooltip(nullptr, "Mover (Shift)");
        EXPECT_GT(measured(tooltip), 0);
        EXPECT_EQ(tooltip._width, static_cast<int32_t>(measured(tooltip)) + 8);
        EXPECT_EQ(tooltip._height, static_cast<int32_t>(tooltip.textField->get_textHeight()) + 8);
        EXPECT_GT(tooltip._height, 8);
        // The background covers the box and the shadow is a 2-pixel strip right below it, both in
        // the tooltip's own coordinates.
        EXPECT_EQ(tooltip._background->getBounds(&tooltip),
                  aster::Rectangle(0, 0, tooltip._width, tooltip._height));
        EXPECT_EQ(tooltip._shadow->getBounds(&tooltip), aster::Rectangle(0, tooltip._height, tooltip._width, 2));
        EXPECT_EQ(tooltip.textField->x, 2);
        EXPECT_EQ(tooltip.textField->y, 1);
        EXPECT_EQ(tooltip.textField->alpha, 0.8);
        EXPECT_TRUE(tooltip.textField->get_wordWrap());
        EXPECT_EQ(tooltip._background->bitmapData->getPixel32(0, 0), 0xFF3A3A3Au);
    }
    {
        SCOPED_TRACE("a width given");
        const TooltipOverlay wide(nullptr, "Pointer", 200, 0);
        const TooltipOverlay negative(nullptr, "Pointer", -200, 0);
        // A given width replaces the text's: 200 + 8 = 208.
        EXPECT_EQ(wide._width, 208);
        EXPECT_EQ(negative._width, static_cast<int32_t>(measured(negative)) + 8) << "only above 0 counts";
        EXPECT_EQ(wide._height, static_cast<int32_t>(wide.textField->get_textHeight()) + 8);
    }
    {
        SCOPED_TRACE("a height given");
        // 30.7 truncates to 30, and 30 + 8 = 38.
        const TooltipOverlay tall(nullptr, "Pointer", 0, 30.7);
        EXPECT_EQ(tall._height, 38);
    }
}

TEST_F(TooltipTest, StartsHiddenAndAppearsBesideThePointerWhenItEntersTheOwner) {
    // The owner covers (90, 40) to (130, 60), so the pointer at (100, 50) is inside it.
    auto owner = element(90, 40);
    auto tooltip = Tooltip::add(owner, "Pointer");
    EXPECT_FALSE(tooltip->visible);
    backend->mouseMove(100, 50);
    EXPECT_TRUE(tooltip->visible);
    // Placed 10 right of and 10 below the pointer: (100 + 10, 50 + 10) = (110, 60).
    EXPECT_EQ(tooltip->x, 110);
    EXPECT_EQ(tooltip->y, 60);
    backend->mouseMove(110, 55);
    EXPECT_EQ(tooltip->x, 110) << "moving inside the owner does not move it";
    // (300, 300) is outside the owner, so the pointer has left it.
    backend->mouseMove(300, 300);
    EXPECT_FALSE(tooltip->visible);
}

TEST_F(TooltipTest, ASecondOverWithoutAnOutLeavesItWhereItIs) {
    auto owner = std::make_shared<aster::Sprite>();
    // Built on the stack with an owner that is on no stage, so only send reaches it.
    TooltipOverlay tooltip(owner, "Pointer");
    send(*owner, MouseEvent::MOUSE_OVER, 100, 50);
    // The second over comes with no out between, and the tooltip keeps the place it took from the
    // first.
    send(*owner, MouseEvent::MOUSE_OVER, 200, 150);
    EXPECT_TRUE(tooltip.visible);
    EXPECT_EQ(tooltip.x, 110);
    EXPECT_EQ(tooltip.y, 60);
    send(*owner, MouseEvent::MOUSE_OUT, 0, 0);
    EXPECT_FALSE(tooltip.visible);
    send(*owner, MouseEvent::CLICK, 5, 5);
    EXPECT_FALSE(tooltip.visible) << "other events do nothing";
}

TEST_F(TooltipTest, IsPushedBackOntoTheStageShadowIncluded) {
    struct Case {
        const char* what;
        double x, y;
        double width;  // of the text area, 0 for the text's own
    };
    const Case cases[] = {
        {"near the right edge", 840, 100, 0},
        {"near the bottom edge", 100, 475, 0},
        {"in the corner", 852, 479, 0},
        {"wider than the stage", 10, 10, 1000},
    };
    const double stageWidth = 853, stageHeight = 480;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto owner = std::make_shared<aster::Sprite>();
        auto tooltip = std::make_shared<TooltipOverlay>(owner, "Transform", c.width, 0);
        root()->addChild(tooltip);
        // The 10 taken off here cancels the tooltip's +10 offset, so its unclamped place is
        // exactly (c.x, c.y).
        send(*owner, MouseEvent::MOUSE_OVER, c.x - 10, c.y - 10);
        const double width = tooltip->get_width();
        const double height = tooltip->get_height();
        // The height includes the 2-pixel shadow, so clamping at the bottom keeps the shadow on
        // the stage too.
        EXPECT_GE(height, tooltip->_height + 2) << "the shadow counts";
        // A tooltip that would cross the right edge is shifted left until its right edge lies on
        // it; one that fits stays where it was placed. The bottom edge works the same way.
        if (c.x + width >= stageWidth) {
            EXPECT_EQ(tooltip->x + width, stageWidth);
        } else {
            EXPECT_EQ(tooltip->x, c.x);
        }
        if (c.y + height >= stageHeight) {
            EXPECT_EQ(tooltip->y + height, stageHeight);
        } else {
            EXPECT_EQ(tooltip->y, c.y);
        }
        if (c.width > 0) {
            // With a 1000-pixel text area the box is at least 1008 wide, so lining its right edge
            // up with the 853-wide stage puts x below 0.
            EXPECT_LT(tooltip->x, 0) << "a tooltip wider than the stage ends left of it";
        }
        root()->removeChild(tooltip);
    }
}

TEST_F(TooltipTest, APlaceLeftOfOrAboveTheStageBecomesItsEdge) {
    auto tooltip = Tooltip::add(nullptr, "Pointer");
    tooltip->x = -30;
    tooltip->y = -0.5;
    // Showing pulls a negative place to the stage edge: x -30 and even y -0.5 both become 0.
    tooltip->setVisible(true);
    EXPECT_EQ(tooltip->x, 0);
    EXPECT_EQ(tooltip->y, 0);
}

TEST_F(TooltipTest, ShowingATooltipRaisesItAboveTheOthers) {
    auto first = Tooltip::add(nullptr, "Pointer");
    auto second = Tooltip::add(nullptr, "Mover (Shift)");
    // A tooltip added later starts higher in the container.
    const auto& container = *Tooltip::_container;
    EXPECT_GT(container.getChildIndex(second), container.getChildIndex(first));
    first->setVisible(true);
    EXPECT_GT(container.getChildIndex(first), container.getChildIndex(second));
    first->setVisible(false);
    EXPECT_GT(container.getChildIndex(first), container.getChildIndex(second)) << "hiding does not lower it";
}

TEST_F(TooltipTest, AddKeepsEveryTooltipInOneContainerMadeAtTheStageOriginWhenMissing) {
    // The fixture starts with no container, so the first add creates one on the stage at the
    // origin.
    ASSERT_FALSE(Tooltip::_container);
    auto first = Tooltip::add(nullptr, "");
    ASSERT_TRUE(Tooltip::_container);
    EXPECT_EQ(Tooltip::_container->get_parent(), &stage());
    EXPECT_EQ(Tooltip::_container->localToGlobal({0, 0}), aster::Point(0, 0));
    auto second = Tooltip::add(nullptr, "Transform");
    EXPECT_EQ(first->get_parent(), Tooltip::_container.get());
    // Each add puts the new tooltip at the top of the container and appends it to _tooltips, in
    // order.
    EXPECT_EQ(Tooltip::_container->getChildAt(Tooltip::_container->get_numChildren() - 1), second);
    ASSERT_EQ(Tooltip::_tooltips.size(), 2u);
    EXPECT_EQ(Tooltip::_tooltips[0], first);
    EXPECT_EQ(Tooltip::_tooltips[1], second);
    EXPECT_FALSE(first->owner);

    // A container given beforehand is used as it is.
    auto own = std::make_shared<aster::Sprite>();
    // This container is not put on the stage either, so its parent stays null.
    Tooltip::_container = own;
    auto third = Tooltip::add(nullptr, "x");
    EXPECT_EQ(third->get_parent(), own.get());
    EXPECT_EQ(own->get_parent(), nullptr);
}

TEST_F(TooltipTest, AnOwnerOutlivingItsTooltipNoLongerReachesIt) {
    auto owner = std::make_shared<aster::Sprite>();
    auto tooltip = std::make_shared<TooltipOverlay>(owner, "Pointer");
    EXPECT_TRUE(owner->hasEventListener(MouseEvent::MOUSE_OVER));
    EXPECT_TRUE(owner->hasEventListener(MouseEvent::MOUSE_OUT));
    // Freeing the tooltip removes both listeners from the owner.
    tooltip.reset();
    EXPECT_FALSE(owner->hasEventListener(MouseEvent::MOUSE_OVER));
    EXPECT_FALSE(owner->hasEventListener(MouseEvent::MOUSE_OUT));
    // A later over on the owner must reach nothing now that the tooltip is gone.
    send(*owner, MouseEvent::MOUSE_OVER, 1, 1);
}

}  // namespace
