/*
 * Loads the three sample layouts (popup, defaults, loading) into a live 800 x 600 game and checks
 * the places, modes, labels and clicks they define. For popup and defaults it also draws offscreen
 * and checks pixels. SampleState builds the game and the layout in SetUp and advances the headless
 * backend one frame at a time through frame(). It destroys the layout before restoring program
 * start. Pixel checks compare colours with one another rather than with fixed values, so a change
 * of skin does not break them. A last test parses every shipped layout, sets each of its modes,
 * and expects an empty trace log.
 */
#include "uikit/core/NxUISamples.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/uikit/widgets/WidgetFixture.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/widgets/NxUIBar.hpp"
#include "uikit/widgets/NxUIButton.hpp"
#include "uikit/widgets/NxUICheckBox.hpp"
#include "uikit/widgets/NxUIRadioGroup.hpp"
#include "uikit/widgets/NxUITabMenu.hpp"
#include "uikit/widgets/NxUITypedButton.hpp"

namespace nova {
namespace {

using aster::XmlNode;

/// A sample document loaded into a recording UI state of an 800 x 600 game; drawn offscreen
/// when `render` is set (skipped, saying why, where no offscreen GL context can be made).
class SampleState : public test::UIFixture {
protected:
    SampleState(const char* document, bool render) : document(document), render(render) {}
    ~SampleState() override {
        // The layout's buttons listen on the stage: they go while the platform is there.
        if (ui) ui->destroy();
        // Runs only after the layout's destroy, so the buttons can still reach the stage while
        // they stop listening.
        NxG::restoreProgramStart();
    }

    void SetUp() override {
        if (render) {
            try {
                backend.enableRendering();
            } catch (const std::exception& error) {
                // GTEST_SKIP returns from SetUp, so neither game nor layout is made and the body
                // never runs; the destructor then finds `ui` empty and only restores program
                // start.
                GTEST_SKIP() << "no offscreen rendering here: " << error.what();
            }
        }
        // The game's state factory makes a RecordingUIState that appends every event it hears,
        // with sender and params, to `heard`; the click test reads that list.
        game = std::make_shared<NxGame>(800, 600, [this] { return std::make_shared<test::RecordingUIState>(&heard); },
                                        60, 60, true);
        aster::Lib::current()->addChild(game);
        // This first frame lets the game switch to the state its factory made, which the next
        // lines reach through NxG::get_state().
        frame();
        NxG::get_state()->set_bgColor(0xFF408040);
        ui = NxUI::create(XmlNode::parse(document));
        NxG::get_state()->add(ui);
        // A second frame lets the added layout be placed and drawn before any test looks at it.
        frame();
    }

    // Every layout check and every pixel read goes through here, stepping the headless clock by 17
    // and rendering once.
    void frame() {
        backend.advance(17);
        backend.frame();
    }
    [[nodiscard]] uint32_t pixel(int x, int y) {
        // Renders afresh before reading, so a mode or tab change made since the last frame shows;
        // the mask drops alpha, leaving 0xRRGGBB.
        frame();
        return backend.readPixels()->getPixel32(x, y) & 0xFFFFFFu;
    }

    const char* document;
    bool render;
    // Same size as the game, so a pixel coordinate is a stage coordinate.
    aster::HeadlessBackend backend{800, 600};
    std::shared_ptr<NxGame> game;
    std::vector<test::HeardEvent> heard;
    std::shared_ptr<NxUI> ui;
};

class PopupSample : public SampleState {
protected:
    explicit PopupSample(bool render = false) : SampleState(NxUISamples::popup, render) {}

    [[nodiscard]] std::shared_ptr<NxUIButton> button(const std::string& id) const {
        // A wrong type or a missing id gives null; the tests assert on the result before using it.
        return std::dynamic_pointer_cast<NxUIButton>(ui->getAsset(id));
    }
    [[nodiscard]] std::shared_ptr<NxSprite> back() const {
        return std::dynamic_pointer_cast<NxSprite>(ui->getAsset("back"));
    }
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

