/*
 * Drives the debugger's interaction window through the InteractionFixture helpers: opening it,
 * choosing tools and feeding stage events through the headless back-end. The tests cover how the
 * tool buttons are laid out and labelled, how choosing a tool swaps button states, custom cursors
 * and the game's mouse, how presses and keys are tracked, how the pointer maps stage to game
 * coordinates, how selection outlines are drawn after each frame, and what destroying the window
 * releases. Most tests call openTools() first and showDebugger() before anything that needs the
 * debugger shown.
 */
#include "engine/debug/interaction/Interaction.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "InteractionFixture.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/core/scaleModes/BaseScaleMode.hpp"
#include "engine/debug/Tooltip.hpp"
#include "engine/debug/TooltipOverlay.hpp"
#include "engine/debug/interaction/tools/GraphicCursorCross.hpp"
#include "engine/debug/interaction/tools/GraphicMoverTool.hpp"
#include "engine/debug/interaction/tools/GraphicTransformTool.hpp"
#include "engine/debug/interaction/tools/Pointer.hpp"
#include "engine/foundation/NxSpriteUtil.hpp"
#include "engine/input/NxMouse.hpp"
#include "engine/ui/NxSystemButton.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/Graphics.hpp"
#include "platform/events/MouseEvent.hpp"
#include "platform/text/TextField.hpp"

using namespace nova;

namespace {

// Empty subclass, so these tests get their own suite name over the shared fixture.
class InteractionTest : public nova::test::InteractionFixture {};

// Four tools are listed but the eraser has no button, so three buttons fill a two-column grid from
// (10, 20), 25 pixels apart across and 20 down, inside a 60 x 60 window at (2, 100).
TEST_F(InteractionTest, ButtonsFillTwoColumnsAndTheWindowFitsThem) {
    openTools();
    EXPECT_EQ(tools->_title->get_text(), "Tools");
    EXPECT_EQ(tools->x, 2);
    EXPECT_EQ(tools->y, 100);
    EXPECT_EQ(tools->_width, 60);
    EXPECT_EQ(tools->_height, 60);
    ASSERT_EQ(tools->_tools.size(), 4u);
    struct Case {
        const char* name;
        bool hasButton;
        double x, y;
        std::function<std::shared_ptr<aster::BitmapData>()> face;
    };
    // Deferred, so an expected face is made only for cases that have a button; the eraser's entry
    // is null and skipped.
    const auto face = [](const NxBitmapClass& icon) {
        return [icon] { return icon.create({0, 0}); };
    };
    const Case cases[] = {{"Pointer", true, 10, 20, face(GraphicCursorCross::asClass())},
                          {"Mover", true, 35, 20, face(GraphicMoverTool::asClass())},
                          {"Eraser", false, 0, 0, nullptr},
                          {"Transform", true, 10, 40, face(GraphicTransformTool::asClass())}};
    for (std::size_t i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const auto& t = tools->_tools[i];
        EXPECT_EQ(t->getName(), c.name);
        ASSERT_EQ(t->button != nullptr, c.hasButton);
        if (!c.hasButton) continue;
        EXPECT_EQ(t->button->x, c.x);
        EXPECT_EQ(t->button->y, c.y);
        EXPECT_EQ(t->button->get_parent(), tools.get());
        EXPECT_TRUE(t->button->toggled) << "dimmed until chosen";
        // The face is the tool's icon class made with (0, 0): transparent, at the image's size.
        ASSERT_TRUE(t->button->_icon && t->button->_icon->bitmapData);
        const auto& shown = *t->button->_icon->bitmapData;
        const auto expected = c.face();
        EXPECT_TRUE(shown.transparent());
        EXPECT_EQ(shown.width(), expected->width());
        EXPECT_EQ(shown.height(), expected->height());
        EXPECT_TRUE(std::equal(shown.pixels().begin(), shown.pixels().end(), expected->pixels().begin(),
                               expected->pixels().end()));
    }
    // Counts only tools that got a button, so 3 of the 4 here.
    EXPECT_EQ(tools->countToolsWithUIButton(), 3);
}

// Reads every registered tooltip in registration order; the mover's is at index 1 because the
// eraser, which has no button, adds none.
TEST_F(InteractionTest, ToolButtonsCarryTheirNameAndShortcutAsTooltip) {
    openTools();
    std::vector<std::string> texts;
    for (const auto& tip : Tooltip::_tooltips) texts.push_back(tip->textField->get_text());
    // The transform tool's own tooltip comes last, empty.
    EXPECT_EQ(texts, (std::vector<std::string>{"Pointer", "Mover (Shift)", "Transform", ""}));
    EXPECT_EQ(Tooltip::_tooltips[1]->owner, tool("Mover")->button);
}

// Choosing a tool un-dims its button, hides and disables the game's mouse, turns off the system
// cursor and shows the custom cursor layer with only that tool's sprite; choosing the active tool
// again clears it and hands the mouse back.
TEST_F(InteractionTest, ChoosingToolsSwitchesButtonsCursorsAndTheGameMouse) {
    openTools();
    showDebugger();
    auto pointer = tool("Pointer");
    auto mover = tool("Mover");

    tools->setActiveTool(pointer);
    EXPECT_EQ(tools->activeTool, pointer);
    EXPECT_FALSE(pointer->button->toggled);
    EXPECT_FALSE(NxG::mouse->useSystemCursor);
    EXPECT_FALSE(NxG::mouse->enabled) << "the game sees no mouse input while a tool is in use";
    EXPECT_FALSE(NxG::mouse->visible);
    EXPECT_TRUE(tools->_customCursor->visible);
    EXPECT_TRUE(cursorSprite("Pointer")->visible);
    EXPECT_FALSE(cursorSprite("Mover")->visible);
    EXPECT_TRUE(tools->isInUse());

    tools->setActiveTool(mover);
    EXPECT_EQ(tools->activeTool, mover);
    EXPECT_TRUE(pointer->button->toggled);
    EXPECT_FALSE(mover->button->toggled);
    EXPECT_FALSE(cursorSprite("Pointer")->visible);
    EXPECT_TRUE(cursorSprite("Mover")->visible);

    tools->setActiveTool(mover);  // the same tool again switches it off
    EXPECT_EQ(tools->activeTool, nullptr);
    // After clearing, the last tool's button is dimmed again, so no button stays lit.
    EXPECT_TRUE(mover->button->toggled);
    EXPECT_TRUE(NxG::mouse->useSystemCursor);
    EXPECT_TRUE(NxG::mouse->enabled);
    EXPECT_FALSE(tools->_customCursor->visible);
    EXPECT_FALSE(tools->isInUse());
}

// Covers all four combinations of debugger and window visibility: the game's mouse is disabled
// only when both are shown, and clearing the tool always re-enables it.
TEST_F(InteractionTest, TheGameKeepsTheMouseUnlessDebuggerAndWindowAreBothShown) {
    openTools();
    struct Case {
        bool debuggerVisible, windowVisible, mouseEnabled;
    };
    const Case cases[] = {{true, true, false}, {false, true, true}, {true, false, true}, {false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.debuggerVisible) + " " + std::to_string(c.windowVisible));
        NxG::debugger->visible = c.debuggerVisible;
        tools->visible = c.windowVisible;
        tools->setActiveTool(tool("Pointer"));
        EXPECT_EQ(NxG::mouse->enabled, c.mouseEnabled);
        tools->setActiveTool(nullptr);
        EXPECT_TRUE(NxG::mouse->enabled);
    }
}

