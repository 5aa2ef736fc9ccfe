// Enter clicks the cursor's widget whatever the window makes of the game: the game shown smaller
// or larger than its size, letterboxed, stretched or cropped. Each row runs a layout in a UI state
// on the headless back-end, the pointer resting away from every widget, and clicks a radio, a
// button, a stepper's plus and a drop-down's item by the keys; a pointer click at each widget's
// centre in window pixels shows the geometry is the one the window draws.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/core/scaleModes/BaseScaleMode.hpp"
#include "engine/core/scaleModes/RatioScaleMode.hpp"
#include "engine/input/NxKey.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/MouseEvent.hpp"
#include "uikit/core/NxUI9SliceSprite.hpp"
#include "uikit/widgets/NxUIButton.hpp"
#include "uikit/widgets/NxUICheckBox.hpp"
#include "uikit/widgets/NxUICursor.hpp"
#include "uikit/widgets/NxUIDropDownHeader.hpp"
#include "uikit/widgets/NxUIDropDownMenu.hpp"
#include "uikit/widgets/NxUINumericStepper.hpp"
#include "uikit/widgets/NxUIRadioGroup.hpp"
#include "uikit/widgets/NxUISpriteButton.hpp"
#include "tests/uikit/widgets/LayoutScreen.hpp"

namespace nova {
namespace {

const char* const kLayout = R"(<data>
    <radio_group id="speed" x="60" y="60">
        <radio id="slow" label="Slow"/>
        <radio id="fast" label="Fast"/>
    </radio_group>
    <button id="go" x="400" y="60" label="Go"/>
    <num_stepper id="volume" value="5" x="60" y="300"/>
    <dropdown id="level" x="400" y="300">
        <data name="easy" label="Easy"/>
        <data name="normal" label="Normal"/>
        <data name="hard" label="Hard"/>
    </dropdown>
</data>)";

enum class Mode { RATIO, FILL, STRETCH };

struct ScaleCase {
    const char* name;
    int gameWidth;
    int gameHeight;
    int windowWidth;
    int windowHeight;
    Mode mode = Mode::RATIO;
};

const ScaleCase kCases[] = {
    {"0.5", 1280, 720, 640, 360},
    {"0.55", 1280, 720, 704, 396},
    {"2/3", 1920, 1080, 1280, 720},
    {"1", 1280, 720, 1280, 720},
    {"1.5", 1280, 720, 1920, 1080},
    {"0.5 letterboxed in 640 x 480", 1280, 720, 640, 480},
    {"0.547 letterboxed in 700 x 500", 1280, 720, 700, 500},
    {"2/3 pillarboxed in 1000 x 480", 1280, 720, 1000, 480},
    {"1280 x 720 in the window it opens with, 853 x 480", 1280, 720, 853, 480},
    {"the game's 1920 x 1080 in 853 x 480", 1920, 1080, 853, 480},
    {"stretched over 640 x 480", 1280, 720, 640, 480, Mode::STRETCH},
    {"cropped to 700 x 500", 1280, 720, 700, 500, Mode::FILL},
};

std::shared_ptr<BaseScaleMode> scaleModeOf(Mode mode) {
    if (mode == Mode::STRETCH) return std::make_shared<BaseScaleMode>();
    if (mode == Mode::FILL) return std::make_shared<RatioScaleMode>(true);
    return nullptr;
}

/// One game in one window, built for a row of the table, the pointer resting in the window's
/// corner, on no widget.
class Screen : public test::LayoutScreen {
public:
    explicit Screen(const ScaleCase& row)
        : LayoutScreen(kLayout, row.gameWidth, row.gameHeight, row.windowWidth, row.windowHeight,
                       scaleModeOf(row.mode)) {
        backend.mouseMove(1, 1);
        frame();
    }
};

TEST(KeyboardClickAtAnyScale, EnterClicksTheCursorsWidget) {
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.name);
        Screen screen(row);
        ASSERT_TRUE(screen.state->cursor);
        const auto radios = screen.asset<NxUIRadioGroup>("speed");
        const auto go = screen.asset<NxUIButton>("go");
        const auto stepper = screen.asset<NxUINumericStepper>("volume");
        const auto menu = screen.asset<NxUIDropDownMenu>("level");
        ASSERT_TRUE(radios && go && stepper && menu);

        const auto radio = radios->getRadios()[1];
        ASSERT_TRUE(screen.tabTo(radio));
        screen.strike(NxKey::ENTER);
        EXPECT_TRUE(radio->checked) << "the radio";

        ASSERT_TRUE(screen.tabTo(go));
        std::vector<aster::Point> presses;
        auto& stage = screen.backend.stage();
        const auto listener = stage.addEventListener(aster::MouseEvent::MOUSE_DOWN, [&](aster::Event& e) {
            presses.push_back({e.as<aster::MouseEvent>().stageX, e.as<aster::MouseEvent>().stageY});
        });
        screen.strike(NxKey::ENTER);
        stage.removeEventListener(aster::MouseEvent::MOUSE_DOWN, listener);
        EXPECT_TRUE(screen.heard("click_button")) << "the button";
        // The press is where the window shows the button's centre, as a pointer's would be.
        const auto& mode = *NxG::scaleMode;
        ASSERT_EQ(presses.size(), 1u);
        EXPECT_NEAR(presses[0].x, mode.offset->x + (go->x + go->get_width() / 2) * mode.scale->x, 1e-9);
        EXPECT_NEAR(presses[0].y, mode.offset->y + (go->y + go->get_height() / 2) * mode.scale->y, 1e-9);

        ASSERT_TRUE(screen.tabTo(stepper->button_plus));
        screen.strike(NxKey::ENTER);
        EXPECT_EQ(stepper->value, 6) << "the stepper's plus";

        ASSERT_TRUE(screen.tabTo(menu->header->button));
        screen.strike(NxKey::ENTER);
        EXPECT_TRUE(menu->dropPanel->visible) << "the drop-down's header";
        if (!menu->dropPanel->visible) continue;
        ASSERT_TRUE(screen.tabTo(menu->list[2]));
        screen.strike(NxKey::ENTER);
        EXPECT_TRUE(screen.heard("click_dropdown hard")) << "the drop-down's item";
        EXPECT_FALSE(menu->dropPanel->visible);
    }
}

TEST(KeyboardClickAtAnyScale, APointerClickAtTheWidgetsCentreClicksIt) {
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.name);
        Screen screen(row);
        const auto radios = screen.asset<NxUIRadioGroup>("speed");
        const auto stepper = screen.asset<NxUINumericStepper>("volume");
        ASSERT_TRUE(radios && stepper);
        const auto radio = radios->getRadios()[1];
        screen.click(radio->x + radio->get_width() / 2, radio->y + radio->get_height() / 2);
        EXPECT_TRUE(radio->checked);
        const auto plus = stepper->button_plus;
        screen.click(plus->x + plus->get_width() / 2, plus->y + plus->get_height() / 2);
        EXPECT_EQ(stepper->value, 6);
    }
}

}  // namespace
}  // namespace nova