    // The panel spans x 200..600 and y 200..400, so two 190-wide buttons with a 10-pixel gap sit
    // at 200..390 and 400..590.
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
    // 200 + (400 - 100) / 2 = 350.
    EXPECT_EQ(yes->x, 350) << "centred on the panel";
    EXPECT_EQ(yes->y + yes->get_height(), 395) << "its height and y stay";
    // Switching back restores label, place, width and the second button's visibility, so a mode
    // change can be undone.
    ui->setMode("2btn");
    EXPECT_EQ(yes->getLabel()->text, "$POPUP_YES");
    EXPECT_EQ(yes->x, 200);
    EXPECT_EQ(yes->get_width(), 190);
    EXPECT_TRUE(button("btn1")->visible);
}

TEST_F(PopupSample, AClickedButtonReportsItsParamsToTheState) {
    const auto no = button("btn1");
    // Aims at the centre of the second button, so the press lands on it whatever its skin.
    const double x = no->x + no->get_width() / 2;
    const double y = no->y + no->get_height() / 2;
    backend.mouseMove(x, y);
    // Each input is followed by a frame so the backend delivers it before the next one; a click
    // needs move, press and release in that order.
    frame();
    backend.mouseDown(x, y);
    frame();
    backend.mouseUp(x, y);
    frame();
    const test::HeardEvent* click = nullptr;
    // Keeps the last click_button heard, since other events may be heard as well.
    for (const auto& event : heard) {
        if (event.name == "click_button") click = &event;
    }
    ASSERT_TRUE(click);
    EXPECT_EQ(click->sender, std::dynamic_pointer_cast<NxBasic>(no));
    ASSERT_TRUE(click->params);
    ASSERT_EQ(click->params->size(), 1u);
    // The one param is an int32, 1 for the button with id btn1.
    EXPECT_EQ(std::get<int32_t>((*click->params)[0]), 1);
}

class PopupSampleRender : public PopupSample {
protected:
    PopupSampleRender() : PopupSample(true) {}
};

TEST_F(PopupSampleRender, DrawsTheShadeThePanelAndTheButtonsOfEachMode) {
    // The shade darkens the background outside the panel.
    const uint32_t shaded = pixel(20, 20);
    // The ground's green channel is 0x80 (bgColor 0xFF408040); under the shade it must fall below
    // 0x40 without the whole colour being zero.
    EXPECT_LT(shaded & 0xFF00u, 0x4000u);
    EXPECT_NE(shaded, 0u) << "translucent, not black";
    // Inside the panel, left of the buttons and between title and button row.
    const uint32_t panel = pixel(210, 300);
    EXPECT_NE(panel, shaded);

    // Two buttons: their left edges are skin, not panel; where the third would be centred
    // the second one shows.
    const uint32_t yesEdge = pixel(203, 385);
    // Both reads are 3 pixels into a button's left edge: 200 + 3 and 400 + 3.
    const uint32_t noEdge = pixel(403, 385);
    EXPECT_NE(yesEdge, panel);
    EXPECT_EQ(noEdge, yesEdge) << "equal skins";
    // 586 is 186 into the second button (400 + 186) and 386 is 186 into the first (200 + 186), so
    // equal skins give equal pixels.
    EXPECT_EQ(pixel(586, 385), pixel(203 + 183, 385)) << "the row's right end, as wide as the first";

    ui->setMode("1btn");
    // After the mode change, 203 shows the panel, since the lone button moved to 350..450.
    EXPECT_NE(pixel(203, 385), yesEdge) << "the first button left its place";
    EXPECT_NE(pixel(586, 385), yesEdge) << "the second one is hidden";
    EXPECT_EQ(pixel(353, 385), yesEdge) << "the one button sits in the middle";
    // Both points are 3 pixels inside a right edge: 447 in the 100-wide button at 350..450, 387 in
    // the 190-wide one at 200..390.
    EXPECT_EQ(pixel(353 + 94, 385), pixel(203 + 184, 385)) << "its right edge is skin as well";
}

class DefaultsSampleRender : public SampleState {
protected:
    DefaultsSampleRender() : SampleState(NxUISamples::defaults, true) {}

