/*
 * Drives `NxTypedButton<NxSprite>` through a running game with mouse and touch input, checking its
 * status, its events, its own input state, its label and its destruction. The fixture adds one
 * button at (100, 100) whose default 80 × 20 face covers x 100..180 and y 100..120. `watch` makes
 * every event write a word to `events`, so a sequence of steps can be compared against one string.
 * The `run` script mixes events the back-end delivers at once with game steps, because the button
 * reacts to some input only during `update` and to the stage's mouse release at once.
 */
#include "engine/ui/NxTypedButton.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxState.hpp"
#include "engine/core/frontEnds/CameraFrontEnd.hpp"
#include "engine/graphics/NxAnimation.hpp"
#include "engine/graphics/NxAnimationController.hpp"
#include "engine/graphics/NxText.hpp"
#include "engine/input/NxMouse.hpp"
#include "engine/input/NxMouseButton.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/MouseEvent.hpp"
#include "tests/engine/input/InputFixture.hpp"

using namespace nova;

namespace {

using SpriteButton = NxTypedButton<NxSprite>;

/// A running game with one button in its state, at (100, 100) with the default 80 x 20 face.
/// Every event the button fires is written to `events`.
class NxTypedButtonTest : public nova::test::InputFixture {
protected:
    void SetUp() override {
        start();
        // The up handler is passed to `create`, while down, over and out are attached by `watch`.
        button = SpriteButton::create(100, 100, [this] { events.push_back("up"); });
        watch(button);
        NxG::get_state()->add(button);
    }

    void watch(const std::shared_ptr<SpriteButton>& b) {
        // Each handler only records its name, so the order of the words in `events` is the order
        // in which they fired.
        b->onDown->callback = [this] { events.push_back("down"); };
        b->onOver->callback = [this] { events.push_back("over"); };
        b->onOut->callback = [this] { events.push_back("out"); };
    }

    /// Pointer actions, each delivered at once: 'o' moves the mouse onto the button, 'f' onto
    /// another point of it 30 px further right, 'a' away; 'd' presses and 'u' releases the left
    /// button where the mouse is; 'T' begins a touch on the button, 't' away from it, 'M' moves
    /// it onto the button, 'E' ends it; 's' runs one step.
    void run(const std::string& script) {
        for (char c : script) {
            switch (c) {
                // (110, 110) and (140, 110) both fall inside the face, which covers 100..180 by
                // 100..120. (10, 10) is outside it.
                case 'o': mx = 110; my = 110; backend.mouseMove(mx, my); break;
                case 'f': mx = 140; my = 110; backend.mouseMove(mx, my); break;
                case 'a': mx = 10; my = 10; backend.mouseMove(mx, my); break;
                case 'd': backend.mouseDown(mx, my); break;
                case 'u': backend.mouseUp(mx, my); break;
                // The touch begins at (150, 105) on the button, or at (400, 300) away from it.
                case 'T': tx = 150; ty = 105; backend.touchBegin(1, tx, ty); break;
                case 't': tx = 400; ty = 300; backend.touchBegin(1, tx, ty); break;
                case 'M': tx = 150; ty = 105; backend.touchMove(1, tx, ty); break;
                case 'E': backend.touchEnd(1, tx, ty); break;
                // A step is the point where the button polls its inputs and updates its status.
                case 's': step(); break;
                default: FAIL() << "no action " << c;
            }
        }
    }