// A tool's cursorInUse names which registered cursor sprite to show instead of the tool's own;
// once it is emptied, updateCustomCursors shows the sprite registered under the tool's name again.
TEST_F(InteractionTest, AToolShowsTheCursorItNamesOrItsOwn) {
    openTools();
    showDebugger();
    auto transform = tool("Transform");
    transform->cursorInUse = "transformScaleX";
    tools->setActiveTool(transform);
    for (const char* name : {"Pointer", "Mover", "Transform", "transformRotate", "transformScaleY", "transformScaleXY"})
        EXPECT_FALSE(cursorSprite(name)->visible) << name;
    EXPECT_TRUE(cursorSprite("transformScaleX")->visible);

    transform->cursorInUse = "";
    tools->updateCustomCursors();
    EXPECT_TRUE(cursorSprite("Transform")->visible);
    EXPECT_FALSE(cursorSprite("transformScaleX")->visible);
}

// A mouse-over on the debugger sets _debuggerInteraction, and while it is set an active tool still
// leaves the system cursor in use; the mouse-out clears it, and the next update shows the tool's
// cursor with the game mouse hidden.
TEST_F(InteractionTest, OverTheDebuggerTheSystemCursorIsUsed) {
    openTools();
    showDebugger();
    aster::MouseEvent over(aster::MouseEvent::MOUSE_OVER);
    debugger->dispatchEvent(over);
    ASSERT_TRUE(tools->_debuggerInteraction);
    tools->setActiveTool(tool("Pointer"));
    EXPECT_TRUE(NxG::mouse->useSystemCursor);

    aster::MouseEvent out(aster::MouseEvent::MOUSE_OUT);
    debugger->dispatchEvent(out);
    EXPECT_FALSE(tools->_debuggerInteraction);
    tools->updateCustomCursors();
    EXPECT_TRUE(cursorSprite("Pointer")->visible);
    EXPECT_FALSE(NxG::mouse->visible);
}

