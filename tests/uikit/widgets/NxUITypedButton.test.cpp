/*
 * Tests that NxUITypedButton builds its frame strip, reacts to the pointer and keeps its label in
 * place. Each test makes buttons through the fixture's `button` helper, loads a skin with
 * loadGraphicSlice9 and then checks three things: the shared NxG::bitmap cache, the vertically
 * stacked frames in `graphic->bitmap`, and the animation names. Pointer tests add the button to
 * the running state and drive the headless backend with `run` scripts. They then compare the event
 * names that the recording UI state heard. The cache and state are shared across a test, so a
 * second build finds what an earlier one stored.
 */
#include "uikit/widgets/NxUITypedButton.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WidgetFixture.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxState.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/graphics/NxAnimation.hpp"
#include "engine/graphics/NxAnimationController.hpp"
#include "uikit/core/U.hpp"

namespace nova {
namespace {

using test::FakeWidget;
using Indices = std::vector<int32_t>;

// The cache key expected for the default plain build. It records the source image, slice
// rectangle, source size, finished size of 80x20 and frame list [0,1,2].
constexpr const char* kPlainKey =
    "[nova/nova-ui/img/button.png]_slice9=[[6,6,11,11]]_src=18x18_final=80x20_fi=[0,1,2]_all_multiframe";

class NxUITypedButtonTest : public test::WidgetFixture {
protected:
    // Passes the new button through `own`, so the fixture holds it and can destroy it at teardown.
    std::shared_ptr<NxUITypedButton> button(double X = 0, double Y = 0, std::function<void()> onClick = nullptr) {
        return own(NxUITypedButton::create(X, Y, std::move(onClick)));
    }
    /// A button in the state at (100, 100), so that the pointer at (110, 110) is over it.
    std::shared_ptr<NxUITypedButton> liveButton(std::function<void()> onClick = nullptr) {
        auto made = button(100, 100, std::move(onClick));
        // The skin is loaded first because it gives the button its 80x20 size: at (100, 100) that
        // spans x 100..180 and y 100..120, which contains the pointer's (110, 110).
        made->loadGraphicSlice9();
        // Adding the button to the state makes each frame's update step see the pointer.
        NxG::get_state()->add(made);
        return made;
    }
    static uint32_t pixelOfFrame(const NxUITypedButton& b, int frame, int x, int y) {
        // Frames are stacked top to bottom in one bitmap, so frame f begins at row f *
        // frameHeight. With a 20-pixel frame, frame 2 at y 1 reads row 41.
        return b.graphic->bitmap->getPixel32(x, frame * b.frameHeight + y);
    }
    // Cut-out frames are cached under keys that carry an "{x:" rectangle (see
    // FrameCuttingAndTheFourFrameRemap). A finished build is expected to leave none behind.
    static std::vector<std::string> frameKeysInCache() {
        std::vector<std::string> keys;
        for (const auto& [key, graphic] : NxG::bitmap->_cache) {
            if (key.find("{x:") != std::string::npos) keys.push_back(key);
        }
        return keys;
    }
};

// --- skins ---

TEST_F(NxUITypedButtonTest, DefaultSkinsAreCachedUnderTheKeyOfTheirWholeBuild) {
    const auto plain = button();
    plain->loadGraphicSlice9();
    ASSERT_TRUE(NxG::bitmap->_cache.contains(kPlainKey));
    const auto strip = NxG::bitmap->_cache.at(kPlainKey)->bitmap;
    EXPECT_EQ(strip->width(), 80);
    // Three frames of 20 rows each: 60.
    EXPECT_EQ(strip->height(), 60);
    EXPECT_EQ(plain->numFrames, 3);
    EXPECT_EQ(plain->get_width(), 80);
    EXPECT_EQ(plain->get_height(), 20);

    const auto toggle = button();
    // The argument after -1 turns the toggle on, which needs six frames instead of three.
    toggle->loadGraphicSlice9(std::nullopt, 80, 20, std::nullopt, 0, -1, true);
    const std::string toggleKey =
        "[nova/nova-ui/img/button_toggle.png]_slice9=[[6,6,11,11]]_src=18x18_final=80x20_fi=[0,1,2,3,4,5]"
        "_all_multiframe";
    ASSERT_TRUE(NxG::bitmap->_cache.contains(toggleKey));
    // Six frames of 20 rows: 120.
    EXPECT_EQ(NxG::bitmap->_cache.at(toggleKey)->bitmap->height(), 120);
    EXPECT_EQ(toggle->numFrames, 6);
    EXPECT_TRUE(frameKeysInCache().empty());
}

TEST_F(NxUITypedButtonTest, TheSlicedSkinKeepsCornersAndStretchesTheFace) {
    const auto b = button();
    // A width and height of 0 still give the 80x20 default size.
    b->loadGraphicSlice9(std::nullopt, 0, 0);
    ASSERT_EQ(b->get_width(), 80);
    ASSERT_EQ(b->get_height(), 20);
    // The rounded corner stays clear, the outline and the normal fill hold, the pressed face
    // is sunken: its top bevel is the dark one.
    EXPECT_EQ(pixelOfFrame(*b, 0, 0, 0) >> 24, 0u);
    EXPECT_EQ(pixelOfFrame(*b, 0, 40, 0), 0xFF000000u);
    EXPECT_EQ(pixelOfFrame(*b, 0, 40, 10), 0xFFC5C5C5u);
    EXPECT_EQ(pixelOfFrame(*b, 1, 40, 10), 0xFFDEDEDEu);
    EXPECT_EQ(pixelOfFrame(*b, 0, 40, 1), 0xFFF6F6F6u);
    EXPECT_EQ(pixelOfFrame(*b, 2, 40, 1), 0xFF8F8F8Fu);
    // The opposite corner, the last pixel of an 80x20 frame, is clear as well.
    EXPECT_EQ(pixelOfFrame(*b, 0, 79, 19) >> 24, 0u);
}

TEST_F(NxUITypedButtonTest, ASecondButtonBuiltAlikeLoadsTheCachedSkin) {
    const auto first = button();
    first->loadGraphicSlice9();
    // Marked: a second build that painted anew would not show the mark.
    NxG::bitmap->_cache.at(kPlainKey)->bitmap->setPixel32(40, 10, 0xFF123456);
    const auto second = button();
    second->loadGraphicSlice9();
    // The second button shares the very graphic object, not a copy painted from the same key.
    EXPECT_EQ(second->graphic, first->graphic);
    EXPECT_EQ(pixelOfFrame(*second, 0, 40, 10), 0xFF123456u);
    EXPECT_TRUE(frameKeysInCache().empty());
}

TEST_F(NxUITypedButtonTest, FrameIndexLists) {
    // "six" is six 4x4 frames whose low byte equals the frame number, so `& 0xFF` of any pixel
    // names the source frame.
    cacheImage("six", 4, 4, {0xFF000000, 0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005});
    struct Case {
        const char* what;
        std::optional<Indices> given;
        bool toggle;
        Indices stored;
        Indices shown;  // the source frame in each finished frame
    };
    // By the rows below, a missing entry at position i takes i - 1, and every entry is clamped to
    // 0..5. An empty list gives -1, 0, 1, which clamps to 0, 0, 1. {5, 4} with the toggle fills
    // positions 2..5 with 1..4.
    const Case cases[] = {
        {"default plain", std::nullopt, false, {0, 1, 2}, {0, 1, 2}},
        {"default toggle", std::nullopt, true, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
        {"padded by the index of the last entry", Indices{2}, false, {2, 0, 1}, {2, 0, 1}},
        {"one zero", Indices{0}, false, {0, 0, 1}, {0, 0, 1}},
        // Index 5 names no frame of a plain build: an empty highlight ends the strip at one frame.
        {"clamped to 0..5", Indices{0, 7, -3}, false, {0, 5, 0}, {0}},
        {"an empty list", Indices{}, false, {0, 0, 1}, {0, 0, 1}},
        {"padded to six with the toggle", Indices{5, 4}, true, {5, 4, 1, 2, 3, 4}, {5, 4, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto b = button();
        // The two 4s after the toggle flag are the source frame size, which a single asset needs
        // before it can be read as a stack.
        b->loadGraphicSlice9(std::vector<std::string>{"six"}, 4, 4, std::nullopt, 0, -1, c.toggle, 4, 4, c.given);
        ASSERT_TRUE(b->_frame_indeces);
        EXPECT_EQ(*b->_frame_indeces, c.stored);
        // The frame count follows what is shown, not what is stored. In the clamped case the strip
        // ends after one frame.
        ASSERT_EQ(b->numFrames, static_cast<int32_t>(c.shown.size()));
        for (std::size_t f = 0; f < c.shown.size(); ++f)
            EXPECT_EQ(pixelOfFrame(*b, static_cast<int>(f), 1, 1) & 0xFF, static_cast<uint32_t>(c.shown[f])) << f;
    }
}

TEST_F(NxUITypedButtonTest, SeparateImages) {
    // Each image is a single 6x4 frame of one colour, told apart by its low byte.
    cacheImage("a", 6, 4, {0xFF0000AA});
    cacheImage("b", 6, 4, {0xFF0000BB});
    cacheImage("c", 6, 4, {0xFF0000CC});
    cacheImage("d", 6, 4, {0xFF0000DD});

    // Four images turn the toggle on after a three-entry frame list was made: every toggled
    // frame shows the first image and the fourth is not shown.
    const auto four = button();
    four->loadGraphicSlice9(std::vector<std::string>{"a", "b", "c", "d"}, 6, 4);
    EXPECT_TRUE(four->has_toggle);
    ASSERT_EQ(four->numFrames, 6);
    // The first three frames take the first three images, and the three toggled frames all repeat
    // "a".
    const uint32_t expected[] = {0xAA, 0xBB, 0xCC, 0xAA, 0xAA, 0xAA};
    for (int f = 0; f < 6; ++f) EXPECT_EQ(pixelOfFrame(*four, f, 0, 0) & 0xFF, expected[f]) << f;

    // Two images: a two-frame strip, so the pressed animation shows the second image.
    const auto two = button();
    two->loadGraphicSlice9(std::vector<std::string>{"a", "b"}, 6, 4);
    ASSERT_EQ(two->numFrames, 2);
    two->animation->play("pressed");
    // Playing "pressed" on a two-frame strip lands on frame 1, the second image.
    EXPECT_EQ(two->animation->frameIndex, 1);

    // A blank first image: three clear frames of the asked size, and the button remembers it.
    const auto blank = button();
    blank->loadGraphicSlice9(std::vector<std::string>{"", "", ""}, 50, 10);
    EXPECT_TRUE(blank->_no_graphic);
    EXPECT_EQ(blank->numFrames, 3);
    EXPECT_EQ(blank->get_width(), 50);
    // A whole pixel of 0 means fully clear, with no colour either.
    EXPECT_EQ(pixelOfFrame(*blank, 2, 25, 5), 0u);

    // Images that cannot be found give clear frames rather than a crash.
    const auto missing = button();
    missing->loadGraphicSlice9(std::vector<std::string>{"no/such.png", "b"}, 30, 10);
    EXPECT_EQ(missing->get_width(), 30);
    EXPECT_EQ(pixelOfFrame(*missing, 0, 5, 5), 0u);
    // With one missing asset and a frame size of 6x6, the width is still the asked 30, not the
    // frame's 6.
    missing->loadGraphicSlice9(std::vector<std::string>{"no/such.png"}, 30, 10, std::nullopt, 0, -1, false, 6, 6);
    EXPECT_EQ(missing->get_width(), 30);
}

TEST_F(NxUITypedButtonTest, OneImageNeedsAFrameSize) {
    cacheImage("strip", 4, 4, {0xFF000001, 0xFF000002, 0xFF000003});
    const auto b = button();
    try {
        b->loadGraphicSlice9(std::vector<std::string>{"strip"}, 4, 4);
        FAIL() << "no error";
    } catch (const NxError& error) {
        // The exact message is compared, so rewording it breaks this test.
        EXPECT_STREQ(error.what(),
                     "Ambiguous situation! If you only provide one asset, you MUST provide src_w and src_h. Otherwise "
                     "I can't tell if it's a stacked set of frames or a single frame.");
    }
    // A single frame is used whole, unsliced.
    cacheImage("single", 4, 4, {0xFF000009});
    // The key on the next line shows slice9=null with a 30x30 finish. Yet the button takes the 4x4
    // image's own width and a single frame.
    b->loadGraphicSlice9(std::vector<std::string>{"single"}, 30, 30, std::nullopt, 0, -1, false, 4, 4);
    EXPECT_TRUE(NxG::bitmap->_cache.contains("[single]_slice9=null_src=4x4_final=30x30_fi=[0,1,2]_all"));
    EXPECT_EQ(b->get_width(), 4);
    EXPECT_EQ(b->numFrames, 1);
}

TEST_F(NxUITypedButtonTest, FrameCuttingAndTheFourFrameRemap) {
    const auto b = button();
    const auto image = cacheImage("four", 5, 5, {0xFF000000, 0xFF000001, 0xFF000002, 0xFF000003});
    // Frame 2 of 5-row frames starts at y 10. That gives the cut key base{x:0y:10w:5h:5}, which is
    // recorded for cleanup and holds colour 2.
    const auto cut = b->grabButtonFrame(image, 2, false, 5, 5, std::string("base"));
    EXPECT_EQ(cut->getPixel32(2, 2), 0xFF000002u);
    ASSERT_TRUE(b->_assetsToCleanup);
    EXPECT_EQ(*b->_assetsToCleanup, (std::vector<std::string>{"base{x:0y:10w:5h:5}"}));
    // Cut beyond a stacked image that is not four frames: opaque white.
    const auto three = cacheImage("three", 5, 5, {0xFF000000, 0xFF000001, 0xFF000002});
    EXPECT_EQ(b->grabButtonFrame(three, 4, true, 5, 5)->getPixel32(1, 1), 0xFFFFFFFFu);
    // The default image with no size given: 18 x 18 at y 36.
    const auto defaults = U::getBmp(std::string(NxUITypedButton::kDefaultSkin));
    // With no size given, the default skin's 18-row frames put frame 2 at y 36. Pixel (9, 9) of
    // the cut therefore matches (9, 36 + 9 = 45) of the source.
    const auto pressed = b->grabButtonFrame(defaults, 2);
    EXPECT_EQ(pressed->width(), 18);
    EXPECT_EQ(pressed->getPixel32(9, 9), defaults->getPixel32(9, 45));

    // Toggled frames of a four-frame image: 3, 3 and 2.
    b->loadGraphicSlice9(std::vector<std::string>{"four"}, 5, 5, std::nullopt, 0, -1, true, 5, 5);
    ASSERT_EQ(b->numFrames, 6);
    const uint32_t expected[] = {0, 1, 2, 3, 3, 2};
    // Frames 0..3 come straight from the image, and the two extra toggled frames reuse 3 and 2.
    for (int f = 0; f < 6; ++f) EXPECT_EQ(pixelOfFrame(*b, f, 1, 1) & 0xFF, expected[f]) << f;
}

TEST_F(NxUITypedButtonTest, StripAssembly) {
    const auto b = button();
    const auto up = std::make_shared<aster::BitmapData>(3, 2, true, 0xFF000001);
    const auto over = std::make_shared<aster::BitmapData>(3, 2, true, 0xFF000002);
    const auto down = std::make_shared<aster::BitmapData>(3, 2, true, 0xFF000003);
    // Three 2-row frames stack to 6 rows.
    EXPECT_EQ(b->assembleButtonFrames(up, over, down)->height(), 6);
    // A null down frame is left out: 4 rows.
    EXPECT_EQ(b->assembleButtonFrames(up, over, nullptr)->height(), 4);
    const auto dropped = b->assembleButtonFrames(up, nullptr, down);
    // A null over frame drops the down frame too, leaving only up.
    EXPECT_EQ(dropped->height(), 2);
    const auto both = b->combineToggleBitmaps(b->assembleButtonFrames(up, over, down), up);
    // Combining appends the 2-row toggle bitmap below the 6-row strip: 8 rows.
    EXPECT_EQ(both->height(), 8);
    EXPECT_EQ(both->getPixel32(0, 7), 0xFF000001u);
    // Row 7 lies in the appended up frame (rows 6..7), and row 5 is the last row of down.
    EXPECT_EQ(both->getPixel32(0, 5), 0xFF000003u);
}

TEST_F(NxUITypedButtonTest, StackedImagesOfTheButtonsSize) {
    const auto b = button();
    cacheImage("stack", 8, 3, {0xFF000001, 0xFF000002, 0xFF000003});
    b->loadGraphicSlice9(std::vector<std::string>{"stack"}, 40, 12, std::nullopt, 0, -1, false, 8, 3);
    // Loading the stack directly replaces the sliced build. The width becomes the image's 8
    // instead of the asked 40.
    b->loadGraphicsUpOverDown(std::string("stack"));
    EXPECT_FALSE(b->_slice9_assets);
    EXPECT_EQ(b->numFrames, 3);
    EXPECT_EQ(b->get_width(), 8);
    EXPECT_EQ(pixelOfFrame(*b, 2, 0, 0), 0xFF000003u);
    // The slice build is forgotten: a resize shows the default skin.
    b->resize(60, 20);
    // After the stacked load, the resize rebuilds the default skin at 60x20.
    EXPECT_EQ(b->graphic->key, "[nova/nova-ui/img/button.png]_slice9=[[6,6,11,11]]_src=18x18_final=60x20_fi=[0,1,2]"
                               "_all_multiframe");
}

// --- pointer, toggle, events ---

TEST_F(NxUITypedButtonTest, AToggleButtonFlipsBeforeItsCallbackAndReportsPressThenClick) {
    std::vector<bool> seen;
    std::shared_ptr<NxUITypedButton> b;
    // `b` is declared first so the lambda can read `b->toggled` at the moment of the callback.
    b = liveButton([&] { seen.push_back(b->toggled); });
    b->loadGraphicSlice9(std::nullopt, 80, 20, std::nullopt, 0, -1, true);
    // Hover and press are each handled by a step before the record is cleared.
    run("msds");
    heard.clear();
    // Once a step has seen the press, the release alone, with no frame run, is enough to flip the
    // toggle and call back.
    run("u");
    // The callback already sees `toggled` as true, so the flip happens before the call.
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    EXPECT_EQ(heardNames(), (std::vector<std::string>{"click_button"}));
    EXPECT_EQ(heard[0].sender, b);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(heard[0].data));
    EXPECT_EQ(b->animation->_curAnim->name, "pressed_toggled");
    run("s");
    EXPECT_EQ(b->animation->_curAnim->name, "highlight_toggled");

    heard.clear();
    // A second full press and release reports down and click, flips back to untoggled and returns
    // to the plain "highlight" animation.
    run("dsus");
    EXPECT_EQ(heardNames(), (std::vector<std::string>{"down_button", "click_button"}));
    EXPECT_FALSE(b->toggled);
    EXPECT_EQ(b->animation->_curAnim->name, "highlight");
}

TEST_F(NxUITypedButtonTest, AToggleClickedQuickerThanAFrameFlipsOnceAfterTheStepThatSeesThePress) {
    int clicks = 0;
    const auto b = liveButton([&] { ++clicks; });
    b->loadGraphicSlice9(std::nullopt, 80, 20, std::nullopt, 0, -1, true);
    // Press and release inside one frame: only the hover is reported before a step runs.
    run("msdu");
    EXPECT_EQ(heardNames(), (std::vector<std::string>{"over_button"}));
    run("s");
    // The step that sees the press reports down and click together.
    EXPECT_EQ(heardNames(), (std::vector<std::string>{"over_button", "down_button", "click_button"}));
    run("ss");
    // Further steps do not repeat the click.
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(b->toggled);
    EXPECT_EQ(b->animation->_curAnim->name, "highlight_toggled");
}

TEST_F(NxUITypedButtonTest, EventsCarryTheParamsAndStopWithTheBroadcastFlag) {
    int clicks = 0;
    const auto b = liveButton([&] { ++clicks; });
    b->set_params(UIList{std::string("p"), int32_t{3}});
    // Over, press, release, then move away. The events come in the order over, down, click and
    // out.
    run("msdsusas");
    EXPECT_EQ(heardNames(),
              (std::vector<std::string>{"over_button", "down_button", "click_button", "out_button"}));
    // heard[2] is the click, and it carries the params set above.
    ASSERT_TRUE(heard[2].params);
    EXPECT_EQ(*heard[2].params, (UIList{std::string("p"), int32_t{3}}));
    EXPECT_FALSE(b->toggled);

    heard.clear();
    b->broadcastToNxUI = false;
    run("msdsusas");
    EXPECT_TRUE(heard.empty());
    // With broadcasting off no event reaches the state, but the callback still runs.
    EXPECT_EQ(clicks, 2);
}

TEST_F(NxUITypedButtonTest, HoverFlags) {
    const auto b = liveButton();
    // Skipping the button's own update keeps the pointer from overriding the states forced below.
    b->set_skipButtonUpdate(true);
    b->forceStateHandler("over_button");
    EXPECT_TRUE(b->get_justMousedOver());
    EXPECT_TRUE(b->get_mouseIsOver());
    // The engine's input keeps an edge through the step that first meets it: the hover is
    // "just" for the update that makes it and the one after.
    b->update(0);
    EXPECT_TRUE(b->get_justMousedOver());
    b->update(0);
    EXPECT_FALSE(b->get_justMousedOver());
    EXPECT_TRUE(b->get_mouseIsOver());
    // Still over: the repair leaves a highlighted button's hover alone.
    b->status = NxUITypedButton::HIGHLIGHT;
    b->update(0);
    EXPECT_TRUE(b->get_mouseIsOver());
    b->forceStateHandler("out_button");
    EXPECT_TRUE(b->get_justMousedOut());
    EXPECT_TRUE(b->get_mouseIsOut());
    // Unknown and empty state names are passed only to show that they do not throw.
    b->forceStateHandler("nothing");
    b->forceStateHandler("");

    // Hiding a hovered button releases the hover; showing it again does not press it.
    b->set_skipButtonUpdate(false);
    // The pointer is really over the button here.
    run("ms");
    b->update(0);
    ASSERT_TRUE(b->get_mouseIsOver());
    b->set_visible(false);
    EXPECT_TRUE(b->get_justMousedOut());
    b->set_visible(true);
    EXPECT_TRUE(b->get_mouseIsOut());

    // A normal button whose hover was left pressed is repaired at the next update.
    b->set_skipButtonUpdate(true);
    b->forceStateHandler("over_button");
    b->update(0);
    b->status = NxUITypedButton::NORMAL;
    b->update(0);
    EXPECT_TRUE(b->get_mouseIsOut());
}

TEST_F(NxUITypedButtonTest, PerStateLabelLooks) {
    const auto b = liveButton();
    const auto text = FakeWidget::create(0, 0, 10, 10);
    const auto other = own(FakeWidget::create(0, 0, 10, 10));
    b->set_label(text);
    // Over turns the label green, down hides it, and the red colour is used while toggled and up.
    b->over_color = 0xFF00FF00;
    b->down_visible = false;
    b->has_toggle = true;
    b->up_toggle_color = 0xFFFF0000;
    // With `has_toggle` set, the toggle label is stored and returned.
    EXPECT_EQ(b->set_toggle_label(other), other);
    b->forceStateHandler("over_button");
    // Only the colour bits are compared, leaving alpha out.
    EXPECT_EQ(text->color & 0xFFFFFF, 0x00FF00u);
    b->forceStateHandler("down_button");
    EXPECT_FALSE(text->visible);
    // The click flips to toggled, which hides the main label and shows the toggle label in its
    // red.
    b->forceStateHandler("click_button");
    EXPECT_TRUE(b->toggled);
    EXPECT_FALSE(text->visible);
    EXPECT_TRUE(other->visible);
    EXPECT_EQ(other->color & 0xFFFFFF, 0xFF0000u);
    // A second click flips back and swaps which label is visible.
    b->forceStateHandler("click_button");
    EXPECT_TRUE(text->visible);
    EXPECT_FALSE(other->visible);

    const auto bare = button();
    // Without `has_toggle`, nothing is stored and nullptr comes back.
    EXPECT_EQ(bare->set_toggle_label(other), nullptr);
    EXPECT_EQ(bare->toggle_label, nullptr);
}

// --- size and label placement ---

TEST_F(NxUITypedButtonTest, ResizeRebuildsAtTheSizeAndKeepsTheResizePoint) {
    const auto b = button(200, 100);
    // A 0x0 resize falls back to the 80x20 default.
    b->resize(0, 0);
    EXPECT_EQ(b->get_width(), 80);
    EXPECT_EQ(b->get_height(), 20);
    b->resize_point = NxPoint::get(0.5, 0.5);
    // With the resize point at the centre, growing by 20x10 moves the corner up and left by half
    // of that: 200 - 10 = 190 and 100 - 5 = 95.
    b->resize(100, 30);
    EXPECT_EQ(b->get_width(), 100);
    EXPECT_EQ(b->get_height(), 30);
    EXPECT_EQ(b->x, 190);
    EXPECT_EQ(b->y, 95);

    // A toggle button keeps its six frames when resized from the default skin.
    const auto toggle = button();
    toggle->loadGraphicSlice9(std::nullopt, 80, 20, std::nullopt, 0, -1, true);
    // Resizing rebuilds from the default toggle skin, so all six frames remain.
    toggle->resize(120, 24);
    EXPECT_EQ(toggle->numFrames, 6);
    EXPECT_EQ(toggle->get_width(), 120);

    // A blank button stays blank.
    const auto blank = button();
    blank->loadGraphicSlice9(std::vector<std::string>{"", "", ""}, 50, 10);
    // The blank flag survives the rebuild, so every frame stays clear.
    blank->resize(70, 14);
    EXPECT_EQ(blank->numFrames, 3);
    EXPECT_EQ(pixelOfFrame(*blank, 1, 35, 7), 0u);
}

TEST_F(NxUITypedButtonTest, ResizeKeepsTheLabelMarginsAndCentresIt) {
    const auto b = button();
    b->resize(100, 20);
    const auto label = FakeWidget::create(0, 0, 90, 12);
    // A 90x12 label on a 100x20 button leaves margins of 10 and 8.
    b->set_label(label);
    b->autoResizeLabel = true;
    // The margins are kept at 200x40: 190x32.
    b->resize(200, 40);
    EXPECT_EQ(label->get_width(), 190);
    EXPECT_EQ(label->get_height(), 32);
    const auto offset = b->getCenterLabelOffset();
    EXPECT_EQ(offset->x, 5);
    // The centre offset is half of each margin: 5 and 4.
    EXPECT_EQ(offset->y, 4);
    // The offset comes from the point pool, and the caller hands it back.
    offset->put();
}

TEST_F(NxUITypedButtonTest, LabelsArePlacedAtWholePixels) {
    struct Case {
        double centre;
        double placed;
    };
    const Case cases[] = {{10.4, 10}, {10.6, 11}, {-1.7, -1}, {-0.4, 0}, {2.5, 3}};
    const auto b = button();
    b->set_skipButtonUpdate(true);
    const auto label = FakeWidget::create();
    b->set_label(label);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.centre);
        // Each centre offset is applied by the following update, and the label's position is
        // checked against a whole-pixel value.
        b->setCenterLabelOffset(c.centre, c.centre);
        b->update(0);
        EXPECT_EQ(label->x, c.placed);
        EXPECT_EQ(label->y, c.placed);
        // Moving the button to the x it already has keeps the rounded label where it was.
        b->set_x(0);
        EXPECT_EQ(label->x, c.placed);
    }
    b->round_labels = false;
    b->set_x(0.25);
    // Without rounding, the last offset of 2.5 plus the button's 0.25 gives 2.75.
    EXPECT_DOUBLE_EQ(label->x, 2.75);
    // The label uses the button's scroll factor point.
    EXPECT_EQ(label->scrollFactor, b->scrollFactor);
}

// --- style copies and destruction ---

TEST_F(NxUITypedButtonTest, CopyStyleCopiesLooksOnlyAsFarAsBothListsReach) {
    const auto from = button();
    from->down_toggle_color = 0xFF0000FF;
    from->over_toggle_color = 0xFF00FF00;
    from->up_visible = false;
    from->setCenterLabelOffset(3, 4);
    // `from` now has four offsets, and the entry at index 2 is changed to (1, 2).
    from->labelOffsets.push_back(NxPoint::get(9, 9));
    from->labelOffsets[2]->set(1, 2);
    // Five alphas against the three that `to` holds, so only the first three are copied.
    from->labelAlphas = {0.1, 0.2, 0.3, 0.4, 0.5};
    const auto to = button();
    to->copyStyle(from);
    EXPECT_EQ(to->down_toggle_color, 0xFF0000FFu);
    EXPECT_FALSE(to->up_visible);
    EXPECT_EQ(to->labelOffsets.size(), 3u);
    EXPECT_EQ(to->labelOffsets[2]->y, 2);
    EXPECT_EQ(to->labelAlphas, (std::vector<double>{0.1, 0.2, 0.3}));
    const auto offset = to->getCenterLabelOffset();
    EXPECT_EQ(offset->x, 3);
    offset->put();

    // The other way: a shorter list on the other side.
    from->labelAlphas = {0.9};
    // A one-entry list overwrites only the first alpha and leaves the other two as they were.
    to->copyStyle(from);
    EXPECT_EQ(to->labelAlphas, (std::vector<double>{0.9, 0.2, 0.3}));
}

TEST_F(NxUITypedButtonTest, DestroyTwiceIsHarmlessAndHandsNoLivePointToThePool) {
    const auto b = button();
    const auto label = FakeWidget::create();
    b->set_label(label);
    b->resize_point = NxPoint::get(1, 1);
    b->destroy();
    // A second destroy finds the label and resize point already cleared.
    b->destroy();
    EXPECT_EQ(b->label, nullptr);
    EXPECT_EQ(b->resize_point, nullptr);

    // A toggle label belongs to its caller: when the caller destroys it, the button's own
    // scroll-factor point must not reach the pool while the button goes on using it.
    const auto live = button();
    live->set_skipButtonUpdate(true);
    live->set_label(FakeWidget::create());
    live->has_toggle = true;
    const auto toggleLabel = FakeWidget::create();
    live->set_toggle_label(toggleLabel);
    live->set_toggled(true);
    // The update, made while toggled, hands the button's scroll factor point to the toggle label
    // before that label is destroyed.
    live->update(0);
    toggleLabel->destroy();
    // A fresh point taken from the pool must not be the button's own point.
    const auto taken = NxPoint::get();
    EXPECT_NE(taken, live->scrollFactor);
    taken->put();
    // The button's point still reads as it did after the other point went back to the pool.
    EXPECT_EQ(live->scrollFactor->x, 0);
}

}  // namespace
}  // namespace nova