    [[nodiscard]] std::shared_ptr<NxUITabMenu> menu() const {
        return std::dynamic_pointer_cast<NxUITabMenu>(ui->getAsset("tab_menu"));
    }
    [[nodiscard]] std::shared_ptr<NxUI> page(std::size_t index) const {
        // Pages are the tab menu's groups in tab order; at() throws on an index past the last
        // page.
        return std::dynamic_pointer_cast<NxUI>(menu()->_tab_groups.at(index));
    }
    /// A point on the tab's skin, left of its label.
    [[nodiscard]] uint32_t tabPixel(std::size_t index) {
        const auto& tab = menu()->_tabs.at(index);
        // Three pixels in from the tab's left edge at half its height, which keeps the read on the
        // skin.
        return pixel(static_cast<int>(tab->x) + 3, static_cast<int>(tab->y + tab->get_height() / 2));
    }
    [[nodiscard]] uint32_t boxPixel(const std::shared_ptr<NxUICheckBox>& check) {
        const auto& box = check->box;
        // The centre of the check box's box, where a mark or tick would be drawn.
        return pixel(static_cast<int>(box->x + box->get_width() / 2), static_cast<int>(box->y + box->get_height() / 2));
    }
};

TEST_F(DefaultsSampleRender, DrawsTheTabsARadioAndACheckBoxOfTheShownPage) {
    const auto tabs = menu();
    // Four tabs, each with its own page, the first shown on load.
    ASSERT_TRUE(tabs && tabs->_tabs.size() == 4u && tabs->_tab_groups.size() == 4u);
    const auto radios = std::dynamic_pointer_cast<NxUIRadioGroup>(page(0)->getAsset("radio_fish"));
    const auto check = std::dynamic_pointer_cast<NxUICheckBox>(page(1)->getAsset("check_1"));
    const auto other = std::dynamic_pointer_cast<NxUICheckBox>(page(1)->getAsset("check_2"));
    ASSERT_TRUE(radios && radios->getRadios().size() == 4u && check && other);

    const uint32_t ground = pixel(5, 5);
    const auto& back = tabs->_back;
    // Five pixels inside the bottom-right corner of the menu's back panel, away from every widget.
    const uint32_t panel = pixel(static_cast<int>(back->x + back->get_width()) - 5,
                                 static_cast<int>(back->y + back->get_height()) - 5);
    EXPECT_NE(panel, ground);

    // The first tab is the shown one; the other three look alike and unlike it.
    const uint32_t shown = tabPixel(0);
    const uint32_t hidden = tabPixel(1);
    EXPECT_NE(shown, ground);
    EXPECT_NE(hidden, ground);
    EXPECT_NE(shown, hidden);
    EXPECT_EQ(tabPixel(2), hidden);
    EXPECT_EQ(tabPixel(3), hidden);

    // A radio of the first page: its box is drawn, and choosing it marks it.
    const auto radio = radios->getRadios()[2];
    const uint32_t empty = boxPixel(radio);
    EXPECT_NE(empty, panel);
    // Chooses the radio directly, without mouse input; the next pixel read draws the result.
    radios->_onClick(radio, false);
    const uint32_t marked = boxPixel(radio);
    EXPECT_NE(marked, empty) << "marked";
    // The pages share a corner: the second page's check box, hidden, leaves what is drawn there alone.
    const uint32_t underCheck = boxPixel(check);
    check->set_checked(true);
    EXPECT_EQ(boxPixel(check), underCheck) << "a hidden page draws nothing";
    check->set_checked(false);

    tabs->showTabId("tab_2");
    // The shown and hidden skins swap places rather than making new colours.
    EXPECT_EQ(tabPixel(1), shown) << "the second tab is now the shown one";
    EXPECT_EQ(tabPixel(0), hidden);
    // The radio's page is now hidden, so its marked box is no longer drawn.
    EXPECT_NE(boxPixel(radio), marked) << "the first page is hidden";
    const uint32_t unchecked = boxPixel(check);
    EXPECT_NE(unchecked, panel);
    // Both check boxes start unchecked and share one look.
    EXPECT_EQ(boxPixel(other), unchecked);
    check->set_checked(true);
    const uint32_t ticked = boxPixel(check);
    EXPECT_NE(ticked, unchecked) << "checked";
    // Ticking one box does not change the other on the same page.
    EXPECT_EQ(boxPixel(other), unchecked) << "the other stays unchecked";
}

class LoadingSample : public SampleState {
protected:
    LoadingSample() : SampleState(NxUISamples::loading, false) {}
};

TEST_F(LoadingSample, LoadsAnEmptyBarInTheMiddleUnderItsTitle) {
    ASSERT_TRUE(ui);
    EXPECT_FALSE(ui->failed);
    const auto bar = std::dynamic_pointer_cast<NxUIBar>(ui->getAsset("bar"));
    ASSERT_TRUE(bar);
    // A 400 x 20 bar centred on 800 x 600 starts at ((800 - 400) / 2, (600 - 20) / 2) = (200,
    // 290).
    EXPECT_EQ(bar->barWidth, 400);
    EXPECT_EQ(bar->barHeight, 20);
    EXPECT_EQ(bar->x, 200);
    EXPECT_EQ(bar->y, 290);
    EXPECT_EQ(bar->get_value(), 0);
    const auto title = std::dynamic_pointer_cast<NxUIText>(ui->getAsset("title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text, "$LOADING");
    EXPECT_EQ(title->x, 200);
    // The title's bottom sits 10 above the bar's top at 290.
    EXPECT_EQ(title->y + title->get_height(), 280) << "10 pixels above the bar";
}

/// Every layout document the program ships: the samples it carries and any file under the
/// game's assets (it has none today), each with the name it is parsed under.
std::vector<std::pair<std::string, std::string>> shippedLayouts() {
    std::vector<std::pair<std::string, std::string>> all{
        {"popup", NxUISamples::popup}, {"defaults", NxUISamples::defaults}, {"loading", NxUISamples::loading}};
    // The root is two levels above NOVA_TEST_DATA; its assets folder must exist, as
    // recursive_directory_iterator throws otherwise.
    const auto root = std::filesystem::path(NOVA_TEST_DATA).parent_path().parent_path();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "assets")) {
        // Only regular files ending in .xml count.
        if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        // The name is the path relative to the root, so a failing file is named in the trace; the
        // text is read whole in binary mode.
        all.emplace_back(std::filesystem::relative(entry.path(), root).string(),
                         std::string(std::istreambuf_iterator<char>(file), {}));
    }
    return all;
}

// The popup fixture only provides a running game and its state; each shipped layout is added
// beside the popup and removed again.
TEST_F(PopupSample, EveryShippedLayoutLoadsWithoutAWordInTheLog) {
    for (const auto& [name, text] : shippedLayouts()) {
        SCOPED_TRACE(name);
        test::TraceRecorder traces;
        const auto layout = NxUI::create(XmlNode::parse(text, name));
        NxG::get_state()->add(layout);
        frame();
        // Every mode too: a mode reads its children only when set.
        std::vector<std::string> modes;
        // Mode names are copied out first, so setMode never runs while _mode_index is being
        // walked.
        for (const auto& [mode, node] : *layout->_mode_index) modes.push_back(mode);
        for (const auto& mode : modes) layout->setMode(mode);
        frame();
        // Any trace line, warning or error, fails the layout it came from.
        EXPECT_EQ(traces.lines, std::vector<std::string>{});
        // Removed from the state before it is destroyed, so the next layout starts from a state
        // without it.
        NxG::get_state()->remove(layout, true);
        layout->destroy();
    }
}

}  // namespace
}  // namespace nova
