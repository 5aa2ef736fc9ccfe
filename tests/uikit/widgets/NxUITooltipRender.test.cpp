#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <memory>

#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/core/NxState.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "uikit/widgets/NxUITooltip.hpp"

// The shader compiler (libLLVM, loaded with the GL driver) has its thread-local block made by
// malloc the first time the main thread draws. This LeakSanitizer takes a block that starts 16
// bytes into a page for one with a header in front, as older C libraries made them, and reads
// its bounds from there: as the heap happens to lie, they are garbage and the leak check at exit
// crashes. Thread storage is left out of the roots, which can only report more, never hide a
// leak; the one more it reports is the loader's list of global scopes, the C library's own.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:add_to_global_resize\n"; }

using namespace nova;

namespace {

/// A state the test fills once it runs.
class SceneState : public NxState {};

/// A game of the window's size (no scaling) drawing offscreen; skipped, saying why, where no
/// offscreen GL context can be made.
class NxUITooltipRenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    NxUITooltipRenderTest() { NxG::restoreProgramStart(); }
    ~NxUITooltipRenderTest() override { NxG::restoreProgramStart(); }

    void SetUp() override {
        try {
            backend.enableRendering();
        } catch (const std::exception& error) {
            GTEST_SKIP() << "no offscreen rendering here: " << error.what();
        }
        game = std::make_shared<NxGame>(kWidth, kHeight, nova::stateFactory<SceneState>(), 60, 60, true);
        aster::Lib::current()->addChild(game);
        frame();
        scene = NxG::get_state();
        scene->set_bgColor(0xFF408040);
    }

    void frame() {
        backend.advance(17);
        backend.frame();
    }

    aster::HeadlessBackend backend{kWidth, kHeight};
    std::shared_ptr<NxGame> game;
    std::shared_ptr<NxState> scene;
};

}  // namespace

TEST_F(NxUITooltipRenderTest, AShownTooltipDrawsItsBoxBorderAndArrow) {
    // A blue target on the right; the tooltip opens to its left.
    auto target = NxSprite::create(220, 100);
    target->makeGraphic(40, 20, 0xFF0000FFu);
    scene->add(target);
    auto tooltip = NxUITooltip::create(100, 50);
    scene->add(tooltip);
    tooltip->show(*target, "Title", "Body");
    frame();
    const auto pixels = backend.readPixels();
    const auto rgb = [&](double x, double y) {
        return pixels->getPixel32(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFFu;
    };

    const auto& box = *tooltip->_bkg;
    const double left = box.x;
    const double top = box.y;
    const double right = box.x + box.get_width() - 1;
    const double bottom = box.y + box.get_height() - 1;
    ASSERT_GT(box.get_width(), 10);
    ASSERT_GT(box.get_height(), 16);
    ASSERT_GT(left, 0);

    // The border: one black pixel around the light-yellow inside.
    EXPECT_EQ(rgb(left, top), 0x000000u);
    EXPECT_EQ(rgb(left, bottom), 0x000000u);
    EXPECT_EQ(rgb(left, (top + bottom) / 2), 0x000000u);
    EXPECT_EQ(rgb((left + right) / 2, bottom), 0x000000u);
    EXPECT_EQ(rgb(left + 1, bottom - 1), 0xFFFFCAu);
    EXPECT_EQ(rgb(right - 1, bottom - 1), 0xFFFFCAu);
    EXPECT_EQ(rgb(left - 1, top + 5), 0x408040u) << "nothing left of the box";

    // The arrow over the right border, pointing at the target: its base column is
    // background, its tip reaches the target's left edge, and its outline is black.
    const auto& arrow = *tooltip->_arrow;
    EXPECT_EQ(arrow.x, right);
    EXPECT_EQ(rgb(right, arrow.y + 7), 0xFFFFCAu) << "the arrow covers the border";
    EXPECT_EQ(rgb(right, bottom), 0x000000u) << "the border below the arrow";
    EXPECT_EQ(rgb(arrow.x + 7, arrow.y + 7), 0xFFFFCAu) << "the arrow's tip";
    EXPECT_EQ(rgb(arrow.x + 8, arrow.y + 7), 0x000000u) << "the outline past the tip";
    EXPECT_EQ(rgb(arrow.x + 9, arrow.y + 7), 0x408040u) << "and no further";
    EXPECT_EQ(rgb(arrow.x + 3, arrow.y + 3), 0xFFFFCAu);
    EXPECT_EQ(rgb(arrow.x + 3, arrow.y + 2), 0x000000u) << "the outline above the arrow's slope";
    EXPECT_EQ(rgb(arrow.x + 3, arrow.y + 1), 0x000000u) << "diagonal neighbours count";
    EXPECT_EQ(rgb(arrow.x + 3, arrow.y), 0x408040u);
    EXPECT_EQ(arrow.x + 15, 220) << "the arrow's frame ends on the target's left edge";
    EXPECT_EQ(rgb(220, arrow.y + 7), 0x0000FFu) << "the target beside it";

    // Hidden, only the target and the ground are left.
    tooltip->hide();
    frame();
    const auto after = backend.readPixels();
    EXPECT_EQ(after->getPixel32(static_cast<int>(left + 1), static_cast<int>(bottom - 1)) & 0xFFFFFFu, 0x408040u);
}
