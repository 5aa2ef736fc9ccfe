#include "uikit/core/NxUISamples.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "tests/uikit/widgets/WidgetFixture.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/widgets/NxUIButton.hpp"

namespace nova {
namespace {

using aster::XmlNode;

/// The popup loaded into a recording UI state of an 800 x 600 game; drawn offscreen when
/// `render` is set (skipped, saying why, where no offscreen GL context can be made).
class PopupSample : public test::UIFixture {
protected:
    explicit PopupSample(bool render = false) : render(render) {}
    ~PopupSample() override {
        // The layout's buttons listen on the stage: they go while the platform is there.
        if (ui) ui->destroy();
        NxG::restoreProgramStart();
    }

    void SetUp() override {
        if (render) {
            try {
                backend.enableRendering();
            } catch (const std::exception& error) {
                GTEST_SKIP() << "no offscreen rendering here: " << error.what();
            }
        }
        game = std::make_shared<NxGame>(800, 600, [this] { return std::make_shared<test::RecordingUIState>(&heard); },
                                        60, 60, true);
        aster::Lib::current()->addChild(game);
        frame();
        NxG::get_state()->set_bgColor(0xFF408040);
        ui = NxUI::create(XmlNode::parse(NxUISamples::popup));
        NxG::get_state()->add(ui);
        frame();
    }

    void frame() {
        backend.advance(17);
        backend.frame();
    }
    [[nodiscard]] std::shared_ptr<NxUIButton> button(const std::string& id) const {
        return std::dynamic_pointer_cast<NxUIButton>(ui->getAsset(id));
    }
    [[nodiscard]] std::shared_ptr<NxSprite> back() const {
        return std::dynamic_pointer_cast<NxSprite>(ui->getAsset("back"));
    }

    bool render;
    aster::HeadlessBackend backend{800, 600};
    std::shared_ptr<NxGame> game;
    std::vector<test::HeardEvent> heard;
    std::shared_ptr<NxUI> ui;
};

TEST_F(PopupSample, LoadsInTwoButtonModeWithTheButtonsInARowUnderTheTitle) {
    ASSERT_TRUE(ui);
    EXPECT_EQ(ui->_curr_mode, "2btn");
    EXPECT_FALSE(ui->failed);
    const auto panel = back();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->x, 200);
    EXPECT_EQ(panel->y, 200);
    const auto title = std::dynamic_pointer_cast<NxUIText>(ui->getAsset("title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->x, 200);
    EXPECT_EQ(title->y, 205);
    EXPECT_EQ(title->text, "$POPUP_TITLE_DEFAULT");

    const auto yes = button("btn0");
    const auto no = button("btn1");
    const auto cancel = button("btn2");
    ASSERT_TRUE(yes && no && cancel);
    EXPECT_EQ(yes->x, 200);
    EXPECT_EQ(no->x, 400);
    EXPECT_EQ(yes->get_width(), 190);
    EXPECT_EQ(no->get_width(), 190);
    EXPECT_EQ(yes->y + yes->get_height(), 395) << "5 pixels above the panel's bottom";
    EXPECT_TRUE(yes->visible);
    EXPECT_TRUE(no->visible);
    EXPECT_FALSE(cancel->visible);
    EXPECT_EQ(yes->getLabel()->text, "$POPUP_YES");
    EXPECT_EQ(no->getLabel()->text, "$POPUP_NO");
}

TEST_F(PopupSample, OneButtonModeHidesRelabelsResizesAndCentres) {
    ui->setMode("1btn");
    const auto yes = button("btn0");
    EXPECT_TRUE(yes->visible);
    EXPECT_FALSE(button("btn1")->visible);
    EXPECT_FALSE(button("btn2")->visible);
    EXPECT_EQ(yes->getLabel()->text, "$POPUP_OK");
    EXPECT_EQ(yes->get_width(), 100) << "a quarter of the panel";
    EXPECT_EQ(yes->x, 350) << "centred on the panel";
    EXPECT_EQ(yes->y + yes->get_height(), 395) << "its height and y stay";
    ui->setMode("2btn");
    EXPECT_EQ(yes->getLabel()->text, "$POPUP_YES");
    EXPECT_EQ(yes->x, 200);
    EXPECT_EQ(yes->get_width(), 190);
    EXPECT_TRUE(button("btn1")->visible);
}

TEST_F(PopupSample, AClickedButtonReportsItsParamsToTheState) {
    const auto no = button("btn1");
    const double x = no->x + no->get_width() / 2;
    const double y = no->y + no->get_height() / 2;
    backend.mouseMove(x, y);
    frame();
    backend.mouseDown(x, y);
    frame();
    backend.mouseUp(x, y);
    frame();
    const test::HeardEvent* click = nullptr;
    for (const auto& event : heard) {
        if (event.name == "click_button") click = &event;
    }
    ASSERT_TRUE(click);
    EXPECT_EQ(click->sender, std::dynamic_pointer_cast<NxBasic>(no));
    ASSERT_TRUE(click->params);
    ASSERT_EQ(click->params->size(), 1u);
    EXPECT_EQ(std::get<int32_t>((*click->params)[0]), 1);
}

class PopupSampleRender : public PopupSample {
protected:
    PopupSampleRender() : PopupSample(true) {}
    [[nodiscard]] uint32_t pixel(int x, int y) {
        frame();
        return backend.readPixels()->getPixel32(x, y) & 0xFFFFFFu;
    }
};

TEST_F(PopupSampleRender, DrawsTheShadeThePanelAndTheButtonsOfEachMode) {
    // The shade darkens the background outside the panel.
    const uint32_t shaded = pixel(20, 20);
    EXPECT_LT(shaded & 0xFF00u, 0x4000u);
    EXPECT_NE(shaded, 0u) << "translucent, not black";
    const uint32_t panel = pixel(210, 300);
    EXPECT_NE(panel, shaded);

    // Two buttons: their left edges are skin, not panel; where the third would be centred
    // the second one shows.
    const uint32_t yesEdge = pixel(203, 385);
    const uint32_t noEdge = pixel(403, 385);
    EXPECT_NE(yesEdge, panel);
    EXPECT_EQ(noEdge, yesEdge) << "equal skins";
    EXPECT_EQ(pixel(586, 385), pixel(203 + 183, 385)) << "the row's right end, as wide as the first";

    ui->setMode("1btn");
    EXPECT_NE(pixel(203, 385), yesEdge) << "the first button left its place";
    EXPECT_NE(pixel(586, 385), yesEdge) << "the second one is hidden";
    EXPECT_EQ(pixel(353, 385), yesEdge) << "the one button sits in the middle";
    EXPECT_EQ(pixel(353 + 94, 385), pixel(203 + 184, 385)) << "its right edge is skin as well";
}

}  // namespace
}  // namespace nova
