/*
 * Tests the debugger window: how its size is clamped and its parts laid out, how it stays inside
 * bounds, dragging by the title bar and resizing by the grip, the stage listeners it adds on its
 * first frame on a stage and drops on destroy, the close button, the visibility list kept in the
 * save, and the pixels it renders. The helpers drive the pointer through the backend, so events
 * reach the window by hit test and through the stage's move and up listeners. open runs a frame so
 * those listeners exist before any pointer call. Windows read and write no settings unless a test
 * binds the save.
 */
#include "engine/debug/Window.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DebugFixture.hpp"
#include "engine/core/NxG.hpp"
#include "engine/debug/GraphicCloseButton.hpp"
#include "engine/foundation/NxSave.hpp"
#include "engine/foundation/NxSharedObject.hpp"
#include "engine/ui/NxSystemButton.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/events/Event.hpp"
#include "platform/events/MouseEvent.hpp"
#include "platform/text/TextField.hpp"

using namespace nova;
using aster::MouseEvent;

namespace {

using Rect = std::optional<aster::Rectangle>;

class WindowTest : public nova::test::DebugFixture {
protected:
    /// A window put into `parent` (the root when none) and given its first frame.
    std::shared_ptr<Window> open(double width, double height, Rect bounds = std::nullopt, bool resizable = true,
                                 bool closable = false, std::shared_ptr<aster::Sprite> parent = nullptr) {
        auto window = std::make_shared<Window>("Watch", nullptr, width, height, resizable, bounds, closable);
        (parent ? parent : root())->addChild(window);
        // The first frame on a stage is what makes the window listen to the pointer, so the
        // pointer helpers only work after it.
        backend->frame();
        return window;
    }
    void move(double x, double y) { backend->mouseMove(x, y); }
    // Moves before pressing so that the hover flags are set, since a press with no flag set starts
    // neither a drag nor a resize.
    void press(double x, double y) {
        move(x, y);
        backend->mouseDown(x, y);
    }
    void release(double x, double y) { backend->mouseUp(x, y); }