    std::shared_ptr<SpriteButton> button;
    std::vector<std::string> events;
    double mx = 10, my = 10, tx = 0, ty = 0;
};

std::string joined(const std::vector<std::string>& words) {
    std::string out;
    // Words are joined with single spaces, so an empty list gives "" and the cases can write their
    // expected events as one string.
    for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

struct StatusCase {
    const char* what;
    const char* script;
    std::function<void(SpriteButton&)> setup;
    const char* events;
    int32_t status;
};

TEST_F(NxTypedButtonTest, StatusTransitions) {
    // Each case gives its description, a script of actions, an optional setup on the fresh button,
    // the events expected in order, and the status expected at the end.
    const StatusCase cases[] = {
        {"hovering highlights", "sos", nullptr, "over", SpriteButton::HIGHLIGHT},
        {"a fresh press over it presses", "sosds", nullptr, "over down", SpriteButton::PRESSED},
        {"a press needs no hover first", "odsu", nullptr, "down up", SpriteButton::HIGHLIGHT},
        {"the stage's mouse-up clicks before the next step", "sosdsu", nullptr, "over down up",
         SpriteButton::HIGHLIGHT},
        {"the step after a click fires no second up", "sosdsuss", nullptr, "over down up", SpriteButton::HIGHLIGHT},
        {"a click quicker than a frame waits for the step that sees its press", "sodu", nullptr, "",
         SpriteButton::NORMAL},
        {"that step presses the button, then the click's release fires up", "sodus", nullptr, "down up",
         SpriteButton::HIGHLIGHT},
        {"a quick click fires up once", "sodusss", nullptr, "down up", SpriteButton::HIGHLIGHT},
        {"the stage's release is a click wherever the pointer is", "sosdsau", nullptr, "over down up",
         SpriteButton::HIGHLIGHT},
        {"a held pointer swiping in presses without hovering", "sdsos", nullptr, "down", SpriteButton::PRESSED},
        {"a swiped-in mouse press clicks on release", "sdsosu", nullptr, "down up", SpriteButton::HIGHLIGHT},
        {"without swiping a held pointer only highlights", "sdsos",
         [](SpriteButton& b) { b.allowSwiping = false; }, "over", SpriteButton::HIGHLIGHT},
        {"dragging off fires out, the release nothing", "sosdsasus", nullptr, "over down out", SpriteButton::NORMAL},
        {"leaving a highlighted button fires out", "sosas", nullptr, "over out", SpriteButton::NORMAL},
        {"hovering with the mouse disabled does nothing", "sos",
         [](SpriteButton&) { NxG::mouse->enabled = false; }, "", SpriteButton::NORMAL},
        {"an invisible button is not polled", "sosds", [](SpriteButton& b) { b.set_visible(false); }, "",
         SpriteButton::NORMAL},
        {"a touch clicks through the update alone", "TsEs", nullptr, "down up", SpriteButton::HIGHLIGHT},
        {"a tapped button goes back to normal when the finger is gone", "TsEsss", nullptr, "down up out",
         SpriteButton::NORMAL},
        {"a touch swiped in presses but its release fires no up", "tsMsEs", nullptr, "down", SpriteButton::PRESSED},
        {"a swiped-in touch ends with out", "tsMsEsss", nullptr, "down out", SpriteButton::NORMAL},
        {"touches are not examined while the mouse overlaps", "sosTs", nullptr, "over", SpriteButton::HIGHLIGHT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Between cases the old button is removed and destroyed, and the mouse is re-enabled,
        // since one case disables it.
        NxG::get_state()->remove(button, true);
        button->destroy();
        NxG::mouse->enabled = true;
        // Releases the mouse and ends the touch, then moves away and runs three steps. This lets
        // every just-pressed or just-released state settle, so no input left over from the
        // previous case reaches the new button.
        backend.mouseUp(mx, my);
        backend.touchEnd(1, tx, ty);
        run("asss");
        button = SpriteButton::create(100, 100, [this] { events.push_back("up"); });
        watch(button);
        NxG::get_state()->add(button);
        if (c.setup) c.setup(*button);
        events.clear();
        run(c.script);
        EXPECT_EQ(joined(events), c.events);
        EXPECT_EQ(button->status, c.status);
    }
}

TEST_F(NxTypedButtonTest, AnInvisiblePressedButtonIgnoresTheStageReleaseAndStillAdvancesItsInput) {
    run("sods");
    ASSERT_EQ(button->status, SpriteButton::PRESSED);
    // Without a step between the press and this check, the just-pressed flag is still up.
    ASSERT_TRUE(button->get_justPressed());
    button->set_visible(false);
    // Hidden, the button is not polled for status, but its own input still advances: after the
    // step it is pressed and no longer just pressed.
    run("s");
    EXPECT_TRUE(button->get_pressed());
    EXPECT_FALSE(button->get_justPressed());
    // Because it is invisible, the stage's release fires no up, and the button stays pressed.
    run("u");
    EXPECT_EQ(joined(events), "down");
    EXPECT_EQ(button->status, SpriteButton::PRESSED);
}

TEST_F(NxTypedButtonTest, TheButtonsOwnInputFollowsItsHandlersOneStepPerEdge) {
    run("sod");
    // A press between steps changes nothing until the next step sees it.
    EXPECT_FALSE(button->get_pressed());
    run("s");
    EXPECT_TRUE(button->get_justPressed());
    run("s");
    EXPECT_TRUE(button->get_pressed());
    EXPECT_FALSE(button->get_justPressed());
    run("u");
    EXPECT_TRUE(button->get_justReleased());
    run("s");
    // The release came between steps, so the step after it still reports it as just released. Only
    // the step after that clears it.
    EXPECT_TRUE(button->get_justReleased()) << "the step after a release between steps still sees it";
    run("s");
    EXPECT_FALSE(button->get_justReleased());
    EXPECT_FALSE(button->get_pressed());
}

TEST_F(NxTypedButtonTest, APressOnTwoCamerasFiresDownOnEach) {
    auto second = NxCamera::create(0, 0, 853, 480);
    // The second camera covers the whole window, so the button overlaps the pointer on two
    // cameras. `over` fires once, while `down` fires once for each camera.
    NxG::cameras->add(second, true);
    run("sosds");
    EXPECT_EQ(joined(events), "over down down");
    EXPECT_EQ(button->status, SpriteButton::PRESSED);
}

TEST_F(NxTypedButtonTest, TheMovementLimitDropsThePressThenAHeldPointerSwipesBackIn) {
    button->maxInputMovement = 20;
    run("sods");
    ASSERT_EQ(joined(events), "down");
    // The pointer is now 30 px from where it went down, which is over the limit of 20. The next
    // step drops the press and fires out.
    run("f");  // 30 px from where it went down, still over the button
    run("s");
    EXPECT_EQ(joined(events), "down out");
    EXPECT_EQ(button->status, SpriteButton::NORMAL);
    EXPECT_EQ(button->currentInput, nullptr);
    // The pointer is still held over the button, so with swiping allowed the next step presses it
    // again. The release then clicks.
    run("s");
    EXPECT_EQ(joined(events), "down out down");
    run("u");
    EXPECT_EQ(joined(events), "down out down up");
}

TEST_F(NxTypedButtonTest, AMoveWithinTheLimitKeepsThePress) {
    button->maxInputMovement = 40;
    // A 30 px move is within the limit of 40, so the press and its input are kept.
    run("sodsfs");
    EXPECT_EQ(joined(events), "down");
    EXPECT_NE(button->currentInput, nullptr);
}

TEST_F(NxTypedButtonTest, TheAnimationFollowsTheStatusAtTheNextVisibleUpdate) {
    // No animation plays until the first update of a visible button.
    EXPECT_EQ(button->animation->_curAnim, nullptr);
    run("s");
    ASSERT_NE(button->animation->_curAnim, nullptr);
    EXPECT_EQ(button->animation->frameIndex, 0);
    run("os");
    // Frame index follows the status: 0 for normal, 1 for highlight, 2 for pressed.
    EXPECT_EQ(button->animation->frameIndex, 1);
    run("ds");
    EXPECT_EQ(button->animation->frameIndex, 2);
    EXPECT_EQ(button->lastStatus, SpriteButton::PRESSED);
}

TEST_F(NxTypedButtonTest, TheDefaultFaceIsThreeStackedFramesOneAnimationEach) {
    EXPECT_EQ(button->frameWidth, 80);
    EXPECT_EQ(button->frameHeight, 20);
    EXPECT_EQ(button->numFrames, 3);
    // The button does not scroll with the camera.
    EXPECT_DOUBLE_EQ(button->scrollFactor->x, 0);
    EXPECT_DOUBLE_EQ(button->scrollFactor->y, 0);
}

/// A button whose own face loader makes a 30 x 10 one-frame picture.
class PlainFaceButton : public SpriteButton {
public:
    static std::shared_ptr<PlainFaceButton> create() {
        // `create` runs `initTypedButton` after the object is fully built, so the virtual face
        // loader reaches the subclass's override.
        std::shared_ptr<PlainFaceButton> b(new PlainFaceButton());
        b->initTypedButton(5, 6, nullptr);
        return b;
    }
    void loadDefaultGraphic() override {
        ++loads;
        // One 30 × 10 frame, so all three status animations play frame 0.
        makeGraphic(30, 10, 0xFF00FF00);
    }
    int loads = 0;
};

TEST_F(NxTypedButtonTest, ASubclassFaceLoaderRunsFromTheBaseConstructionAndOneFrameServesEveryStatus) {
    auto b = PlainFaceButton::create();
    EXPECT_EQ(b->loads, 1);
    EXPECT_EQ(b->frameWidth, 30);
    EXPECT_EQ(b->frameHeight, 10);
    EXPECT_EQ(b->numFrames, 1);
    for (const char* name : {"normal", "highlight", "pressed"}) {
        SCOPED_TRACE(name);
        b->animation->play(std::string(name), true);
        ASSERT_NE(b->animation->_curAnim, nullptr);
        EXPECT_EQ(b->animation->frameIndex, 0);
    }
    b->destroy();
}

TEST_F(NxTypedButtonTest, TheLabelTakesOffsetsOnPlacementOnlyAndAlphaByStatus) {
    auto label = NxSprite::create();
    label->makeGraphic(10, 10);
    // With pixel-perfect positioning, the label is placed at the floored button position plus the
    // offset for the current status.
    button->pixelPerfectPosition = true;
    button->set_label(label);
    EXPECT_DOUBLE_EQ(label->x, 100);
    EXPECT_DOUBLE_EQ(label->y, 100);
    EXPECT_DOUBLE_EQ(label->alpha, 1) << "setting a label leaves its alpha to the next status or alpha change";
    EXPECT_EQ(label->scrollFactor, button->scrollFactor);

    run("sos");
    EXPECT_DOUBLE_EQ(label->alpha, 1.0);
    run("ds");
    // The pressed status uses label alpha 0.5, yet the label's y stays put until the button is
    // placed again.
    EXPECT_DOUBLE_EQ(label->alpha, 0.5);
    EXPECT_DOUBLE_EQ(label->y, 100) << "pressing does not move the label";
    button->set_y(100.75);
    // floor(100.75) = 100, plus the pressed offset of 1, gives 101.
    EXPECT_DOUBLE_EQ(label->y, 101) << "floored position plus the pressed offset";
    button->set_alpha(0.5);
    // The label's alpha is the status table entry times the button's alpha: 0.5 × 0.5 = 0.25.
    EXPECT_DOUBLE_EQ(label->alpha, 0.25);
    button->pixelPerfectPosition = false;
    button->setPosition(7.5, 8.25);
    EXPECT_DOUBLE_EQ(label->x, 7.5);
    // Without flooring, the position is used as it is: 8.25 plus the pressed offset of 1 gives
    // 9.25, and x takes no offset.
    EXPECT_DOUBLE_EQ(label->y, 9.25);
}

TEST_F(NxTypedButtonTest, SettingTheSameLabelAgainReleasesNothingToThePool) {
    auto label = NxSprite::create();
    // Holds the label's own scroll point, to check that `set_label` returns it to the pool once
    // the label shares the button's point.
    auto own = label->scrollFactor;
    button->set_label(label);
    EXPECT_TRUE(own->_inPool) << "the label's own point went back";
    EXPECT_FALSE(button->scrollFactor->_inPool);
    // The label already shares the button's point, so setting it again must not return that shared
    // point to the pool.
    button->set_label(label);
    EXPECT_FALSE(button->scrollFactor->_inPool);
    EXPECT_EQ(label->scrollFactor, button->scrollFactor);
}

TEST_F(NxTypedButtonTest, AnAlphaTableShorterThanTheStatusLeavesTheLabelAlone) {
    auto label = NxSprite::create();
    button->set_label(label);
    // The status value is used as the index into this table. HIGHLIGHT is past its one entry, so
    // the label keeps its alpha, while NORMAL reads 0.3.
    button->labelAlphas = {0.3};
    button->set_status(SpriteButton::HIGHLIGHT);
    EXPECT_DOUBLE_EQ(label->alpha, 1);
    button->set_status(SpriteButton::NORMAL);
    EXPECT_DOUBLE_EQ(label->alpha, 0.3);
}

TEST_F(NxTypedButtonTest, UnknownMouseButtonIdsAreSkipped) {
    // Id 7 is not a known mouse button and is skipped, so the left button alone produces the
    // click.
    button->mouseButtons = {7, NxMouseButton::kLeft};
    run("sodsu");
    EXPECT_EQ(joined(events), "down up");
}

TEST_F(NxTypedButtonTest, AnUntypedButtonPositionsASpriteLabelAndOnlySharesScrollWithAnObject) {
    auto untyped = NxTypedButton<>::create(10, 20);
    auto object = NxObject::create(1, 2);
    // A label that is not a sprite only shares the scroll factor. It is not moved, and
    // `_spriteLabel` stays empty.
    untyped->set_label(object);
    EXPECT_EQ(untyped->_spriteLabel, nullptr);
    EXPECT_EQ(object->scrollFactor, untyped->scrollFactor);
    untyped->setPosition(50, 60);
    EXPECT_DOUBLE_EQ(object->x, 1);

    auto sprite = NxSprite::create();
    untyped->set_label(sprite);
    EXPECT_EQ(untyped->_spriteLabel, sprite);
    // A sprite label follows `setPosition` at once, to the button's x of 50.
    EXPECT_DOUBLE_EQ(sprite->x, 50);
    untyped->destroy();
    object->destroy();
}

TEST_F(NxTypedButtonTest, AfterDestroyAMouseReleaseReachesTheButtonNoMore) {
    run("sods");
    ASSERT_EQ(button->status, SpriteButton::PRESSED);
    NxG::get_state()->remove(button, true);
    button->destroy();
    // `destroy` drops the label and clears its offsets.
    EXPECT_EQ(button->label, nullptr);
    EXPECT_TRUE(button->labelOffsets.empty());
    // The destroyed button no longer listens for the stage's release, so no up fires and its
    // status stays pressed.
    run("u");
    EXPECT_EQ(joined(events), "down");
    EXPECT_EQ(button->status, SpriteButton::PRESSED);
}

TEST_F(NxTypedButtonTest, AButtonDroppedWithoutDestroyIsNotReachedByALaterRelease) {
    run("sods");
    NxG::get_state()->remove(button, true);
    std::weak_ptr<SpriteButton> gone = button;
    button.reset();
    // No listener keeps the button alive. A release after the last reference is gone must neither
    // reach it nor fire its handler.
    ASSERT_TRUE(gone.expired());
    run("us");
    EXPECT_EQ(joined(events), "down");
}

TEST_F(NxTypedButtonTest, AClickWhoseCallbackDestroysTheButtonEndsCleanly) {
    // The up callback removes and destroys its own button while it is being fired.
    button->onUp->callback = [this] {
        events.push_back("up");
        NxG::get_state()->remove(button, true);
        button->destroy();
    };
    run("sodsus");
    EXPECT_EQ(joined(events), "down up");
    // Destroying the button cleared its `onUp`, and the click still returned normally.
    EXPECT_EQ(button->onUp, nullptr);
}

TEST(NxButtonEvent, FiresItsCallbackAndForgetsItOnDestroy) {
    int calls = 0;
    NxButtonEvent event([&] { ++calls; });
    event.fire();
    event.fire();
    EXPECT_EQ(calls, 2);
    // After `destroy`, firing calls nothing, and the event holds no sound.
    event.destroy();
    event.fire();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(event.sound, nullptr);
}

TEST(NxButtonEvent, ACallbackThatDestroysItsOwnEventDoesNotCutItselfShort) {
    auto event = std::make_shared<NxButtonEvent>();
    int after = 0;
    // The callback destroys the event it belongs to and then keeps running, which `after`
    // confirms. The event's stored callback is empty afterwards.
    event->callback = [&] {
        event->destroy();
        ++after;
    };
    event->fire();
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(event->callback);
}

}  // namespace