// Without showDebugger() the debugger stays hidden, so the same mouse-over leaves the flag unset.
TEST_F(InteractionTest, HoverIsIgnoredWhileTheDebuggerIsHidden) {
    openTools();
    aster::MouseEvent over(aster::MouseEvent::MOUSE_OVER);
    debugger->dispatchEvent(over);
    EXPECT_FALSE(tools->_debuggerInteraction);
}

// Registering a cursor under a name with a null bitmap adds no child to the cursor layer, which
// keeps its seven.
TEST_F(InteractionTest, ANullCursorRegistersNothing) {
    openTools();
    const int before = tools->_customCursor->get_numChildren();
    EXPECT_EQ(before, 7);  // pointer, mover, transform and its four
    tools->registerCustomCursor("none", nullptr);
    EXPECT_EQ(tools->_customCursor->get_numChildren(), before);
}

// The three pointer flags change only for presses outside the debugger's display tree; a stage
// press at (500, 400) sets just-pressed and pressed, and the release turns them into just-released
// alone.
TEST_F(InteractionTest, PressesOnTheDebuggerAreNotTheGamesPointer) {
    openTools();
    showDebugger();
    // A press on the mover button is the debugger's own; it bubbles up to the stage.
    aster::MouseEvent press(aster::MouseEvent::MOUSE_DOWN);
    tool("Mover")->button->dispatchEvent(press);
    EXPECT_FALSE(tools->pointerJustPressed);
    EXPECT_FALSE(tools->pointerPressed);
    EXPECT_FALSE(tools->pointerJustReleased);

    backend->mouseDown(500, 400);
    EXPECT_TRUE(tools->pointerJustPressed);
    EXPECT_TRUE(tools->pointerPressed);
    backend->mouseUp(500, 400);
    EXPECT_FALSE(tools->pointerJustPressed);
    EXPECT_TRUE(tools->pointerJustReleased);
    EXPECT_FALSE(tools->pointerPressed);
}

// Key 16 goes down and up through the stage; afterwards _keysUp holds 2 for it, and key 17, never
// touched, has no entry at all.
TEST_F(InteractionTest, KeysAreTrackedDownAndUp) {
    openTools();
    EXPECT_FALSE(tools->keyPressed(16));
    backend->keyDown(16);
    EXPECT_TRUE(tools->keyPressed(16));
    backend->keyUp(16);
    EXPECT_FALSE(tools->keyPressed(16));
    EXPECT_EQ(tools->_keysUp.at(16), 2);
    EXPECT_EQ(tools->_keysUp.count(17), 0u);
}

// With scroll (100, 50) and scale 2, stage (61, 81) becomes 30.5 truncated to 30 plus 100 = 130,
// and 40.5 truncated to 40 plus 50 = 90, while the cursor layer stays at stage x 61.
TEST_F(InteractionTest, ThePointerFollowsTheStageInGameCoordinatesOffsetByTheCursor) {
    openTools();
    NxG::camera = NxCamera::create(0, 0, 853, 480);
    NxG::camera->scroll->set(100, 50);
    NxG::scaleMode->scale->set(2, 2);
    backend->mouseMove(61, 81);
    EXPECT_EQ(tools->_customCursor->x, 61) << "stage coordinates";
    EXPECT_EQ(tools->novaPointer->x, 130) << "game coordinates, truncated, plus the scroll";
    EXPECT_EQ(tools->novaPointer->y, 90);

    tools->setActiveTool(tool("Pointer"));
    const auto& cursor = tool("Pointer")->cursor;
    ASSERT_GT(cursor->width(), 0);
    backend->mouseMove(61, 81);
    // With a tool active both positions shift by half the cursor image's size times 0.5, e.g. 11 /
    // 2.0 * 0.5 = 2.75 for an 11-pixel-wide cursor.
    EXPECT_EQ(tools->_customCursor->x, 61 + cursor->width() / 2.0 * 0.5);
    EXPECT_EQ(tools->novaPointer->y, 90 + cursor->height() / 2.0 * 0.5);
}

