/*
 * Checks that NxClickArea calls its action when a release ends a press that began over it, using
 * the headless input backend from InputFixture. The fixture places an 80 x 20 area whose action
 * counts its calls. run() turns a one-letter script of mouse, touch, visibility and step actions
 * into backend events, so each case reads as a short string. The main table resets the pointer
 * between cases and checks the call count and final status. The later tests cover the default
 * area, camera scrolling, overlapping areas, an empty camera list, kill, destroy, and areas
 * dropped while a release is still to come.
 */
#include "engine/ui/NxClickArea.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxState.hpp"
#include "tests/engine/input/InputFixture.hpp"

using namespace nova;

namespace {

/// A running game with one click area at (100, 100), 80 x 20, that counts its calls.
class NxClickAreaTest : public nova::test::InputFixture {
protected:
    void SetUp() override { start(); }

    // With the default position the area spans x 100 to 180 and y 100 to 120. The mouse point
    // (110, 110) from 'o' and the touch point (150, 105) from 'T' fall inside it, while (10, 10)
    // from 'a' and (400, 300) from 't' fall outside.
    std::shared_ptr<NxClickArea> place(double x = 100, double y = 100) {
        auto area = NxClickArea::create(x, y, 80, 20, [this] { ++calls; });
        NxG::get_state()->add(area);
        return area;
    }

    /// 'o' moves the mouse onto the area, 'a' away; 'd' presses and 'u' releases the left button
    /// there; 'T' begins touch 1 on the area, 't' away from it, 'M' moves it onto the area, 'E'
    /// ends it; 'B' begins touch 2 far away, 'F' ends it, 'X' does both at once; 'i' hides the
    /// area, 'n' deactivates it; 's' runs one step.
    void run(const std::string& script, NxClickArea* area = nullptr) {
        for (char c : script) {
            switch (c) {
                case 'o': mx = 110; my = 110; backend.mouseMove(mx, my); break;
                case 'a': mx = 10; my = 10; backend.mouseMove(mx, my); break;
                case 'd': backend.mouseDown(mx, my); break;
                case 'u': backend.mouseUp(mx, my); break;
                case 'T': tx = 150; ty = 105; backend.touchBegin(1, tx, ty); break;
                case 't': tx = 400; ty = 300; backend.touchBegin(1, tx, ty); break;
                case 'M': tx = 150; ty = 105; backend.touchMove(1, tx, ty); break;
                case 'E': backend.touchEnd(1, tx, ty); break;
                case 'B': backend.touchBegin(2, 700, 400); break;
                case 'F': backend.touchEnd(2, 700, 400); break;
                case 'X': backend.touchBegin(2, 700, 400); backend.touchEnd(2, 700, 400); break;
                case 'i': area->set_visible(false); break;
                case 'n': area->active = false; break;
                case 's': step(); break;
                // An unknown letter fails the test instead of being skipped, so a mistyped script
                // cannot pass by doing less than it says.
                default: FAIL() << "no action " << c;
            }
        }
    }