    // True while either stage listener remains; the listener tests need both to be gone.
    bool stageListens() { return stage().hasEventListener(MouseEvent::MOUSE_MOVE) || stage().hasEventListener(MouseEvent::MOUSE_UP); }
};

// --- size and place ---

TEST_F(WindowTest, SizesAreTakenWithoutSignAndClampedWithTheLargestSizeWinning) {
    struct Case {
        const char* what;
        Rect bounds;
        std::optional<aster::Point> minSize;
        double width, height;
        int32_t expectedWidth, expectedHeight;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The smallest size is 50 x 30 by default. Negative sizes lose their sign, fractions truncate
    // and bounds cap the size, and that cap wins over a larger smallest size: minSize 400 x 250
    // under 300 x 200 bounds still gives 300 x 200. NaN and infinity fall back to the smallest
    // size, and 1e12 saturates at 2147483647.
    const Case cases[] = {
        {"below the smallest", std::nullopt, std::nullopt, 10, 10, 50, 30},
        {"negative", std::nullopt, std::nullopt, -200, -100, 200, 100},
        {"fractions truncate", std::nullopt, std::nullopt, 120.9, -60.9, 120, 60},
        {"beyond the bounds", aster::Rectangle(0, 0, 300, 200), std::nullopt, 1000, 1000, 300, 200},
        {"a smallest size above the largest", aster::Rectangle(0, 0, 300, 200), aster::Point(400, 250), 10, 10, 300,
         200},
        {"bounds smaller than the smallest size", aster::Rectangle(5, 5, 40, 20), std::nullopt, 100, 100, 40, 20},
        {"not numbers", std::nullopt, std::nullopt, std::nan(""), inf, 50, 30},
        {"too large for an integer", std::nullopt, std::nullopt, 1e12, 31, 2147483647, 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built at 0 x 0, so only resize sets the size.
        Window window("Watch", nullptr, 0, 0, true, c.bounds);
        if (c.minSize) window.minSize = c.minSize;
        window.resize(c.width, c.height);
        EXPECT_EQ(window._width, c.expectedWidth);
        EXPECT_EQ(window._height, c.expectedHeight);
    }
}

TEST_F(WindowTest, LaysOutItsPartsOnlyOnceItHasASize) {
    // Before any size is set, the header and body are 1 wide and the shadow, grip and close button
    // all sit at 0.
    Window window("Watch", nullptr, 0, 0, true, std::nullopt, true);
    EXPECT_EQ(window._width, 0);
    EXPECT_EQ(window._height, 0);
    EXPECT_EQ(window._header->get_width(), 1);
    EXPECT_EQ(window._header->get_height(), 15);
    EXPECT_EQ(window._background->y, 15);
    EXPECT_EQ(window._background->get_width(), 1);
    EXPECT_EQ(window._shadow->y, 0);
    EXPECT_EQ(window._handle->x, 0);
    EXPECT_EQ(window._closeButton->x, 0);

    // At 200 x 100 the body runs from y 15 to 100 (85 tall), the 2-pixel shadow starts at y 100,
    // the 10 x 10 grip sits at (200 - 10, 100 - 10) and the 8 x 8 close button at (200 - 11, 3).
    window.resize(200, 100);
    EXPECT_EQ(window._header->get_width(), 200);
    EXPECT_EQ(window._background->getBounds(&window), aster::Rectangle(0, 15, 200, 85));
    EXPECT_EQ(window._shadow->getBounds(&window), aster::Rectangle(0, 100, 200, 2));
    EXPECT_EQ(window._handle->getBounds(&window), aster::Rectangle(190, 90, 10, 10));
    EXPECT_EQ(window._closeButton->getBounds(&window), aster::Rectangle(189, 3, 8, 8));
    EXPECT_EQ(window.getBounds(&window), aster::Rectangle(0, -1, 200, 103)) << "the shadow lies below the window";
}

TEST_F(WindowTest, ItsPartsStackShadowBodyTitleBarTitleIconGripCloseButton) {
    auto icon = std::make_shared<aster::BitmapData>(6, 9);
    Window window("Tools", icon, 100, 50, true, std::nullopt, true);
    // The expected order runs from the bottom child to the top one.
    const std::vector<const aster::DisplayObject*> expected = {window._shadow.get(), window._background.get(),
                                                               window._header.get(),  window._title.get(),
                                                               window._icon.get(),    window._handle.get(),
                                                               window._closeButton.get()};
    ASSERT_EQ(window.get_numChildren(), static_cast<int>(expected.size()));
    for (int i = 0; i < window.get_numChildren(); ++i) EXPECT_EQ(window.getChildAt(i).get(), expected[i]) << i;
    // The icon is 6 wide at x 5, so the title starts at 5 + 6 + 2 = 13.
    EXPECT_EQ(window._icon->x, 5);
    EXPECT_EQ(window._icon->y, 2);
    EXPECT_EQ(window._icon->alpha, 0.8);
    EXPECT_EQ(window._title->x, 13) << "the title starts 2 pixels right of the icon";
    EXPECT_EQ(window._title->get_text(), "Tools");
    EXPECT_EQ(window._title->alpha, 0.8);
    EXPECT_EQ(window._closeButton->alpha, 0.8);
    EXPECT_FALSE(window._closeButton->toggleMode);
}

TEST_F(WindowTest, StaysInsideItsBoundsByItsFarEdgesWhenTooLarge) {
    struct Case {
        const char* what;
        aster::Rectangle bounds;
        double x, y;
        double expectedX, expectedY;
    };
    const Case cases[] = {
        {"past the lower right", {0, 0, 300, 200}, 290, 190, 200, 150},
        {"past the upper left", {0, 0, 300, 200}, -5, -5, 0, 0},
        {"inside", {0, 0, 300, 200}, 50, 60, 50, 60},
        {"offset bounds", {40, 30, 300, 200}, 0, 0, 40, 30},
        {"bounds narrower than the window", {10, 0, 80, 40}, 0, 0, -10, -10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Huge starting bounds let the 100 x 50 window be built without clamping; each case then
        // narrows them.
        Window window("Watch", nullptr, 100, 50, true, aster::Rectangle(-1000, -1000, 5000, 5000));
        window.updateBounds(c.bounds);
        // The far edges are kept inside first: at (290, 190) in (0, 0, 300, 200) the window goes
        // to (300 - 100, 200 - 50) = (200, 150). When the bounds are narrower than the window the
        // far edge still wins, so (10, 0, 80, 40) gives (10 + 80 - 100, 0 + 40 - 50) = (-10, -10).
        window.reposition(c.x, c.y);
        EXPECT_EQ(window.x, c.expectedX);
        EXPECT_EQ(window.y, c.expectedY);
        EXPECT_EQ(window._width, 100) << "bounds do not resize by themselves";
    }
}

TEST_F(WindowTest, NewBoundsOnlyCapTheSizeAndResizingDoesNotRebound) {
    Window window("Watch", nullptr, 100, 50, true, aster::Rectangle(0, 0, 300, 200));
    // At (200, 150) the window's far corner sits on the corner of the 300 x 200 bounds.
    window.reposition(200, 150);
    // Smaller bounds only set maxSize to their size; the window keeps its 100 x 50 and its place.
    window.updateBounds(aster::Rectangle(0, 0, 120, 60));
    EXPECT_EQ(window.maxSize, aster::Point(120, 60));
    EXPECT_EQ(window._width, 100);
    EXPECT_EQ(window.x, 200);
    window.resize(500, 500);
    EXPECT_EQ(window._width, 120);
    EXPECT_EQ(window._height, 60);
    EXPECT_EQ(window.x, 200) << "sticks out until it is moved";
    window.updateBounds(std::nullopt);
    // Without bounds, maxSize goes back to a near-maximum double and no place is clamped.
    EXPECT_EQ(window.maxSize, aster::Point(1.79e308, 1.79e308));
    window.reposition(-50, 9000);
    EXPECT_EQ(window.x, -50);
}

// --- the pointer ---

TEST_F(WindowTest, DragsByItsTitleBarWithTheGrabOffsetInItsParentsCoordinates) {
    auto parent = std::make_shared<aster::Sprite>();
    parent->x = 20;
    parent->y = 10;
    root()->addChild(parent);
    auto window = open(100, 50, std::nullopt, true, false, parent);

    press(20 + 30, 10 + 5);  // local (30, 5): on the title bar
    EXPECT_TRUE(window->_dragging);
    // The parent's pointer is the stage's (420, 310) less the parent's offset (20, 10), which is
    // (400, 300); taking off the grab point (30, 5) puts the window at (370, 295).
    move(420, 310);  // the parent's pointer at (400, 300)
    EXPECT_EQ(window->x, 370);
    EXPECT_EQ(window->y, 295);
    release(420, 310);
    move(500, 400);
    EXPECT_EQ(window->x, 370) << "a release anywhere ends the drag";

    // Bounds hold while dragging.
    window->updateBounds(aster::Rectangle(0, 0, 300, 200));
    // Grabs the title bar again at local (30, 5) of the window at (370, 295). The move below would
    // give (370, 295) again, which the 300 x 200 bounds clamp to (200, 150).
    press(20 + 370 + 30, 10 + 295 + 5);
    move(420, 310);
    EXPECT_EQ(window->x, 200);
    EXPECT_EQ(window->y, 150);
}

TEST_F(WindowTest, ResizesByItsGripKeepingTheCornerTheGrabDistanceFromThePointer) {
    auto window = open(200, 100);
    // Pressing at (195, 96) on the 200 x 100 window grabs the grip 5 and 4 short of its far
    // corner, which is stored as _drag.
    press(195, 96);
    ASSERT_TRUE(window->_resizing);
    EXPECT_EQ(window->_drag, aster::Point(5, 4));
    // The new size is the pointer less _drag: (195 - 5, 96 - 4) = (190, 92), then (300 - 5, 200 -
    // 4) = (295, 196).
    move(195, 96);
    EXPECT_EQ(window->_width, 190);
    EXPECT_EQ(window->_height, 92);
    move(300, 200);
    EXPECT_EQ(window->_width, 295);
    EXPECT_EQ(window->_height, 196);
    release(300, 200);
    // After the release, moves no longer resize.
    move(400, 300);
    EXPECT_EQ(window->_width, 295);
}

TEST_F(WindowTest, ThePointerIsInsideUpToAndIncludingTheFarEdges) {
    struct Case {
        double x, y;
        bool resizable;
        bool overHeader, overHandle;
    };
    // The window is 100 x 50 at the origin, with a title bar 15 tall and a grip spanning 90 to 100
    // by 40 to 50, every edge inclusive.
    const Case cases[] = {
        {100, 50, true, false, true},   // the far corner still counts
        {0, 15, true, true, false},     // the title bar's lower edge
        {100, 15, true, true, false},
        {50, 16, true, false, false},   // the body
        {90, 40, true, false, true},    // the grip's corner
        {89, 40, true, false, false},
        {101, 5, true, false, false},   // outside
        {50, 51, true, false, false},
        {100, 50, false, false, false}, // no grip without resizing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + (c.resizable ? "" : " fixed"));
        auto window = open(100, 50, std::nullopt, c.resizable);
        move(c.x, c.y);
        EXPECT_EQ(window->_overHeader, c.overHeader);
        EXPECT_EQ(window->_overHandle, c.overHandle);
        // Each case opens a new window, so the previous one is removed and destroyed to take its
        // listeners off the stage.
        root()->removeChild(window);
        window->destroy();
    }
}

TEST_F(WindowTest, UnderAHiddenParentItNeitherDragsNorResizes) {
    auto parent = std::make_shared<aster::Sprite>();
    root()->addChild(parent);
    auto window = open(100, 50, std::nullopt, true, false, parent);
    // Hovering sets _overHeader, and the press below starts a drag before the parent is hidden.
    move(30, 5);
    ASSERT_TRUE(window->_overHeader);
    backend->mouseDown(30, 5);
    parent->visible = false;
    // Under a hidden parent the move clears both hover flags and leaves the window where it is.
    move(200, 200);
    EXPECT_FALSE(window->_overHeader);
    EXPECT_FALSE(window->_overHandle);
    EXPECT_EQ(window->x, 0);
    EXPECT_EQ(window->y, 0);

    release(200, 200);
    // The parent is still hidden, so hovering at (30, 5) sets no flag this time.
    move(30, 5);
    backend->mouseDown(30, 5);
    EXPECT_FALSE(window->_dragging) << "a press with no flag set starts nothing";
}

TEST_F(WindowTest, APressOnTheTitleBarRaisesItOnlyWhenAlwaysOnTop) {
    for (bool onTop : {true, false}) {
        SCOPED_TRACE(onTop ? "always on top" : "stays in place");
        // onTop is passed to both windows alike as the last constructor argument.
        auto lower = std::make_shared<Window>("Lower", nullptr, 100, 50, true, std::nullopt, false, onTop);
        auto upper = std::make_shared<Window>("Upper", nullptr, 100, 50, true, std::nullopt, false, onTop);
        // Moved to x 300 so the two 100 x 50 windows do not overlap and the press at (30, 5) hits
        // only lower.
        upper->x = 300;
        root()->addChild(lower);
        root()->addChild(upper);
        backend->frame();
        press(30, 5);
        EXPECT_TRUE(lower->_dragging);
        // lower was added first and so starts below upper; it ends above only if the press raised
        // it.
        EXPECT_EQ(root()->getChildIndex(lower) > root()->getChildIndex(upper), onTop);
        release(30, 5);
        root()->removeChild(lower);
        root()->removeChild(upper);
        lower->destroy();
        upper->destroy();
    }
}

// --- listeners ---

TEST_F(WindowTest, ListensToThePointerFromItsFirstFrameOnAStage) {
    ASSERT_FALSE(stageListens());
    // Made off the stage, the window waits for an enter-frame before it listens to the pointer.
    auto window = std::make_shared<Window>("Watch", nullptr, 100, 50);
    backend->frame();
    window->init();  // off the stage: nothing happens and it keeps waiting
    EXPECT_FALSE(stageListens());
    EXPECT_TRUE(window->hasEventListener(aster::Event::ENTER_FRAME));
    EXPECT_FALSE(window->hasEventListener(MouseEvent::MOUSE_DOWN));

    root()->addChild(window);
    EXPECT_FALSE(stageListens()) << "only a frame starts it";
    // Once a frame arrives on the stage, the window swaps its enter-frame listener for the stage's
    // move and up listeners and its own mouse-down.
    backend->frame();
    EXPECT_TRUE(stage().hasEventListener(MouseEvent::MOUSE_MOVE));
    EXPECT_TRUE(stage().hasEventListener(MouseEvent::MOUSE_UP));
    EXPECT_TRUE(window->hasEventListener(MouseEvent::MOUSE_DOWN));
    EXPECT_FALSE(window->hasEventListener(aster::Event::ENTER_FRAME));

    window->destroy();
    EXPECT_FALSE(stageListens());
    EXPECT_FALSE(window->hasEventListener(MouseEvent::MOUSE_DOWN));
}

TEST_F(WindowTest, DestroyRemovesEveryListenerWhereverTheWindowIsThen) {
    {
        SCOPED_TRACE("taken off the stage first");
        auto window = open(100, 50);
        // Pressed mid-drag, so the stage listeners exist when the window is taken off the stage.
        press(30, 5);
        root()->removeChild(window);
        window->destroy();
        EXPECT_FALSE(stageListens());
        // A move after destroy must not carry on the drag begun above.
        move(300, 300);
        EXPECT_EQ(window->x, 0);
    }
    {
        SCOPED_TRACE("destroyed before it reached a stage");
        auto window = std::make_shared<Window>("Watch");
        // Destroy before any frame removes the pending enter-frame listener, so reaching the stage
        // later starts nothing.
        window->destroy();
        EXPECT_FALSE(window->hasEventListener(aster::Event::ENTER_FRAME));
        root()->addChild(window);
        backend->frame();
        EXPECT_FALSE(stageListens());
        root()->removeChild(window);
    }
    {
        SCOPED_TRACE("freed without destroy");
        auto window = open(100, 50);
        root()->removeChild(window);
        // Dropping the last reference without destroy must also remove the stage listeners; the
        // move and release that follow must reach nothing.
        window.reset();
        EXPECT_FALSE(stageListens());
        move(10, 10);
        backend->mouseUp(10, 10);
    }
}

TEST_F(WindowTest, AfterDestroyThePointerChangesNothing) {
    auto window = open(100, 50);
    press(30, 5);
    ASSERT_TRUE(window->_dragging);
    window->destroy();
    // Called as a listener would be, although none is left.
    aster::MouseEvent event(MouseEvent::MOUSE_MOVE);
    window->onMouseMove(event);
    window->onMouseDown(event);
    window->onMouseUp(event);
    // Calling init after destroy must not set up listening again.
    window->init();
    move(300, 300);
    EXPECT_EQ(window->x, 0);
    EXPECT_EQ(window->y, 0);
    // Layout and bounding calls after destroy are run only to show that they do not fail.
    window->updateSize();
    window->bound();
    window->destroy();  // twice is harmless
}

TEST_F(WindowTest, TheCloseButtonClosesTheWindowLeavingItAndTheButtonInPlace) {
    auto icon = std::make_shared<aster::BitmapData>(4, 4);
    auto window = std::make_shared<Window>("Tools", icon, 100, 50, true, std::nullopt, true);
    root()->addChild(window);
    backend->frame();
    const auto button = window->_closeButton;
    // (93, 7) lies on the 8 x 8 close button at (89, 3) of the 100-wide window.
    press(93, 7);
    backend->mouseUp(93, 7);
    // Closing clears the header, title, close-button field, size limits and bounds, and removes
    // the stage listeners.
    EXPECT_FALSE(window->_closeButton);
    EXPECT_FALSE(window->_header);
    EXPECT_FALSE(window->_title);
    EXPECT_FALSE(window->minSize);
    EXPECT_FALSE(window->_bounds);
    EXPECT_FALSE(stageListens());
    // Only the icon and the old button are still children, and the button's up handler is cleared.
    ASSERT_EQ(window->get_numChildren(), 2);
    EXPECT_EQ(window->getChildAt(0), window->_icon);
    EXPECT_EQ(window->getChildAt(1), button);
    EXPECT_FALSE(button->upHandler);
    // The window stays in its parent.
    EXPECT_EQ(window->get_parent(), root().get());
}

// --- saved visibility ---

TEST_F(WindowTest, WithoutABoundSlotEveryWindowIsVisibleAndNothingIsSaved) {
    // No save is bound, so both windows stay visible and only the ids count up.
    Window first("Watch");
    Window second("Watch");
    EXPECT_TRUE(first.visible);
    EXPECT_TRUE(second.visible);
    EXPECT_EQ(first._id, 0);
    EXPECT_EQ(second._id, 1);
    EXPECT_FALSE(NxG::save->data && NxG::save->data->has("windowSettings"));
}

TEST_F(WindowTest, TheFirstWindowWithoutACloseButtonWritesTenTruesAndFlushesThem) {
    // Binding the save lets the first window without a close button create windowSettings.
    bindSave();
    const Window window("Watch");
    EXPECT_TRUE(window.visible);
    const auto list = NxG::save->data->get("windowSettings").asList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 10u);
    for (const auto& entry : *list) EXPECT_TRUE(entry.kind() == NxSaveValue::Kind::Bool && entry.asBool());

    // Read back from the file, as the next run would.
    NxSharedObject::forgetAll();
    // A new NxSave bound to "debugger" reads the list back with its 10 entries.
    NxSave again;
    ASSERT_TRUE(again.bind("debugger"));
    const auto saved = again.data->get("windowSettings").asList();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->size(), 10u);
}

TEST_F(WindowTest, EachWindowTakesItsVisibilityFromItsEntry) {
    struct Case {
        const char* what;
        NxSaveValue settings;
        std::vector<bool> visible;  // of windows 0, 1, 2, 3
        size_t savedLength;         // of the list afterwards
    };
    using List = NxSaveValue::List;
    // A list of booleans only is used as it is: windows past its end start hidden, and an empty
    // list hides them all. Anything else is replaced by ten trues.
    const Case cases[] = {
        {"a list", NxSaveValue::list(List{true, false, true}), {true, false, true, false}, 3},
        {"an empty list", NxSaveValue::list(List{}), {false, false, false, false}, 0},
        {"not a list", NxSaveValue(5), {true, true, true, true}, 10},
        {"a list of other things", NxSaveValue::list(List{"yes", false}), {true, true, true, true}, 10},
        {"booleans and others", NxSaveValue::list(List{false, 1}), {true, true, true, true}, 10},
        {"nothing", NxSaveValue(), {true, true, true, true}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bindSave();
        NxG::save->data->set("windowSettings", c.settings);
        // Reset so each case's windows take ids 0 to 3.
        Window::windowAmount = 0;
        for (size_t id = 0; id < c.visible.size(); ++id) {
            const Window window("Watch");
            EXPECT_EQ(window._id, static_cast<int32_t>(id));
            EXPECT_EQ(window.visible, c.visible[id]) << "window " << id;
        }
        EXPECT_EQ(NxG::save->data->get("windowSettings").asList()->size(), c.savedLength);
        // Forgets the cached shared objects so that the next case's bindSave starts fresh.
        NxSharedObject::forgetAll();
    }
}

TEST_F(WindowTest, ClosableWindowsTakeNoIdAndTheEleventhWindowStartsHidden) {
    bindSave();
    const Window closable("Closable", nullptr, 0, 0, true, std::nullopt, true);
    EXPECT_EQ(closable._id, -1);
    EXPECT_EQ(Window::windowAmount, 0);
    EXPECT_FALSE(NxG::save->data->has("windowSettings")) << "a closable window never reads the list";
    std::vector<std::unique_ptr<Window>> windows;
    // The default list has ten entries, for ids 0 to 9, so id 10 has no entry and starts hidden.
    for (int i = 0; i < 11; ++i) windows.push_back(std::make_unique<Window>("Watch"));
    EXPECT_EQ(windows[0]->_id, 0);
    EXPECT_TRUE(windows[9]->visible);
    EXPECT_EQ(windows[10]->_id, 10);
    EXPECT_FALSE(windows[10]->visible);
    EXPECT_EQ(Window::windowAmount, 11);
}

// --- pixels ---

TEST_F(WindowTest, DrawsABodyUnderADarkTitleBarWithAShadowBelow) {
    try {
        // Rendering may be unavailable here, and then the test is skipped.
        backend->enableRendering();
    } catch (const std::exception& error) {
        GTEST_SKIP() << "no offscreen rendering here: " << error.what();
    }
    // A white stage makes the grey of each translucent part predictable.
    stage().color = 0xFFFFFFFF;
    auto window = open(200, 100);
    // The 200 x 100 window now spans (100, 50) to (300, 150), with its title bar over rows 50 to
    // 64 and its shadow over rows 150 and 151.
    window->reposition(100, 50);
    backend->frame();
    const auto pixels = backend->readPixels();
    const auto grey = [&](int x, int y) { return static_cast<int>(pixels->getPixel32(x, y) & 0xFF); };
    // Allows 2 levels of difference for rounding in blending.
    const auto near = [](int value, int expected) { return std::abs(value - expected) <= 2; };
    // 0xBB000000 over white, 0xDD5F5F5F over white, opaque black.
    EXPECT_PRED2(near, grey(250, 57), 255 - 187);
    // (0x5F * 0xDD + 255 * 0x22) / 255 = (20995 + 8670) / 255, which truncates to 116.
    EXPECT_PRED2(near, grey(150, 120), (0x5F * 0xDD + 255 * (255 - 0xDD)) / 255);
    EXPECT_EQ(pixels->getPixel32(150, 150) & 0xFFFFFF, 0u) << "shadow";
    EXPECT_EQ(pixels->getPixel32(150, 151) & 0xFFFFFF, 0u) << "shadow";
    EXPECT_EQ(pixels->getPixel32(150, 152) & 0xFFFFFF, 0xFFFFFFu) << "below the shadow";
    EXPECT_EQ(pixels->getPixel32(99, 120) & 0xFFFFFF, 0xFFFFFFu) << "left of the window";
    // The title's white letters show on the title bar.
    int brightest = 0;
    // Scans the title's area near the left edge for its brightest pixel.
    for (int x = 102; x < 140; ++x)
        for (int y = 50; y < 65; ++y) brightest = std::max(brightest, grey(x, y));
    EXPECT_GT(brightest, 150);
    // The grip's lines in the lower right corner, lighter and darker than the body.
    int lightest = 0, darkest = 255;
    // The grip's 10 x 10 square from (290, 140) to (300, 150) must hold both a light line and a
    // dark one.
    for (int x = 290; x < 300; ++x) {
        for (int y = 140; y < 150; ++y) {
            lightest = std::max(lightest, grey(x, y));
            darkest = std::min(darkest, grey(x, y));
        }
    }
    EXPECT_GT(lightest, 160);
    EXPECT_LT(darkest, 60);
}

}  // namespace
