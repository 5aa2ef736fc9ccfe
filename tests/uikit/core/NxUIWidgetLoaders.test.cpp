/*
 * Loads small XML layouts through NxUI and checks the widgets its loaders build. It covers bar
 * sizes, values, fill directions and colour precedence, check-box flags, offsets and child images,
 * and how check boxes and radios register tooltips. The NxUIWidgetLoaders fixture wraps a body in
 * a <data> root, loads it into the fixture's layout and fetches the asset by id. Table tests load
 * the same id "w" once per case, so each case makes its own NxUI. The tooltip tests first start a
 * game whose state is a TooltipOwningState and run a frame, then load a layout and read the
 * entries that state's tooltip manager collected.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include "UIFixture.hpp"
#include "engine/core/NxState.hpp"
#include "tests/engine/core/GameFixture.hpp"
#include "tests/uikit/widgets/FakeButton.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUI9SliceSprite.hpp"
#include "uikit/widgets/NxUIBar.hpp"
#include "uikit/widgets/NxUIButton.hpp"
#include "uikit/widgets/NxUICheckBox.hpp"
#include "uikit/widgets/NxUIRadioGroup.hpp"
#include "uikit/widgets/NxUITooltipManager.hpp"

namespace nova {
namespace {

using aster::XmlNode;

// Gives each test a fresh layout, a headless backend and a load helper that returns the parsed
// widget already cast to its type.
class NxUIWidgetLoaders : public test::UIFixture {
protected:
    // The layout is created through the fixture's own(), so a test of this fixture starts from a
    // layout no other test has loaded.
    NxUIWidgetLoaders() : ui(own(NxUI::create())) {}
    // Wraps body in a <data> root, loads it into ui and returns the asset with the given id cast
    // to T. The cast yields null when the asset is not a T, which is why every test checks the
    // result with ASSERT_TRUE before using it.
    template <typename T>
    std::shared_ptr<T> load(const std::string& body, const std::string& id = "w") {
        ui->load(XmlNode::parse("<data>" + body + "</data>"));
        return std::dynamic_pointer_cast<T>(ui->getAsset(id));
    }
    // Declared before ui, so members are built in this order: the backend exists before the layout
    // is created and outlives it at destruction.
    aster::HeadlessBackend backend;
    std::shared_ptr<NxUI> ui;
};

// A bar with only an id gets the loader's defaults: 100 by 10, left-to-right fill, a range of 0 to
// 100 with the value at the maximum, and a style with a fill colour but no border colour and no
// image source.
TEST_F(NxUIWidgetLoaders, ABareBarIsAFullRedHundredByTen) {
    const auto bar = load<NxUIBar>(R"(<bar id="w"/>)");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->barWidth, 100);
    EXPECT_EQ(bar->barHeight, 10);
    EXPECT_EQ(bar->fillDirection, NxBarFillDirection::LEFT_TO_RIGHT);
    EXPECT_EQ(bar->min, 0);
    EXPECT_EQ(bar->max, 100);
    EXPECT_EQ(bar->value, 100);
    ASSERT_TRUE(bar->style);
    EXPECT_EQ(bar->style->filledColor, NxColor(0xFFFF0000u));
    EXPECT_FALSE(bar->style->borderColor);
    EXPECT_EQ(bar->style->chunkSize, 1);
    EXPECT_EQ(bar->style->gradRotation, 90);
    EXPECT_EQ(bar->style->filledImgSrc, "");
}

TEST_F(NxUIWidgetLoaders, BarSizeValueAndDirection) {
    struct Case {
        const char* attributes;
        int32_t width, height;
        double value, max;
        NxBarFillDirection direction;
    };
    // The value is clamped to max: 500 reads as 100, and max="50" alone pulls the default value
    // down to 50. Fill direction names match in any case ("Vertical_Outside_In"), and an unknown
    // word such as "upwards" falls back to LEFT_TO_RIGHT.
    const Case cases[] = {
        {R"(max="50")", 100, 10, 50, 50, NxBarFillDirection::LEFT_TO_RIGHT},
        {R"(value="20")", 100, 10, 20, 100, NxBarFillDirection::LEFT_TO_RIGHT},
        {R"(value="500")", 100, 10, 100, 100, NxBarFillDirection::LEFT_TO_RIGHT},
        {R"(width="40" height="6" fill_direction="BOTTOM_TO_TOP")", 40, 6, 100, 100,
         NxBarFillDirection::BOTTOM_TO_TOP},
        {R"(fill_direction="Vertical_Outside_In")", 100, 10, 100, 100, NxBarFillDirection::VERTICAL_OUTSIDE_IN},
        {R"(fill_direction="upwards")", 100, 10, 100, 100, NxBarFillDirection::LEFT_TO_RIGHT},
        // One side given: the other keeps its default instead of reaching the bar as -1.
        {R"(width="60")", 60, 10, 100, 100, NxBarFillDirection::LEFT_TO_RIGHT},
        {R"(height="4")", 100, 4, 100, 100, NxBarFillDirection::LEFT_TO_RIGHT},
    };
    // Every case loads the same id, so each one gets a layout of its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        const auto layout = own(NxUI::create());
        layout->load(XmlNode::parse(std::string("<data><bar id=\"w\" ") + c.attributes + "/></data>"));
        const auto bar = std::dynamic_pointer_cast<NxUIBar>(layout->getAsset("w"));
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->barWidth, c.width);
        EXPECT_EQ(bar->barHeight, c.height);
        EXPECT_EQ(bar->value, c.value);
        EXPECT_EQ(bar->max, c.max);
        EXPECT_EQ(bar->fillDirection, c.direction);
        // The bar must have drawn pixels, and the drawn width must match barWidth, so the size
        // reaches the graphic as well as the field.
        ASSERT_TRUE(bar->get_pixels());
        EXPECT_EQ(bar->get_width(), c.width);
    }
}

// When both names of a pair are given, filled_color wins over color and filled_colors over colors;
// empty_color and border_color are read as written.
TEST_F(NxUIWidgetLoaders, BarColourPrecedence) {
    const auto bar = load<NxUIBar>(
        R"(<bar id="w" filled_color="0xff00ff00" color="0xff0000ff" filled_colors="0xff111111,0xff222222"
              colors="0xff333333" empty_color="0xff444444" border_color="0xff555555"/>)");
    ASSERT_TRUE(bar && bar->style);
    EXPECT_EQ(bar->style->filledColor, NxColor(0xFF00FF00u)) << "\"color\" only when \"filled_color\" gives none";
    ASSERT_TRUE(bar->style->filledColors);
    EXPECT_EQ(*bar->style->filledColors, (std::vector<NxColor>{0xFF111111u, 0xFF222222u}));
    EXPECT_EQ(bar->style->emptyColor, NxColor(0xFF444444u));
    EXPECT_EQ(bar->style->borderColor, NxColor(0xFF555555u));

    // With only the fallback names, color supplies the fill colour and a one-item colors list
    // becomes a one-element filledColors.
    const auto fallbacks = own(NxUI::create());
    fallbacks->load(XmlNode::parse(R"(<data><bar id="w" color="0xff0000ff" colors="0xff333333"/></data>)"));
    const auto second = std::dynamic_pointer_cast<NxUIBar>(fallbacks->getAsset("w"));
    ASSERT_TRUE(second && second->style);
    EXPECT_EQ(second->style->filledColor, NxColor(0xFF0000FFu));
    EXPECT_EQ(second->style->filledColors, (std::vector<NxColor>{0xFF333333u}));

    // Two colours in colors and no single colour leave filledColor unset, so the default fill
    // colour applies only when neither a colour nor a list is given.
    const auto gradient = own(NxUI::create());
    gradient->load(XmlNode::parse(R"(<data><bar id="w" colors="0xff333333,0xff444444"/></data>)"));
    const auto third = std::dynamic_pointer_cast<NxUIBar>(gradient->getAsset("w"));
    ASSERT_TRUE(third && third->style);
    EXPECT_FALSE(third->style->filledColor) << "a gradient is colour enough: no red default";
}

// An image source for the fill suppresses the default fill colour, and src_filled stores a
// non-empty filledImgSrc.
TEST_F(NxUIWidgetLoaders, AnImageBarGetsNoRedFill) {
    const auto bar = load<NxUIBar>(R"(<bar id="w" src_filled="meter"/>)");
    ASSERT_TRUE(bar && bar->style);
    EXPECT_FALSE(bar->style->filledColor);
    EXPECT_NE(bar->style->filledImgSrc.value_or(""), "");

    // src is read as the same image source: it yields the same filledImgSrc as src_filled and
    // likewise no fill colour.
    const auto viaSrc = own(NxUI::create());
    viaSrc->load(XmlNode::parse(R"(<data><bar id="w" src="meter"/></data>)"));
    const auto second = std::dynamic_pointer_cast<NxUIBar>(viaSrc->getAsset("w"));
    ASSERT_TRUE(second && second->style);
    EXPECT_EQ(second->style->filledImgSrc, bar->style->filledImgSrc);
    EXPECT_FALSE(second->style->filledColor);
}

// One unreadable item discards the whole list rather than keeping the readable part, and the bar
// then falls back to the default fill colour.
TEST_F(NxUIWidgetLoaders, ABarWithAnUnreadableColourListIsMadeWithoutTheList) {
    const auto bar = load<NxUIBar>(R"(<bar id="w" filled_colors="0xff00ff00,zz"/>)");
    ASSERT_TRUE(bar && bar->style);
    EXPECT_FALSE(bar->style->filledColors);
    EXPECT_EQ(bar->style->filledColor, NxColor(0xFFFF0000u));
}

// parent_ref is written in upper case yet resolves to the region whose id is "source", so the
// reference is matched without regard to case. The bar holds its parent weakly, hence the lock().
TEST_F(NxUIWidgetLoaders, ABarFollowsTheWidgetItNames) {
    const auto bar = load<NxUIBar>(R"(<region id="source" width="5" height="5"/>
        <bar id="w" parent_ref="SOURCE" variable="x"/>)");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->parent.lock(), std::dynamic_pointer_cast<NxBasic>(ui->getAsset("source")));
    EXPECT_EQ(bar->parentVariable, "x");
}

// Defaults: unchecked with a text offset of 0,0. A nested <param> becomes the first entry of
// params as a string alternative, and the label's text is stored exactly as written, $ prefix
// included.
TEST_F(NxUIWidgetLoaders, TheSampleCheckBox) {
    const auto box = load<NxUICheckBox>(R"(<checkbox id="w" label="$MENU_THING_1">
        <param type="string" value="thing 1"/></checkbox>)");
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->checked);
    EXPECT_EQ(box->textX, 0);
    EXPECT_EQ(box->textY, 0);
    ASSERT_TRUE(box->params);
    ASSERT_GE(box->params->size(), 1u);
    EXPECT_EQ(std::get<std::string>((*box->params)[0]), "thing 1");
    ASSERT_TRUE(box->getLabel());
    EXPECT_EQ(box->getLabel()->text, "$MENU_THING_1");
}

TEST_F(NxUIWidgetLoaders, CheckBoxCheckedWordsAndOffsets) {
    struct Case {
        const char* attributes;
        bool checked;
        double textX, textY;
    };
    // Only "1" and "true" in any case check the box; "yes" leaves it unchecked. Text offsets are
    // truncated toward zero, so 4.7 gives 4 and -2.5 gives -2.
    const Case cases[] = {
        {R"(checked="1")", true, 0, 0},
        {R"(checked="TRUE")", true, 0, 0},
        {R"(checked="yes")", false, 0, 0},
        {R"(text_x="4.7" text_y="-2.5")", false, 4, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        const auto layout = own(NxUI::create());
        layout->load(XmlNode::parse(std::string("<data><checkbox id=\"w\" ") + c.attributes + "/></data>"));
        const auto box = std::dynamic_pointer_cast<NxUICheckBox>(layout->getAsset("w"));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->checked, c.checked);
        EXPECT_EQ(box->textX, c.textX);
        EXPECT_EQ(box->textY, c.textY);
    }
}

// The <box> and <check> children build the two images at their own sizes, and only the child
// carrying a slice9 grid becomes a 9-slice sprite.
TEST_F(NxUIWidgetLoaders, CheckBoxImagesFromChildrenUnlessASourceIsGiven) {
    const auto box = load<NxUICheckBox>(R"(<checkbox id="w">
        <box width="20" height="20" color="0xff00ff00"/>
        <check slice9="4,4,8,8" width="16" height="16"/></checkbox>)");
    ASSERT_TRUE(box && box->box && box->mark);
    EXPECT_EQ(box->box->get_width(), 20);
    EXPECT_EQ(box->mark->get_width(), 16);
    EXPECT_TRUE(std::dynamic_pointer_cast<NxUI9SliceSprite>(box->mark)) << "a slice grid makes a 9-slice mark";
    EXPECT_FALSE(std::dynamic_pointer_cast<NxUI9SliceSprite>(box->box));

    // With box_src given, even one naming no loaded image, the <box> child is not used, so the box
    // is not the child's 20 wide.
    const auto sourced = own(NxUI::create());
    sourced->load(XmlNode::parse(R"(<data><checkbox id="w" box_src="MISSING_BOX">
        <box width="20" height="20"/></checkbox></data>)"));
    const auto second = std::dynamic_pointer_cast<NxUICheckBox>(sourced->getAsset("w"));
    ASSERT_TRUE(second && second->box);
    EXPECT_NE(second->box->get_width(), 20) << "the child is ignored when a source is given";
}

/// A UI state that is no layout state: it only owns a tooltip manager.
class TooltipOwningState : public NxState, public INxUIState {
public:
    // The manager is built with two null arguments; the remaining overrides do nothing, and
    // getRequest answers every request with an empty monostate.
    TooltipOwningState() { tooltips = std::make_shared<NxUITooltipManager>(nullptr, nullptr); }
    void getEvent(const std::string&, const std::shared_ptr<NxBasic>&, const UIValue&,
                  const std::optional<UIList>&) override {}
    UIValue getRequest(const std::string&, const std::shared_ptr<NxBasic>&, const UIValue&,
                       const std::optional<UIList>&) override {
        return std::monostate{};
    }
    void forceFocus(bool, const std::shared_ptr<INxUIWidget>&) override {}
};

class NxUIWidgetTooltips : public test::GameFixture {};

// startGame installs the state factory, and frame(17) runs a frame so that game->_state holds the
// new TooltipOwningState. The layout is loaded only after that, and the test expects the tooltip
// to reach that state's manager.
TEST_F(NxUIWidgetTooltips, ACheckBoxTooltipIsRegisteredOnItsButton) {
    startGame([] { return std::make_shared<TooltipOwningState>(); });
    frame(17);
    const auto state = std::dynamic_pointer_cast<TooltipOwningState>(game->_state);
    ASSERT_TRUE(state);
    const auto ui = NxUI::create();
    ui->load(XmlNode::parse(R"(<data><checkbox id="c" label="Sound"><tooltip text="Tip"/></checkbox></data>)"));
    const auto box = std::dynamic_pointer_cast<NxUICheckBox>(ui->getAsset("c"));
    ASSERT_TRUE(box && box->button);
    // Exactly one entry: the check box's single <tooltip> child.
    const auto& list = state->tooltips->list;
    ASSERT_EQ(list.size(), 1u);
    // A button is its own pointer area: registered as the entry's button.
    EXPECT_EQ(std::dynamic_pointer_cast<NxUIButton>(list[0]->btn), box->button);
    EXPECT_EQ(list[0]->data->title, "Tip");
    // Both the layout and the manager are destroyed explicitly before the test ends.
    ui->destroy();
    state->tooltips->destroy();
}

// Three radios of which the first and last carry a tooltip; each tooltip must land on the button
// of its own radio, not on a neighbour's.
TEST_F(NxUIWidgetTooltips, EachRadioGetsTheTooltipOfItsOwnElement) {
    startGame([] { return std::make_shared<TooltipOwningState>(); });
    frame(17);
    const auto state = std::dynamic_pointer_cast<TooltipOwningState>(game->_state);
    ASSERT_TRUE(state);
    const auto ui = NxUI::create();
    ui->load(XmlNode::parse(R"(<data><radio_group id="g"><radio id="a" label="A"><tooltip text="Tip A"/></radio>
        <radio id="b" label="B"/><radio id="c" label="C"><tooltip text="Tip C"/></radio></radio_group></data>)"));
    const auto group = std::dynamic_pointer_cast<NxUIRadioGroup>(ui->getAsset("g"));
    ASSERT_TRUE(group);
    const auto& radios = group->getRadios();
    ASSERT_EQ(radios.size(), 3u);
    // The group keeps its ids in reverse order of the elements (c, b, a), and the radios are
    // indexed in that same order, so radios[0] is "c".
    ASSERT_EQ(group->_ids, (std::vector<std::string>{"c", "b", "a"}));
    // Finds the entry whose button is this radio's button and returns its title, or "(none)" when
    // no entry belongs to that radio.
    const auto tipOf = [&](const std::shared_ptr<NxUICheckBox>& radio) -> std::string {
        for (const auto& entry : state->tooltips->list) {
            if (std::dynamic_pointer_cast<NxUIButton>(entry->btn) == radio->button) return entry->data->title;
        }
        return "(none)";
    };
    EXPECT_EQ(tipOf(radios[0]), "Tip C");
    EXPECT_EQ(tipOf(radios[1]), "(none)");
    EXPECT_EQ(tipOf(radios[2]), "Tip A");
    ui->destroy();
    state->tooltips->destroy();
}

}  // namespace
}  // namespace nova