    int calls = 0;
    // mx and my keep the last mouse position, so 'd' and 'u' act where the mouse is. tx and ty
    // keep touch 1's position, so 'E' ends the touch where it last was.
    double mx = 10, my = 10, tx = 0, ty = 0;
};

TEST_F(NxClickAreaTest, FiresOnAReleaseThatEndsAPressBegunOverIt) {
    struct Case {
        const char* what;
        const char* script;
        int calls;
        int32_t status;
    };
    // How a script reads: in "sosdsu" the first step happens away from the area, the move over it
    // plus a step gives HIGHLIGHT, and the press plus a step gives PRESSED. The release then fires
    // at once with no further step and leaves NORMAL. Scripts with no step between 'd' and 'u'
    // show that a press counts only once a step has seen it.
    const Case cases[] = {
        {"hovering highlights", "sos", 0, NxClickArea::HIGHLIGHT},
        {"a press over it presses", "sosds", 0, NxClickArea::PRESSED},
        {"press and release over it", "sosdsu", 1, NxClickArea::NORMAL},
        {"a tap quicker than a frame waits for the step that sees its press", "sodu", 0, NxClickArea::NORMAL},
        {"that step presses the area, then the tap's release fires it", "sodus", 1, NxClickArea::NORMAL},
        {"a quick tap fires once", "sodusss", 1, NxClickArea::HIGHLIGHT},
        {"a quick tap away from the area fires nothing", "sadus", 0, NxClickArea::NORMAL},
        {"a touch tapped within one frame fires after the step", "sTEs", 1, NxClickArea::NORMAL},
        {"a press needs no hover before it", "odsu", 1, NxClickArea::NORMAL},
        {"dragged off and released before an update", "sosdsau", 1, NxClickArea::NORMAL},
        {"dragged off, one update, then released", "sosdsasu", 0, NxClickArea::NORMAL},
        {"a press begun outside and moved over only highlights", "sadsosu", 0, NxClickArea::HIGHLIGHT},
        {"a held press coming back after leaving only highlights", "sosdsasosu", 0, NxClickArea::HIGHLIGHT},
        {"a release without a press fires nothing", "sosu", 0, NxClickArea::HIGHLIGHT},
        {"the step after a click fires no second call", "sosdsuss", 1, NxClickArea::HIGHLIGHT},
        {"a touch begun over it fires when it ends", "TsE", 1, NxClickArea::NORMAL},
        {"a touch begun outside and moved over fires nothing", "tsMsE", 0, NxClickArea::HIGHLIGHT},
        {"any touch's end fires a pressed area", "sosdsBsF", 1, NxClickArea::NORMAL},
        {"a tap elsewhere quicker than a frame fires a pressed area after the step", "sosdsXs", 1,
         NxClickArea::NORMAL},
        {"a mouse-up fires an area pressed by a touch", "sTsu", 1, NxClickArea::NORMAL},
        {"an invisible pressed area keeps its press through a release", "sosdsiu", 0, NxClickArea::PRESSED},
        {"an inactive pressed area keeps its press through a release", "sosdsnu", 0, NxClickArea::PRESSED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A clean pointer state between cases.
        backend.mouseUp(mx, my);
        backend.touchEnd(1, tx, ty);
        mx = 10, my = 10;
        backend.mouseMove(mx, my);
        // Both steps run before the new area exists, so the released buttons and the move to (10,
        // 10) are already seen and the case starts with nothing pressed or hovered over it.
        step();
        step();
        auto area = place();
        // place() runs after the reset steps, so calls is zeroed here to count only this case's
        // script.
        calls = 0;
        run(c.script, area.get());
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(area->status, c.status);
        // Removing and destroying each area means the next case's events reach only its own area.
        NxG::get_state()->remove(area, true);
        area->destroy();
    }
}

TEST_F(NxClickAreaTest, ADefaultAreaSpans80By20AtTheOriginAndAReleaseOnlyResetsItsStatus) {
    auto area = NxClickArea::create();
    NxG::get_state()->add(area);
    EXPECT_EQ(area->x, 0);
    EXPECT_EQ(area->y, 0);
    EXPECT_EQ(area->width, 80);
    EXPECT_EQ(area->height, 20);
    // A scroll factor of zero on both axes is what keeps the area fixed to the screen in
    // IgnoresCameraScrolling below.
    EXPECT_EQ(area->scrollFactor->x, 0);
    EXPECT_EQ(area->scrollFactor->y, 0);
    backend.mouseMove(79, 19);
    step();
    backend.mouseDown(79, 19);
    step();
    ASSERT_EQ(area->status, NxClickArea::PRESSED);
    // The release is handled as it arrives: status is back to NORMAL before any step. This default
    // area was created without an action.
    backend.mouseUp(79, 19);
    EXPECT_EQ(area->status, NxClickArea::NORMAL);
    // The right and bottom edges are outside.
    backend.mouseMove(80, 19);
    step();
    EXPECT_EQ(area->status, NxClickArea::NORMAL);
}

TEST_F(NxClickAreaTest, IgnoresCameraScrolling) {
    auto area = place();
    // With the scroll factor at zero, a camera scroll of (500, 300) does not shift the area, so
    // (110, 110) still hovers over it.
    NxG::camera->scroll->set(500, 300);
    run("sos", area.get());
    EXPECT_EQ(area->status, NxClickArea::HIGHLIGHT);
}

TEST_F(NxClickAreaTest, TwoOverlappingPressedAreasEachFireOnTheSameRelease) {
    auto first = place(100, 100);
    int second = 0;
    // The second area spans x 105 to 185 and y 95 to 115, so the point (110, 110) lies in both
    // areas. Both are pressed, and the single release fires each of them once.
    auto other = NxClickArea::create(105, 95, 80, 20, [&] { ++second; });
    NxG::get_state()->add(other);
    run("sosdsu", first.get());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(NxClickAreaTest, WithoutCamerasEveryUpdateResetsTheStatus) {
    auto area = place();
    run("sosds", area.get());
    ASSERT_EQ(area->status, NxClickArea::PRESSED);
    // With an empty camera list, the next update puts the status back to NORMAL. The release that
    // follows then finds no press and calls nothing.
    area->set_cameras(std::make_shared<NxCameraList>());
    run("s", area.get());
    EXPECT_EQ(area->status, NxClickArea::NORMAL);
    run("u", area.get());
    EXPECT_EQ(calls, 0);
}

TEST_F(NxClickAreaTest, AKilledAreaIgnoresReleases) {
    auto area = place();
    run("sosds", area.get());
    // After kill() the release leaves both the call count and the PRESSED status untouched.
    area->kill();
    run("u", area.get());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(area->status, NxClickArea::PRESSED);
}

TEST_F(NxClickAreaTest, DestroyForgetsTheActionAndStopsListening) {
    auto early = NxClickArea::create(0, 0, 80, 20, [this] { ++calls; });
    // Destroying an area that was never added still clears its action.
    early->destroy();
    EXPECT_FALSE(early->onUp);

    auto area = place();
    run("sosds", area.get());
    ASSERT_EQ(area->status, NxClickArea::PRESSED);
    area->destroy();
    EXPECT_FALSE(area->onUp);
    // Even brought back to life, the area no longer hears the stage.
    area->exists = true;
    run("u", area.get());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(area->status, NxClickArea::PRESSED);
}

TEST_F(NxClickAreaTest, AnActionMayDestroyItsOwnArea) {
    std::shared_ptr<NxClickArea> area;
    // The action removes and destroys its own area while the release is being handled. The second
    // "dsu" checks that nothing answers later presses.
    area = NxClickArea::create(100, 100, 80, 20, [&] {
        ++calls;
        NxG::get_state()->remove(area, true);
        area->destroy();
        area = nullptr;
    });
    NxG::get_state()->add(area);
    run("sosdsu");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(area, nullptr);
    run("dsu");
    EXPECT_EQ(calls, 1);
}

TEST_F(NxClickAreaTest, AnAreaGoneWhileAQuickTapWaitsForItsStepIsNotCalled) {
    auto destroyed = place();
    auto dropped = place();
    // As the table shows, "sodu" leaves a tap waiting for the next step. Before that step, one
    // area is destroyed and the other loses its state entry and its last pointer here; neither may
    // be called.
    run("sodu");
    destroyed->destroy();
    NxG::get_state()->remove(destroyed, true);
    NxG::get_state()->remove(dropped, true);
    dropped = nullptr;
    run("ss");
    EXPECT_EQ(calls, 0);
}

TEST_F(NxClickAreaTest, AnAreaDroppedWithoutDestroyIsNotReachedByALaterRelease) {
    {
        // The area is removed from the state while pressed but not destroyed, and leaving the
        // block drops the test's pointer. The later release must not reach it.
        auto area = place();
        run("sosds", area.get());
        NxG::get_state()->remove(area, true);
    }
    backend.mouseUp(mx, my);
    EXPECT_EQ(calls, 0);
}

}  // namespace
