/*
 * Checks the debugger's tools window and its tools on the fixture stage: the button grid growing
 * as tools are added, choosing a tool and switching it off, the eraser killing the selection and
 * with Shift also taking it out of the state's groups, and the transform and pointer tools drawing
 * their outlines. Tests that need a game call startGame before openTools. The drawing tests read
 * back the recorded graphics commands through drawnOf and sample pixels of the blitting camera's
 * buffer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "InteractionFixture.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "engine/core/NxObject.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/debug/TooltipOverlay.hpp"
#include "engine/debug/interaction/tools/Eraser.hpp"
#include "engine/debug/interaction/tools/Mover.hpp"
#include "engine/debug/interaction/tools/Pointer.hpp"
#include "engine/debug/interaction/tools/Transform.hpp"
#include "engine/foundation/NxSpriteUtil.hpp"
#include "engine/ui/NxSystemButton.hpp"
#include "platform/display/Graphics.hpp"

using namespace nova;
namespace gfx = aster::gfx;

namespace {

class InteractionToolsTest : public nova::test::InteractionFixture {
protected:
    // Both lookups find the tool by the name it reports, so either returns null if no tool has
    // that name or the cast fails.
    std::shared_ptr<Transform> transform() { return std::dynamic_pointer_cast<Transform>(tool("Transform")); }
    std::shared_ptr<Pointer> pointer() { return std::dynamic_pointer_cast<Pointer>(tool("Pointer")); }
    static std::shared_ptr<NxSprite> sprite(double x, double y) {
        auto s = NxSprite::create(x, y);
        // Every test sprite gets the same 10 x 10 body; only its position differs between uses.
        s->makeGraphic(10, 10, 0xFF00FF00);
        return s;
    }
    // Every command recorded in the shared flash graphics, in the order it was recorded.
    static const std::vector<aster::GraphicsCommand>& drawn() { return NxSpriteUtil::flashGfx().commands(); }
    template <class T>
    static std::vector<T> drawnOf() {
        std::vector<T> out;
        for (const auto& command : drawn())
            if (const auto* c = std::get_if<T>(&command)) out.push_back(*c);
        return out;
    }
    void erase(bool shift);
};

TEST_F(InteractionToolsTest, MoreToolsGrowTheGridRowByRow) {
    openTools();
    struct Case {
        double x, y;
        int32_t width, height;
    };
    // The window already holds three buttons.
    const Case cases[] = {{35, 40, 60, 60}, {10, 60, 60, 85}, {35, 60, 60, 85}};
    // Each case is the next tool added: the fourth fills the second column of the row at y 40, the
    // fifth starts a row at y 60 and the window grows from 60 to 85 tall, and the sixth fills that
    // row without growth. The width stays 60 throughout, so there are two columns 25 apart.
    for (const auto& c : cases) {
        auto mover = std::make_shared<Mover>();
        tools->addTool(mover);
        // Labels any failure with the button count, which tells the cases apart.
        SCOPED_TRACE(tools->countToolsWithUIButton());
        EXPECT_EQ(mover->button->x, c.x);
        EXPECT_EQ(mover->button->y, c.y);
        EXPECT_EQ(tools->_width, c.width);
        EXPECT_EQ(tools->_height, c.height);
    }
}

TEST_F(InteractionToolsTest, TheMoverRemembersThePointerAtItsStart) {
    openTools();
    // Set before addTool, so 12 and 34 can only reach the mover if it copies the pointer when it
    // is added.
    tools->novaPointer->set(12, 34);
    auto mover = std::make_shared<Mover>();
    tools->addTool(mover);
    EXPECT_EQ(mover->_lastCursorPosition->x, 12);
    EXPECT_EQ(mover->_lastCursorPosition->y, 34);
}

TEST_F(InteractionToolsTest, ClickingAToolButtonChoosesItAndAgainSwitchesItOff) {
    openTools();
    showDebugger();
    auto mover = tool("Mover");
    mover->onButtonClicked();
    EXPECT_EQ(tools->activeTool, mover);
    EXPECT_TRUE(mover->isActive());
    // Hiding clears isActive but not activeTool: the second click below still finds the mover
    // chosen and switches it off.
    tools->visible = false;
    EXPECT_FALSE(mover->isActive()) << "a hidden window has no active tool";
    tools->visible = true;
    mover->onButtonClicked();
    EXPECT_EQ(tools->activeTool, nullptr);
    EXPECT_TRUE(mover->button->toggled);
}

TEST_F(InteractionToolsTest, TheEraserWithNothingSelectedChangesNothing) {
    auto state = startGame();
    openTools();
    auto a = sprite(0, 0);
    state->add(a);
    // With an empty selection, choosing the eraser leaves no active tool and touches neither the
    // sprite nor the state's member list.
    tools->setActiveTool(tool("Eraser"));
    EXPECT_EQ(tools->activeTool, nullptr);
    EXPECT_TRUE(a->alive);
    EXPECT_EQ(state->members->size(), 1u);
}

/// A state holding a, a group, and keep; the group holds b and a deeper group holding a again.
/// a and b are selected, then the eraser is chosen, with Shift down or not.
void InteractionToolsTest::erase(bool shift) {
    auto state = startGame();
    openTools();
    auto a = sprite(0, 0);
    auto b = sprite(0, 0);
    auto keep = sprite(0, 0);
    auto inner = std::make_shared<NxGroup>();
    auto deepest = std::make_shared<NxGroup>();
    state->add(a);
    state->add(inner);
    state->add(keep);
    inner->add(b);
    inner->add(deepest);
    deepest->add(a);  // the same sprite twice in the tree
    // Only a and b are selected; keep and both groups show what the eraser leaves alone.
    tools->selectedItems->add(a);
    tools->selectedItems->add(b);

    // The eraser does its work inside setActiveTool, so the key must already be down when the tool
    // is chosen.
    if (shift) backend->keyDown(16);
    tools->setActiveTool(tool("Eraser"));

    EXPECT_EQ(tools->activeTool, nullptr) << "the eraser never stays active";
    EXPECT_EQ(tools->selectedItems->length, 0);
    EXPECT_FALSE(a->alive);
    EXPECT_FALSE(b->alive);
    EXPECT_TRUE(keep->alive);
    EXPECT_TRUE(inner->alive) << "groups are not killed";
    EXPECT_NE(a->scrollFactor, nullptr) << "erased objects are not destroyed";
    using Members = std::vector<std::shared_ptr<NxBasic>>;
    // With Shift, every occurrence is removed at every depth, both copies of a included; without
    // it the member lists stay as built, so the dead a still sits in two groups.
    if (shift) {
        EXPECT_EQ(*state->members, (Members{inner, keep}));
        EXPECT_EQ(*inner->members, (Members{deepest}));
        EXPECT_TRUE(deepest->members->empty());
    } else {
        EXPECT_EQ(*state->members, (Members{a, inner, keep}));
        EXPECT_EQ(*inner->members, (Members{b, deepest}));
        EXPECT_EQ(*deepest->members, (Members{a}));
    }
}

TEST_F(InteractionToolsTest, TheEraserWithoutShiftKillsButKeepsTheGroupsAsTheyAre) { erase(false); }

TEST_F(InteractionToolsTest, TheEraserWithShiftAlsoTakesTheObjectsOutOfEveryGroupOfTheState) { erase(true); }

TEST_F(InteractionToolsTest, TheTransformTargetIsTheFirstSelectedObjectOnScreen) {
    openTools();
    blitCamera();
    auto t = transform();
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<NxObject>> selection;
        int expectedTarget;  // index in the selection, -1 for none
        bool outlinesOn;
    };
    // With the 200 x 100 camera unscrolled, x 500 lies off screen while x 20 and x 40 lie on it.
    auto offScreen = sprite(500, 0);
    auto onScreen = sprite(20, 20);
    auto second = sprite(40, 20);
    auto object = NxObject::create(10, 10, 5, 5);
    // It lies exactly where onScreen does, so being destroyed is the only reason it can be
    // skipped.
    auto destroyed = sprite(20, 20);
    destroyed->destroy();
    const Case cases[] = {
        {"nothing selected", {}, -1, true},
        {"off screen, then a sprite", {offScreen, onScreen, second}, 1, false},
        {"a destroyed sprite is skipped", {destroyed, second}, 1, false},
        {"the first on screen is no sprite", {object, onScreen}, -1, false},
        {"nothing on screen", {offScreen}, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tools->selectedItems->clear();
        for (const auto& o : c.selection) tools->selectedItems->add(o);
        tools->shouldDrawItemsSelection = true;
        // A stale target is set before each case, so a null result proves the tool cleared it.
        t->_target = onScreen;
        tools->setActiveTool(t);
        const auto expected = c.expectedTarget < 0 ? nullptr : c.selection[static_cast<std::size_t>(c.expectedTarget)];
        EXPECT_EQ(t->_target, expected);
        // Outlines go off for any non-empty selection, even when no target is found; only the
        // empty selection keeps them on.
        EXPECT_EQ(tools->shouldDrawItemsSelection, c.outlinesOn);
        tools->setActiveTool(nullptr);
        EXPECT_TRUE(tools->shouldDrawItemsSelection) << "switching off gives the outlines back";
    }
}

TEST_F(InteractionToolsTest, TheTransformOutlinesTheTargetAreaThroughItsMarkers) {
    openTools();
    blitCamera();
    showDebugger();
    auto t = transform();
    // Before activation no marker is being acted on (-1) and the tooltip is hidden.
    EXPECT_EQ(t->_actionMarker, -1);
    EXPECT_FALSE(t->_tooltip->visible);
    const double corners[4][2] = {{10, 10}, {50, 10}, {50, 40}, {10, 40}};
    // The four markers trace the rectangle from (10, 10) to (50, 40), in this order.
    for (int i = 0; i < 4; ++i) t->_markers[static_cast<std::size_t>(i)]->set(corners[i][0], corners[i][1]);
    tools->selectedItems->add(sprite(20, 20));
    tools->setActiveTool(t);
    ASSERT_NE(t->_target, nullptr);

    // The outline is drawn on the post-draw signal, with no direct call to draw.
    NxG::signals->postDraw->dispatch();
    const auto styles = drawnOf<gfx::LineStyle>();
    ASSERT_EQ(styles.size(), 2u);
    for (const auto& style : styles) {
        EXPECT_EQ(style.thickness, 0.9);
        EXPECT_EQ(style.color & 0xFFFFFF, 0xFF00FFu);
        EXPECT_EQ(style.scaleMode, aster::LineScaleMode::VERTICAL);
        EXPECT_EQ(style.caps, aster::CapsStyle::SQUARE);
    }
    // One moveTo to the first marker, then lines to all four markers and back to the first, which
    // closes the outline.
    const auto moves = drawnOf<gfx::MoveTo>();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].x, 10);
    const auto lines = drawnOf<gfx::LineTo>();
    ASSERT_EQ(lines.size(), 5u) << "every marker, then back to the first";
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lines[static_cast<std::size_t>(i)].x, corners[i % 4][0]);
        EXPECT_EQ(lines[static_cast<std::size_t>(i)].y, corners[i % 4][1]);
    }
    // The first marker gets a circle of radius 2.7 and the other three get 3-pixel squares centred
    // on them: marker (50, 40) gives 50 - 1.5 = 48.5 and 40 - 1.5 = 38.5.
    const auto circles = drawnOf<gfx::DrawCircle>();
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].x, 10);
    EXPECT_EQ(circles[0].radius, 2.7);
    const auto squares = drawnOf<gfx::DrawRect>();
    ASSERT_EQ(squares.size(), 3u) << "no selection outline while the transform tool is active";
    EXPECT_EQ(squares[1].x, 48.5);
    EXPECT_EQ(squares[1].y, 38.5);
    EXPECT_EQ(squares[1].width, 3);
    EXPECT_EQ(drawnOf<gfx::BeginFill>().size(), 1u);
    EXPECT_EQ(drawnOf<gfx::EndFill>().size(), 1u);
    // (30, 10) lies on the top edge between (10, 10) and (50, 10), so the outline must reach the
    // camera buffer with red and blue high and green low.
    const uint32_t pixel = NxG::camera->buffer->getPixel32(30, 10);
    EXPECT_GT((pixel >> 16) & 0xFF, 0x80u);
    EXPECT_GT(pixel & 0xFF, 0x80u);
    EXPECT_LT((pixel >> 8) & 0xFF, 0x40u);
}

TEST_F(InteractionToolsTest, AStateSwitchDropsTheTransformTarget) {
    auto state = startGame();
    openTools();
    showDebugger();
    NxG::renderBlit = true;
    auto target = sprite(20, 20);
    state->add(target);
    tools->selectedItems->add(target);
    auto t = transform();
    tools->setActiveTool(t);
    ASSERT_EQ(t->_target, target);

    // The switch takes effect only after time advances and a frame runs; after that the target is
    // gone and drawing records nothing.
    NxG::switchState(std::make_shared<NxState>());
    backend->advance(17);
    backend->frame();
    EXPECT_EQ(t->_target, nullptr);
    t->draw();
    EXPECT_TRUE(drawn().empty());
}

TEST_F(InteractionToolsTest, ThePointerOutlinesItsSelectionRectangleLessTheScroll) {
    openTools();
    // A scroll of (5, 2) shifts the drawn rectangle: (15, 12) becomes (15 - 5, 12 - 2) = (10, 10),
    // while its size stays 30 x 20.
    blitCamera(5, 2);
    auto p = pointer();
    p->_selectionArea->set(15, 12, 30, 20);
    p->draw();
    EXPECT_TRUE(drawn().empty()) << "no selection in progress";

    // Set directly to stand for a drag in progress, which is the condition draw checks before
    // drawing.
    p->_selectionHappening = true;
    p->draw();
    const auto rects = drawnOf<gfx::DrawRect>();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].x, 10);
    EXPECT_EQ(rects[0].y, 10);
    EXPECT_EQ(rects[0].width, 30);
    EXPECT_EQ(rects[0].height, 20);
    EXPECT_EQ(drawnOf<gfx::LineStyle>().at(0).color, 0xBB0000u);
    // (20, 10) lies on the rectangle's top edge on screen, so the outline must show in the buffer.
    const uint32_t pixel = NxG::camera->buffer->getPixel32(20, 10);
    EXPECT_GT((pixel >> 16) & 0xFF, 0x80u);
    EXPECT_LT((pixel >> 8) & 0xFF, 0x40u);

    NxG::renderBlit = false;
    p->draw();  // nothing to draw on without blitting
}

}  // namespace
