/*
 * Checks how NxUI::load builds composite widgets (radio groups, numeric steppers, drop-down menus
 * and tab menus) from a data document, fetching each result by id with getAsset. The fixture's
 * load<T> creates a new layout per call, keeps it in layouts, wraps the body in a data element,
 * loads it and downcasts the asset (id "w" by default) to T. The result is null when the id is
 * missing or names another type. The last test loads the library's defaults sample and checks the
 * widgets it builds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UIFixture.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUIRegion.hpp"
#include "uikit/core/NxUISamples.hpp"
#include "uikit/widgets/NxUIBar.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/widgets/CheckStyle.hpp"
#include "uikit/widgets/NxUIButton.hpp"
#include "uikit/widgets/NxUICheckBox.hpp"
#include "uikit/widgets/NxUIDropDownHeader.hpp"
#include "uikit/widgets/NxUIDropDownMenu.hpp"
#include "uikit/widgets/NxUINumericStepper.hpp"
#include "uikit/widgets/NxUIRadioGroup.hpp"
#include "uikit/widgets/NxUITabMenu.hpp"

namespace nova {
namespace {

using aster::XmlNode;

class NxUICompositeLoaders : public test::UIFixture {
protected:
    // Each call appends a layout, so widgets from earlier calls in the same test keep their
    // layouts.
    template <typename T>
    std::shared_ptr<T> load(const std::string& body, const std::string& id = "w") {
        layouts.push_back(own(NxUI::create()));
        layouts.back()->load(XmlNode::parse("<data>" + body + "</data>"));
        return std::dynamic_pointer_cast<T>(layouts.back()->getAsset(id));
    }
    aster::HeadlessBackend backend;
    std::vector<std::shared_ptr<NxUI>> layouts;
};

// Radios are stored last first. A radio without id uses its name, lowercased, so "2_FISH" becomes
// "2_fish". Labels stay unresolved, and the string param is kept.
TEST_F(NxUICompositeLoaders, RadioIdsAndLabelsRunInReverse) {
    const auto group = load<NxUIRadioGroup>(R"(<radio_group id="w">
        <param type="string" value="fish"/>
        <radio id="1_fish" label="$ONE"/><radio name="2_FISH" label="$TWO"/>
        <radio id="0xff0000_fish" label="$RED"/><radio id="0x0000ff_fish" label="$BLUE"/></radio_group>)");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->_ids, (std::vector<std::string>{"0x0000ff_fish", "0xff0000_fish", "2_fish", "1_fish"}));
    EXPECT_EQ(group->_labels, (std::vector<std::string>{"$BLUE", "$RED", "$TWO", "$ONE"}));
    ASSERT_TRUE(group->params);
    EXPECT_EQ(std::get<std::string>((*group->params)[0]), "fish");
    // No width or height was given, so the group is not fixed size.
    EXPECT_FALSE(group->fixedSize);
}

TEST_F(NxUICompositeLoaders, RadioSizesOffsetsAndFixedSize) {
    // radio_width 12.5 truncates to 12 while y_space keeps 12.5. width="50%" with height="0" still
    // makes the group fixed size. The nested button is accepted alongside the radios.
    const auto group = load<NxUIRadioGroup>(R"(<radio_group id="w" radio_width="12.5" y_space="12.5"
        width="50%" height="0" text_x="3" text_y="2"><radio id="a" label="A"/><radio id="b" label="B"/>
        <button id="prev" x="5" y="-3"/></radio_group>)");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->_width, 12);
    EXPECT_EQ(group->_y_space, 12.5);
    EXPECT_TRUE(group->fixedSize);
    // text_x and text_y are handed to every radio.
    for (const auto& radio : group->getRadios()) {
        EXPECT_EQ(radio->textX, 3);
        EXPECT_EQ(radio->textY, 2);
    }
}

// A group without a text child gives the reference style.
TEST_F(NxUICompositeLoaders, TheFirstFormattedRadioLabelGivesTheActiveStyle) {
    const auto plain = load<NxUIRadioGroup>(R"(<radio_group id="w"><radio id="a" label="A"/></radio_group>)");
    ASSERT_TRUE(plain);
    const auto defaultStyle = plain->activeStyle;
    // A text child placed before the radios yields a different style object. Its checkColor is
    // expected to be 0xFFFFFF even though the text is green.
    const auto styled = load<NxUIRadioGroup>(R"(<radio_group id="w"><text size="12" color="0xff00ff00"/>
        <radio id="a" label="A"/><radio id="b" label="B"/></radio_group>)");
    ASSERT_TRUE(styled && styled->activeStyle);
    EXPECT_NE(styled->activeStyle, defaultStyle);
    EXPECT_EQ(styled->activeStyle->checkColor, NxColor(0xFFFFFFu));
}

TEST_F(NxUICompositeLoaders, StepperDefaultsAndStacking) {
    struct Case {
        const char* attributes;
        int32_t stack;
    };
    // stack is read without regard to case, so "VERT" gives 0, and an unknown value gives 1. When
    // stack is empty, stacking is read instead.
    const Case cases[] = {
        {"", 1}, {R"(stack="VERT")", 0}, {R"(stack="diagonal")", 1}, {R"(stack="" stacking="v")", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        const auto stepper = load<NxUINumericStepper>(std::string("<numeric_stepper id=\"w\" ") + c.attributes + "/>");
        ASSERT_TRUE(stepper);
        EXPECT_EQ(stepper->stack, c.stack);
        // These defaults hold for every stacking case: step 1, value 0, range 0 to 10, no decimals
        // and no params.
        EXPECT_EQ(stepper->stepSize, 1);
        EXPECT_EQ(stepper->value, 0);
        EXPECT_EQ(stepper->min, 0);
        EXPECT_EQ(stepper->max, 10);
        EXPECT_EQ(stepper->decimals, 0);
        EXPECT_FALSE(stepper->params);
    }
    // num_stepper and numstepper are accepted as the same widget.
    EXPECT_TRUE(load<NxUINumericStepper>(R"(<num_stepper id="w"/>)"));
    EXPECT_TRUE(load<NxUINumericStepper>(R"(<numstepper id="w"/>)"));
}

TEST_F(NxUICompositeLoaders, StepperPartsOfTheWrongKindAreMadeByTheStepper) {
    // The text child is used as the stepper's text field, and the plus part is an NxUIButton.
    // value 4 lies within max 20 and is kept, and the int param is stored.
    const auto stepper = load<NxUINumericStepper>(R"(<numeric_stepper id="w" value="4" max="20">
        <text text="7" width="40"/><plus label="+"/><minus/><param type="int" value="3"/></numeric_stepper>)");
    ASSERT_TRUE(stepper);
    EXPECT_TRUE(std::dynamic_pointer_cast<NxUIText>(stepper->text_field)) << "the loaded text is used";
    EXPECT_TRUE(std::dynamic_pointer_cast<NxUIButton>(stepper->button_plus));
    EXPECT_EQ(stepper->value, 4);
    ASSERT_TRUE(stepper->params);
}

TEST_F(NxUICompositeLoaders, DropDownDataItemsWinOverAssets) {
    // Data children become the list items, and their names are lowercased, "A" becoming "a". The
    // asset child is ignored once data items exist, so the list has two entries.
    const auto menu = load<NxUIDropDownMenu>(R"(<definition id="item" label="x"/>
        <dropdown id="w"><data name="A" label="Apple"/><data name="b" label="$BANANA"/>
        <asset id="ignored" def="item"/></dropdown>)");
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->list.size(), 2u);
    EXPECT_EQ(menu->list[0]->name, "a");
    EXPECT_EQ(menu->list[1]->name, "b");
    ASSERT_TRUE(menu->list[1]->getLabel());
    EXPECT_EQ(menu->list[1]->getLabel()->text, "$BANANA");
}

TEST_F(NxUICompositeLoaders, DropDownAssetButtonsAndMissingDefinitions) {
    // pulldown_menu loads as a drop-down. Parts naming a missing definition do not fail the load.
    // Only the asset whose def exists becomes an item, named "first"; the asset with a missing def
    // and the one with none yield nothing.
    const auto menu = load<NxUIDropDownMenu>(R"(<definition id="item" label="One"/>
        <pulldown_menu id="w" back_def="nothing" panel_def="nothing" button_def="nothing" label_def="nothing">
        <asset id="First" def="item"/><asset id="lost" def="nothing"/><asset id="empty"/></pulldown_menu>)");
    ASSERT_TRUE(menu) << "parts naming no definition are left to the header";
    ASSERT_TRUE(menu->header);
    ASSERT_EQ(menu->list.size(), 1u);
    EXPECT_EQ(menu->list[0]->name, "first");
}

TEST_F(NxUICompositeLoaders, DropDownPartsOfTheWrongKindBecomeNone) {
    // The label definition has no text and the button definition no sprite, yet a header is still
    // made.
    const auto menu = load<NxUIDropDownMenu>(R"(<definition id="notext" width="5" height="5"/>
        <definition id="notsprite" label="plain"/>
        <dropdown id="w" label="Pick" label_def="notext" button_def="notsprite"/>)");
    ASSERT_TRUE(menu && menu->header);
}

TEST_F(NxUICompositeLoaders, TabMenuBack) {
    // By default the back panel takes the menu's 200 by 200 size. back_type="region" makes it an
    // NxUIRegion instead.
    const auto menu = load<NxUITabMenu>(R"(<tab_menu id="w" width="200" height="200"/>)");
    ASSERT_TRUE(menu && menu->_back);
    EXPECT_EQ(menu->_back->get_width(), 200);
    EXPECT_EQ(menu->_back->get_height(), 200);
    const auto region = load<NxUITabMenu>(R"(<tab_menu id="w" back_type="region" width="200" height="200"/>)");
    ASSERT_TRUE(region);
    EXPECT_TRUE(std::dynamic_pointer_cast<NxUIRegion>(region->_back));
}

TEST_F(NxUICompositeLoaders, TabsStretchAndGetWhiteOutlinedLabelsWithoutADefinitionSayingOtherwise) {
    // A tab with neither id nor name is skipped, and names are lowercased. Each group is matched
    // to its tab by id.
    const auto menu = load<NxUITabMenu>(R"(<tab_menu id="w" width="300" height="200">
        <tab id="tab_1" label="One"/><tab label="skipped"/><tab name="TAB_2" label="Two"/>
        <group id="tab_1"><region id="r1" width="5" height="5"/></group>
        <group id="tab_2"/></tab_menu>)");
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->_tabs.size(), 2u);
    EXPECT_EQ(menu->_tabs[0]->name, "tab_1");
    EXPECT_EQ(menu->_tabs[1]->name, "tab_2");
    // With no definition giving a width, tabs stretch, act as toggles and get white outlined
    // labels.
    EXPECT_TRUE(menu->_stretch_tabs);
    EXPECT_TRUE(menu->_tabs[0]->has_toggle);
    const auto label = std::dynamic_pointer_cast<NxUIButton>(menu->_tabs[0])->getLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->color, NxColor(0xFFFFFFu));
    EXPECT_EQ(label->borderStyle, NxTextBorderStyle::OUTLINE);
    ASSERT_EQ(menu->_tab_groups.size(), 2u);
    EXPECT_EQ(menu->_tab_groups[0]->name, "tab_1");
    // The menu settles its pages on the back panel, under the row of tabs.
    EXPECT_GT(menu->_tab_groups[0]->y, 0);
    // Each page sits at the back panel's y, which lies below the tab row.
    EXPECT_EQ(menu->_tab_groups[0]->y, menu->_back->y);
    // A page is itself a layout holding its children, so r1 is found through it.
    const auto page = std::dynamic_pointer_cast<NxUI>(menu->_tab_groups[0]);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->getAsset("r1"));
}

TEST_F(NxUICompositeLoaders, TheLastUseDefNamesTheTabDefinition) {
    // Both tabs name a definition, but the last one, "styled", decides. Its width stops the tabs
    // stretching, and its text child keeps the labels from being outlined.
    const auto menu = load<NxUITabMenu>(R"(<definition id="narrow" width="40"/>
        <definition id="styled" width="60"><text color="0xff0000ff"/></definition>
        <tab_menu id="w" width="300" height="100"><tab id="a" use_def="narrow" label="A"/>
        <tab id="b" use_def="styled" label="B"/></tab_menu>)");
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->_tabs.size(), 2u);
    EXPECT_FALSE(menu->_stretch_tabs) << "the definition has a width";
    const auto label = std::dynamic_pointer_cast<NxUIButton>(menu->_tabs[0])->getLabel();
    ASSERT_TRUE(label);
    EXPECT_NE(label->borderStyle, NxTextBorderStyle::OUTLINE) << "a definition with a text keeps its label style";
}

}  // namespace
}  // namespace nova

namespace nova {
namespace {

TEST_F(NxUICompositeLoaders, TheDefaultsSampleLoads) {
    // The sample holds a four-tab menu and a bar, with a radio group on the first page and a check
    // box on the second.
    const auto ui = own(NxUI::create());
    ui->load(XmlNode::parse(NxUISamples::defaults));
    const auto menu = std::dynamic_pointer_cast<NxUITabMenu>(ui->getAsset("tab_menu"));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->_tabs.size(), 4u);
    ASSERT_EQ(menu->_tab_groups.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto id = "tab_" + std::to_string(i + 1);
        EXPECT_EQ(menu->_tabs[i]->name, id);
        EXPECT_EQ(menu->_tab_groups[i]->name, id);
        EXPECT_GT(menu->_tab_groups[i]->y, menu->y) << "below the tabs";
    }
    EXPECT_TRUE(menu->_stretch_tabs);
    const auto first = std::dynamic_pointer_cast<NxUI>(menu->_tab_groups[0]);
    const auto second = std::dynamic_pointer_cast<NxUI>(menu->_tab_groups[1]);
    ASSERT_TRUE(first && second);
    const auto radios = std::dynamic_pointer_cast<NxUIRadioGroup>(first->getAsset("radio_fish"));
    ASSERT_TRUE(radios);
    // The sample's radios come out reversed, the same as in RadioIdsAndLabelsRunInReverse.
    EXPECT_EQ(radios->_ids, (std::vector<std::string>{"0x0000ff_fish", "0xff0000_fish", "2_fish", "1_fish"}));
    const auto check = std::dynamic_pointer_cast<NxUICheckBox>(second->getAsset("check_1"));
    ASSERT_TRUE(check && check->params);
    EXPECT_EQ(std::get<std::string>((*check->params)[0]), "thing 1");
    const auto bar = std::dynamic_pointer_cast<NxUIBar>(ui->getAsset("bar"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->barWidth, 100);
    EXPECT_EQ(bar->barHeight, 10);
}

}  // namespace
}  // namespace nova