// The mouse state set before showDebugger(), visible with a custom cursor, is what hiding the
// debugger restores, even though choosing and dropping a tool changed it in between; the cursor
// layer is hidden again too.
TEST_F(InteractionTest, ShowingTheDebuggerSavesTheMouseAndHidingItRestoresIt) {
    openTools();
    NxG::mouse->set_visible(true);
    NxG::mouse->set_useSystemCursor(false);
    showDebugger();
    tools->setActiveTool(tool("Pointer"));
    tools->setActiveTool(nullptr);
    ASSERT_TRUE(NxG::mouse->useSystemCursor);
    ASSERT_FALSE(NxG::mouse->visible);
    showDebugger(false);
    EXPECT_FALSE(NxG::mouse->useSystemCursor);
    EXPECT_TRUE(NxG::mouse->visible);
    EXPECT_FALSE(tools->_customCursor->visible);
}

// Outlines are drawn on postDraw only while the debugger is shown and the camera blits. The sprite
// at x 900 yields no rectangle, and the one at (40, 30) yields a single 20 x 10 DrawRect at (30,
// 25), offset by the (10, 5) given to blitCamera.
TEST_F(InteractionTest, SelectionOutlinesAreDrawnOnlyWhenBlittingAndShown) {
    openTools();
    blitCamera(10, 5);
    auto onScreen = NxSprite::create(40, 30);
    onScreen->makeGraphic(20, 10, 0xFF00FF00);
    auto offScreen = NxSprite::create(900, 30);
    offScreen->makeGraphic(20, 10, 0xFF00FF00);
    tools->selectedItems->add(offScreen);
    tools->selectedItems->add(onScreen);

    NxG::signals->postDraw->dispatch();
    EXPECT_TRUE(NxSpriteUtil::flashGfx().commands().empty()) << "nothing while the debugger is hidden";

    showDebugger();
    NxG::signals->postDraw->dispatch();
    std::vector<aster::gfx::DrawRect> rects;
    for (const auto& command : NxSpriteUtil::flashGfx().commands())
        if (const auto* rect = std::get_if<aster::gfx::DrawRect>(&command)) rects.push_back(*rect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].x, 30);
    EXPECT_EQ(rects[0].y, 25);
    EXPECT_EQ(rects[0].width, 20);
    EXPECT_EQ(rects[0].height, 10);
    // The outline reached the camera's buffer.
    const uint32_t pixel = NxG::camera->buffer->getPixel32(30, 27);
    // The outline pixel must be mostly red, with its red byte above 0x80 and its green byte below
    // 0x40.
    EXPECT_GT((pixel >> 16) & 0xFF, 0x80u);
    EXPECT_LT((pixel >> 8) & 0xFF, 0x40u);

    // With blitting off there is no debug graphics target to draw on.
    NxG::renderBlit = false;
    EXPECT_EQ(tools->getDebugGraphics(), nullptr);
}

// Destroying the window must leave a selected sprite that a state owns alive, its scrollFactor
// still set and exists still true, while it drops the selection group, one postDraw listener, the
// cursor layer and the stage's key tracking.
TEST_F(InteractionTest, DestroyingTheWindowLeavesTheSelectedGameObjectsToTheirState) {
    auto state = startGame();
    openTools();
    auto sprite = NxSprite::create(10, 10);
    state->add(sprite);
    tools->selectedItems->add(sprite);
    const auto postDrawListeners = NxG::signals->postDraw->numListeners();

    tools->destroy();
    EXPECT_NE(sprite->scrollFactor, nullptr) << "the sprite was destroyed by the window";
    EXPECT_TRUE(sprite->exists);
    EXPECT_EQ(tools->selectedItems, nullptr);
    EXPECT_EQ(NxG::signals->postDraw->numListeners(), postDrawListeners - 1);
    EXPECT_EQ(tools->_customCursor, nullptr);
    EXPECT_EQ(debugger->get_numChildren(), 1) << "only the window itself stays";
    backend->keyDown(16);
    EXPECT_FALSE(tools->keyPressed(16)) << "the stage is no longer followed";
}

// belongsToDebugger is false for null and for the application root, and true for the debugger
// itself and for a button nested inside its tools window.
TEST_F(InteractionTest, BelongsToDebuggerWalksUpTheParents) {
    openTools();
    EXPECT_FALSE(Interaction::belongsToDebugger(nullptr));
    EXPECT_TRUE(Interaction::belongsToDebugger(debugger.get()));
    EXPECT_TRUE(Interaction::belongsToDebugger(tool("Mover")->button.get()));
    EXPECT_FALSE(Interaction::belongsToDebugger(root().get()));
}

}  // namespace
