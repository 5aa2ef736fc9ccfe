/*
 * Tests how the UI loader reads tooltip elements into a TooltipDef and how a loaded tooltip is
 * registered with the running state. The NxUITooltipLoad fixture calls _loadTooltipData on one
 * parsed element and checks the title, body and style it fills, including defaults, padding rules,
 * borders and definitions loaded earlier through the same NxUI. The registration tests start a
 * game whose state, TooltipOwningState, owns an NxUITooltipManager, advance one frame, read that
 * state from game->_state and then load layouts into a fresh NxUI. Each registration test destroys
 * its UI and the manager by hand at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include "UIFixture.hpp"
#include "engine/core/NxState.hpp"
#include "engine/graphics/NxText.hpp"
#include "tests/engine/core/GameFixture.hpp"
#include "tests/uikit/widgets/FakeButton.hpp"
#include "uikit/widgets/NxUIButton.hpp"
#include "uikit/widgets/NxUICheckBox.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/U.hpp"

namespace nova {
namespace {

using aster::XmlNode;

class NxUITooltipLoad : public test::UIFixture {
protected:
    NxUITooltipLoad() : ui(own(NxUI::create())) {}
    std::shared_ptr<TooltipDef> read(const std::string& element) {
        return ui->_loadTooltipData(XmlNode::parse(element));
    }
    // Declared before ui, so the backend is constructed before the constructor creates the UI and
    // destroyed after it.
    aster::HeadlessBackend backend;
    std::shared_ptr<NxUI> ui;
};

TEST_F(NxUITooltipLoad, ATextAttributeAloneGivesATitleAndTheBoxDefaults) {
    const auto record = read(R"(<tooltip text="Save"/>)");
    ASSERT_TRUE(record && record->style);
    const auto& style = *record->style;
    EXPECT_EQ(record->title, "Save");
    EXPECT_EQ(record->body, "");
    EXPECT_FALSE(record->anchor);
    // Widths and the border size read -1 when not given, while the paddings below default to 0.
    EXPECT_EQ(style.titleWidth, -1);
    ASSERT_TRUE(style.titleFormat);
    // The title format's colour defaults to opaque black.
    EXPECT_EQ(style.titleFormat->format->color, 0xFF000000u);
    ASSERT_TRUE(style.titleOffset);
    EXPECT_EQ(style.titleOffset->x, 0);
    EXPECT_FALSE(style.bodyFormat) << "no body element read";
    EXPECT_EQ(style.bodyWidth, -1);
    EXPECT_EQ(style.borderSize, -1);
    EXPECT_FALSE(style.background);
    EXPECT_FALSE(style.borderColor);
    EXPECT_FALSE(style.arrow);
    EXPECT_EQ(style.autoSizeHorizontal, true);
    EXPECT_EQ(style.autoSizeVertical, true);
    EXPECT_EQ(style.leftPadding, 0);
    EXPECT_EQ(style.bottomPadding, 0);
}

TEST_F(NxUITooltipLoad, PadAllWinsOverSinglePaddings) {
    struct Case {
        const char* attributes;
        int32_t left, right, top, bottom;
    };
    // pad_all overrides every single padding even when both are given, so the second case gives 4
    // on each side; without pad_all each side takes its own attribute or 0.
    const Case cases[] = {
        {R"(pad_all="4")", 4, 4, 4, 4},
        {R"(pad_all="4" pad_left="9")", 4, 4, 4, 4},
        {R"(pad_left="9" pad_top="2")", 9, 0, 2, 0},
        {R"(pad_right="3" pad_bottom="5")", 0, 3, 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        const auto style = read(std::string("<tooltip text=\"x\" ") + c.attributes + "/>")->style;
        EXPECT_EQ(style->leftPadding, c.left);
        EXPECT_EQ(style->rightPadding, c.right);
        EXPECT_EQ(style->topPadding, c.top);
        EXPECT_EQ(style->bottomPadding, c.bottom);
    }
}

TEST_F(NxUITooltipLoad, TitleAndBodyChildrenFillTheirOwnFields) {
    const auto record = read(R"(<tooltip text="ignored">
        <title text="Head" x="3" y="4" width="80" size="12" color="0xff112233"/>
        <body text="" x="5" y="6" width="90" border="outline" border_color="0xff00ff00"/></tooltip>)");
    const auto& style = *record->style;
    EXPECT_EQ(record->title, "Head") << "the title child overrides the element's text";
    EXPECT_EQ(record->body, "") << "an empty text leaves the body empty";
    // Each child's x and y become that part's offset and its width that part's width.
    EXPECT_EQ(style.titleOffset->x, 3);
    EXPECT_EQ(style.titleOffset->y, 4);
    EXPECT_EQ(style.titleWidth, 80);
    EXPECT_EQ(style.titleFormat->get_size(), 12);
    EXPECT_EQ(style.titleFormat->format->color, 0xFF112233u);
    ASSERT_TRUE(style.bodyFormat) << "read although the text is empty";
    EXPECT_EQ(style.bodyOffset->x, 5);
    EXPECT_EQ(style.bodyOffset->y, 6);
    EXPECT_EQ(style.bodyWidth, 90);
    ASSERT_TRUE(style.bodyBorder);
    EXPECT_EQ(style.bodyBorder->style, NxTextBorderStyle::OUTLINE);
}

TEST_F(NxUITooltipLoad, TheBorderAttributeIsTheBoxBorderAndTheTitlesTextBorder) {
    // One attribute is read two ways: a number sets the box border size and leaves the title
    // border off, while a style word sets the title's text border and leaves the size at 0.
    const auto sized = read(R"(<tooltip text="x" border="2"/>)")->style;
    EXPECT_EQ(sized->borderSize, 2);
    EXPECT_EQ(sized->titleBorder->style, NxTextBorderStyle::NONE);
    const auto outlined = read(R"(<tooltip text="x" border="outline"/>)")->style;
    EXPECT_EQ(outlined->borderSize, 0);
    EXPECT_EQ(outlined->titleBorder->style, NxTextBorderStyle::OUTLINE);
}

TEST_F(NxUITooltipLoad, BoxColoursArrowAndAutoSize) {
    const auto style = read(R"(<tooltip background="0xff102030" border_color="0x80000000"
        auto_size_horizontal="false" arrow="my_arrow"/>)")->style;
    EXPECT_EQ(style->background, NxColor(0xFF102030u));
    EXPECT_EQ(style->borderColor, NxColor(0x80000000u));
    EXPECT_EQ(style->autoSizeHorizontal, false);
    EXPECT_EQ(style->autoSizeVertical, true);
    ASSERT_TRUE(style->arrow);
    // A named arrow is stored as U::gfx of the name, while an empty name is kept as an empty
    // string rather than left unset.
    EXPECT_EQ(std::get<std::string>(*style->arrow), U::gfx("my_arrow"));
    const auto empty = read(R"(<tooltip arrow=""/>)")->style;
    ASSERT_TRUE(empty->arrow);
    EXPECT_EQ(std::get<std::string>(*empty->arrow), "");
}

TEST_F(NxUITooltipLoad, TheDefaultDefinitionSuppliesWhatATooltipLacks) {
    ui->load(XmlNode::parse(R"(<data><default id="tooltip" background="0xff000011" pad_all="3"/>
        <definition id="loud" border="4"/></data>)"));
    // The default definition's background and padding apply to a tooltip that sets neither.
    const auto plain = read(R"(<tooltip text="x"/>)")->style;
    EXPECT_EQ(plain->background, NxColor(0xFF000011u));
    EXPECT_EQ(plain->leftPadding, 3);
    // The element's own background wins over the default, and use_def adds the loud definition's
    // border of 4.
    const auto own = read(R"(<tooltip text="x" background="0xff000022" use_def="loud"/>)")->style;
    EXPECT_EQ(own->background, NxColor(0xFF000022u));
    EXPECT_EQ(own->borderSize, 4);
    // From the definition alone, as the tooltip manager asks.
    const auto fromDefinition = ui->_loadTooltipData({});
    EXPECT_EQ(fromDefinition->style->background, NxColor(0xFF000011u));
    EXPECT_EQ(fromDefinition->title, "");
}

/// A UI state that is no layout state: it only owns a tooltip manager.
class TooltipOwningState : public NxState, public INxUIState {
public:
    // The manager is built with two null arguments; these tests only read its list and call
    // destroy on it.
    TooltipOwningState() { tooltips = std::make_shared<NxUITooltipManager>(nullptr, nullptr); }
    // The event, request and focus hooks do nothing, and getRequest answers every request with an
    // empty monostate value.
    void getEvent(const std::string&, const std::shared_ptr<NxBasic>&, const UIValue&,
                  const std::optional<UIList>&) override {}
    UIValue getRequest(const std::string&, const std::shared_ptr<NxBasic>&, const UIValue&,
                       const std::optional<UIList>&) override {
        return std::monostate{};
    }
    void forceFocus(bool, const std::shared_ptr<INxUIWidget>&) override {}
};

class NxUITooltipRegistration : public test::GameFixture {};

TEST_F(NxUITooltipRegistration, ALayoutElementsFirstTooltipIsRegisteredWithTheLeafState) {
    startGame([] { return std::make_shared<TooltipOwningState>(); });
    frame(17);
    const auto state = std::dynamic_pointer_cast<TooltipOwningState>(game->_state);
    ASSERT_TRUE(state);
    const auto ui = NxUI::create();
    ui->load(XmlNode::parse(R"(<data><region id="r" width="30" height="10"><tooltip text="First"/>
        <tooltip text="Second"/></region><region id="plain"/></data>)"));
    const auto& list = state->tooltips->list;
    // One entry only: the region's second tooltip is not registered, and the region without a
    // tooltip adds none.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->obj, std::dynamic_pointer_cast<NxObject>(ui->getAsset("r")));
    EXPECT_EQ(list[0]->data->title, "First");
    EXPECT_TRUE(std::dynamic_pointer_cast<NxUIButton>(list[0]->btn)) << "a blank text button laid over it";
    ui->destroy();
    state->tooltips->destroy();
}

/// Maps every face to its local counterpart.
class LocalFontTongue : public ITongue {
public:
    // Text lookups return the flag unchanged and sizes stay as asked, so only font names differ
    // from the plain case.
    std::string get(const std::string& flag, const std::string&, bool) override { return flag; }
    std::string getFont(const std::string& fontName) override { return fontName + "_local"; }
    int32_t getFontSize(const std::string&, int32_t size) override { return size; }
};

TEST_F(NxUITooltipRegistration, TooltipFontsGoThroughTheTonguesMappingAsTextElementsDo) {
    startGame([] { return std::make_shared<TooltipOwningState>(); });
    frame(17);
    const auto state = std::dynamic_pointer_cast<TooltipOwningState>(game->_state);
    ASSERT_TRUE(state);
    // Set before load, so the layout below is read through this mapping.
    state->_tongue = std::make_shared<LocalFontTongue>();
    const auto ui = NxUI::create();
    ui->load(XmlNode::parse(R"(<data><region id="r"><tooltip text="Title" font="vera" style="bold">
        <body text="Body" font="mono"/></tooltip></region>
        <text id="t" text="Label" font="vera" style="bold"/></data>)"));
    const auto& list = state->tooltips->list;
    ASSERT_EQ(list.size(), 1u);
    const auto& style = *list[0]->data->style;
    // vera with bold maps to vera_local and bold adds a b before the extension, giving
    // vera_localb.ttf; mono has no style and gives mono_local.ttf.
    EXPECT_EQ(style.titleFormat->file, "assets/fonts/vera_localb.ttf");
    EXPECT_EQ(style.bodyFormat->file, "assets/fonts/mono_local.ttf");
    EXPECT_EQ(style.titleFormat->file, std::dynamic_pointer_cast<NxText>(ui->getAsset("t"))->_font)
        << "a text element of the same face and style";
    ui->destroy();
    state->tooltips->destroy();
}

TEST_F(NxUITooltipRegistration, ACheckBoxIsHoveredThroughItsButton) {
    startGame([] { return std::make_shared<TooltipOwningState>(); });
    frame(17);
    const auto state = std::dynamic_pointer_cast<TooltipOwningState>(game->_state);
    ASSERT_TRUE(state);
    const auto ui = NxUI::create();
    const auto check = NxUICheckBox::create(0, 0, std::nullopt, std::nullopt, "Check");
    // _loadTooltip is called directly with the checkbox and an element holding its tooltip,
    // outside any layout load.
    ui->_loadTooltip(check, XmlNode::parse(R"(<checkbox><tooltip text="Tip"/></checkbox>)"));
    const auto& list = state->tooltips->list;
    ASSERT_EQ(list.size(), 1u);
    // Both sides are cast to NxBasic so the registered button and the checkbox's own button
    // compare as one object across their types.
    EXPECT_EQ(std::dynamic_pointer_cast<NxBasic>(list[0]->btn), std::dynamic_pointer_cast<NxBasic>(check->button));
    EXPECT_FALSE(list[0]->obj) << "watched directly, no button laid over it";
    check->destroy();
    ui->destroy();
    state->tooltips->destroy();
}

}  // namespace
}  // namespace nova
