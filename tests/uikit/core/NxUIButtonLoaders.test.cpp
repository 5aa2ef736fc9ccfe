/*
 * Checks how NxUI turns a button XML element into a button widget. It covers size defaults, skin
 * slots filled from graphic children, tiling and frame lists, strip skins measured from their
 * image, the tab skin, label offsets, per-state text colours, text size rounding with definitions,
 * and checkbox formatting. The fixture parses each element with XmlNode::parse, hands it to the
 * layout's _loadButton and downcasts the result to a typed button. It also keeps each button it
 * made in its owned list.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/NxTypedSpriteGroup.hpp"
#include "engine/foundation/NxError.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/text/TextFormatAlign.hpp"
#include "tests/uikit/widgets/WidgetFixture.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/core/U.hpp"
#include "uikit/widgets/NxUIButton.hpp"
#include "uikit/widgets/NxUICheckBox.hpp"
#include "uikit/widgets/NxUISpriteButton.hpp"

namespace nova {
namespace {

using aster::XmlNode;
using Keys = std::vector<std::string>;

// Each test gets a fresh layout. make() builds buttons from it; text() and g() are thin helpers
// over make() and U::gfx.
class NxUIButtonLoad : public test::WidgetFixture {
protected:
    NxUIButtonLoad() { ui = own(NxUI::create()); }

    // toggle asks for the six toggle skin slots, code is passed through as the button's code, and
    // attach set to false loads the button as a drop-down does. The result is null when the loaded
    // widget is no NxUITypedButton.
    std::shared_ptr<NxUITypedButton> make(const std::string& element, bool toggle = false,
                                          const std::string& code = "", bool attach = true) {
        auto made = std::dynamic_pointer_cast<NxUITypedButton>(
            ui->_loadButton(XmlNode::parse(element), attach, toggle, code));
        // Only buttons that survived the cast are recorded.
        if (made) owned.push_back(made);
        return made;
    }
    // Null when the made button is not an NxUIButton.
    std::shared_ptr<NxUIButton> text(const std::string& element) {
        return std::dynamic_pointer_cast<NxUIButton>(make(element));
    }
    // Expected slot keys are built with the same U::gfx call the loader uses, so they match
    // whatever key form it produces.
    static std::string g(const std::string& id) { return U::gfx(id); }

    std::shared_ptr<NxUI> ui;
};

TEST_F(NxUIButtonLoad, APlainButtonIsADefaultSkinnedTextButtonWithItsLabelCentred) {
    const auto b = text("<button/>");
    ASSERT_TRUE(b);
    // 80 by 20 is the default size when the element gives none.
    EXPECT_EQ(b->get_width(), 80);
    EXPECT_EQ(b->get_height(), 20);
    EXPECT_FALSE(b->_slice9_assets) << "the widget's default skin";
    EXPECT_FALSE(b->params);
    EXPECT_FALSE(b->_autoCleanup) << "the layout releases the images";
    ASSERT_TRUE(b->getLabel());
    EXPECT_EQ(b->getLabel()->text, "");
    // A width that is not positive falls back to the default of 80, while 120 is kept.
    for (const auto& [element, w] : std::vector<std::pair<std::string, double>>{
             {R"(<button width="120"/>)", 120}, {R"(<button width="-5"/>)", 80}}) {
        EXPECT_EQ(make(element)->get_width(), w) << element;
    }
    // The sample popup's buttons: a looked-up label and one int param.
    const auto yes = text(R"(<button label="$POPUP_YES" code="u"><param type="int" value="0"/></button>)");
    EXPECT_EQ(yes->getLabel()->text, "$POPUP_YES");
    ASSERT_TRUE(yes->params);
    ASSERT_EQ(yes->params->size(), 1u);
    EXPECT_EQ(std::get<int32_t>((*yes->params)[0]), 0);
    // A drop-down's button reads its params, bad ones included, but keeps none.
    EXPECT_FALSE(make(R"(<button><param type="int" value="4"/></button>)", false, "", false)->params);
    EXPECT_FALSE(make(R"(<button><param type="color" value="0xfff"/></button>)", false, "", false)->params);
    // A skin wider than the platform's bitmaps fails the element like any other bad value.
    EXPECT_THROW(make(R"(<button width="99999"/>)"), NxError);
    // A label colour that is none: the default, white.
    EXPECT_EQ(make(R"(<button><text color="nope"/></button>)")->up_color, NxColor(0xFFFFFFFFu));
}

// A plain button has three slots (up, over, down) and a toggle button has six, the toggle up, over
// and down following. In the first case, up=u fills over and down with u, then over=o replaces
// over, giving {u,o,u}. In the third case, up=u fills all six, over=o replaces over, and the
// toggled up=t replaces the toggle up, giving {u,o,u,t,u,u}. In the fifth case no up is ever set,
// so only the highlight slot holds a key.
TEST_F(NxUIButtonLoad, SkinSlotsFillInAfterEveryGraphicChild) {
    struct Case {
        const char* children;
        bool toggle;
        Keys keys;
    };
    const Case cases[] = {
        {R"(<graphic name="up" image="u"/><graphic name="over" image="o"/>)", false, {g("u"), g("o"), g("u")}},
        {R"(<graphic name="over" image="o"/><graphic name="up" image="u"/>)", false, {g("u"), g("o"), g("o")}},
        {R"(<graphic name="up" image="u"/><graphic name="over" image="o"/><graphic name="up" toggle="true" image="t"/>)",
         true, {g("u"), g("o"), g("u"), g("t"), g("u"), g("u")}},
        // a toggled image in a plain button is a plain one
        {R"(<graphic name="normal" image="u"/><graphic name="pushed" toggle="true" image="d"/>)", false,
         {g("u"), g("u"), g("d")}},
        {R"(<graphic name="Hover" image="o"/><graphic name="highlight" image="h"/><graphic name="x" image="z"/>)",
         false, {"", g("h"), ""}},
        {R"(<graphic image="u"/><graphic name="pressed" image="d"/><graphic name="active" image="o"/>)", false,
         {g("u"), g("o"), g("d")}},
    };
    // One grid entry is expected per slot, whether or not the slot got a grid.
    for (const auto& c : cases) {
        const auto b = make(std::string("<button>") + c.children + "</button>", c.toggle);
        ASSERT_TRUE(b->_slice9_assets) << c.children;
        EXPECT_EQ(*b->_slice9_assets, c.keys) << c.children;
        ASSERT_TRUE(b->_slice9_arrays);
        EXPECT_EQ(b->_slice9_arrays->size(), c.keys.size());
    }
    // Grids stay where they were read; filled slots get none.
    const auto sliced = make(R"(<button><graphic name="up" image="u" slice9="1,2,3,4"/></button>)");
    ASSERT_TRUE(sliced->_slice9_arrays);
    EXPECT_EQ((*sliced->_slice9_arrays)[0], (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_TRUE((*sliced->_slice9_arrays)[1].empty());
    EXPECT_TRUE((*sliced->_slice9_arrays)[2].empty());
}

TEST_F(NxUIButtonLoad, TheLastGraphicDecidesTheTilingAndTheFirstTheFramesAndBlankness) {
    // The first graphic asks for "h", but the last one names no tiling, so the result is 0x00.
    EXPECT_EQ(make(R"(<button><graphic image="u" tile="h"/><graphic name="over" image="o"/></button>)")->tile, 0x00);
    EXPECT_EQ(make(R"(<button><graphic image="u"/><graphic name="over" image="o" tile="BOTH"/></button>)")->tile, 0x11);
    EXPECT_EQ(make(R"(<button><graphic image="u" tile="vertical"/></button>)")->tile, 0x01);
    // The frames come from the first graphic and are kept in order, duplicates included.
    EXPECT_EQ(make(R"(<button><graphic image="u" frames="0,1,1"/></button>)")->_frame_indeces,
              (std::vector<int32_t>{0, 1, 1}));
    // An item that is no integer counts as 0; one with a fraction or a suffix counts its leading digits.
    EXPECT_EQ(make(R"(<button><graphic image="u" frames="0,x,2"/></button>)")->_frame_indeces,
              (std::vector<int32_t>{0, 0, 2}));
    // "2.7" gives 2, "1f" gives 1, and "0x1" is expected to count as 1.
    EXPECT_EQ(make(R"(<button><graphic image="u" frames="2.7,1f,0x1"/></button>)")->_frame_indeces,
              (std::vector<int32_t>{2, 1, 1}));
    // A blank graphic empties all three slots even though toggle was requested. The width and
    // height attributes still size the button.
    const auto blank = make(R"(<button_toggle width="30" height="12"><graphic blank="true" image="u"/></button_toggle>)",
                            true);
    EXPECT_EQ(blank->_slice9_assets, (Keys{"", "", ""}));
    EXPECT_FALSE(blank->has_toggle) << "a blank skin is never a toggle skin";
    EXPECT_EQ(blank->get_width(), 30);
}

// The image is 18 by 60. A slot named "all" becomes the single skin key, and with no src_h the
// height is divided by three, 60/3 = 20, while the width stays 18.
TEST_F(NxUIButtonLoad, AStripSkinIsMeasuredFromItsImageAndAMissingOneIsNotDividedBy) {
    aster::BitmapData strip(18, 60, true, 0xFF808080u);
    addImage(g("strip"), strip);
    const auto three = make(R"(<button><graphic name="all" image="strip"/></button>)");
    EXPECT_EQ(three->_slice9_assets, (Keys{g("strip")}));
    EXPECT_EQ(three->_src_w, 18);
    EXPECT_EQ(three->_src_h, 20);
    // An explicit src_h of 30 replaces the measured 20.
    EXPECT_EQ(make(R"(<button><graphic name="all" image="strip" src_h="30"/></button>)")->_src_h, 30);
    // Taller frames than the image, or no image: nothing is measured; whatever the skin loader
    // makes of it, it is its own documented error or a button.
    for (const char* element : {R"(<button><graphic name="all" image="strip" src_w="18" src_h="100"/></button>)",
                                R"(<button><graphic name="all" image="nothing" src_w="8" src_h="30"/></button>)",
                                R"(<button><graphic name="all" image="nothing"/></button>)"}) {
        // Either outcome passes: a button is made, or the thrown NxError must carry the skin
        // loader's "Ambiguous situation!" text.
        try {
            const auto b = make(element);
            ASSERT_TRUE(b) << element;
        } catch (const NxError& e) {
            EXPECT_NE(std::string(e.what()).find("Ambiguous situation!"), std::string::npos) << e.what();
        }
    }
}

TEST_F(NxUIButtonLoad, ATabGetsTheTabSkinAndWhiteLabels) {
    // The code "tab_menu" selects the tab skin. The three plain slots get the back image, the
    // three toggle slots get the front image, and every slot gets a 6,6,11,11 grid.
    const auto tab = make("<button_toggle/>", true, "tab_menu");
    const auto back = std::string("nova/nova-ui/img/tab_back.png");
    const auto front = std::string("nova/nova-ui/img/tab.png");
    EXPECT_EQ(tab->_slice9_assets, (Keys{back, back, back, front, front, front}));
    ASSERT_TRUE(tab->_slice9_arrays);
    for (const auto& grid : *tab->_slice9_arrays) EXPECT_EQ(grid, (std::vector<int32_t>{6, 6, 11, 11}));
    // All six state colours are expected to be 0xFFFFFF.
    for (const auto& c : {tab->up_color, tab->over_color, tab->down_color, tab->up_toggle_color,
                          tab->over_toggle_color, tab->down_toggle_color}) {
        EXPECT_EQ(c, NxColor(0xFFFFFF));
    }
}

TEST_F(NxUIButtonLoad, LabelOffsetsPreferTextOverLabelEvenWhenEmpty) {
    // The default label x offset, against which each case's shift is measured.
    const double base = text("<button/>")->label->offset->x;
    struct Case {
        const char* attributes;
        double dx, dy;
    };
    // text_x wins over label_x, and label_x is used only when text_x is absent. An empty text_x
    // still wins and shifts by 0. A shift of 4 leaves offset x at base minus 4.
    const Case cases[] = {
        {R"(text_x="4" label_x="9")", 4, 0},
        {R"(label_x="9" label_y="3")", 9, 3},
        {R"(text_x="" label_x="9")", 0, 0},
        {R"(text_y="-2" label_y="7")", 0, -2},
    };
    for (const auto& c : cases) {
        // A fresh default button per case gives the y reference.
        const auto plain = text("<button/>");
        const auto b = text(std::string("<button ") + c.attributes + "/>");
        EXPECT_EQ(base - b->label->offset->x, c.dx) << c.attributes;
        EXPECT_EQ(plain->label->offset->y - b->label->offset->y, c.dy) << c.attributes;
    }
}

// A sprite child together with a label yields an NxUISpriteButton whose label is a sprite group.
// The sprite sits at index 0 and the text at index 1, with field width 80, size 8 and colour
// 0x333333. text_x of 5 moves only the text, to x = -5, and the picture stays at 0.
TEST_F(NxUIButtonLoad, ASpriteWithALabelMakesASpriteButtonWhoseTextAloneIsShifted) {
    const auto b = std::dynamic_pointer_cast<NxUISpriteButton>(
        make(R"(<button label="OK" text_x="5"><sprite color="0xff0000ff" width="10" height="10"/></button>)"));
    ASSERT_TRUE(b);
    const auto group = std::dynamic_pointer_cast<NxSpriteGroup>(b->label);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->group->members->size(), 2u);
    const auto picture = (*group->group->members)[0];
    const auto label = std::dynamic_pointer_cast<NxUIText>((*group->group->members)[1]);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, "OK");
    EXPECT_EQ(label->get_fieldWidth(), 80);
    EXPECT_EQ(label->get_size(), 8);
    EXPECT_EQ(label->color & 0xFFFFFFu, 0x333333u);
    EXPECT_EQ(label->offset->x, -5);
    EXPECT_EQ(picture->offset->x, 0);

    // A toggle button takes its second sprite as the toggle label; both are shifted.
    const auto toggle = std::dynamic_pointer_cast<NxUISpriteButton>(
        make(R"(<button_toggle text_y="2"><sprite color="0xff0000ff" width="10" height="10"/>
            <sprite toggle="true" color="0xff00ff00" width="10" height="10"/></button_toggle>)",
             true));
    ASSERT_TRUE(toggle);
    ASSERT_TRUE(toggle->toggle_label);
    EXPECT_NE(toggle->toggle_label, toggle->label);
    EXPECT_EQ(toggle->label->offset->y, -2);
    EXPECT_EQ(toggle->toggle_label->offset->y, -2);
}

// The text colour, green here, fills every state that has no colour of its own, and the toggle
// states stay unset unless one is named. A toggle-up value of zero falls back to green. Hiding
// down clears down_visible and leaves down white rather than copying over. A named over colour
// also fills down. "highlight" is not read as a colour name. In every case the label itself stays
// green.
TEST_F(NxUIButtonLoad, TextFormattingColoursEveryStateAndFallsBackOnlyFromZero) {
    struct Case {
        const char* colors;
        std::optional<NxColor> up, over, down, upToggle;
        bool downVisible;
    };
    const NxColor green = 0xFF00FF00u;
    const Case cases[] = {
        {"", green, green, green, std::nullopt, true},
        {R"(<color name="up" toggle="true" value="0x00000000"/>)", green, green, green, green, true},
        {R"(<color name="over" value="0xffff0000"/><color name="down" visible="false"/>)", green, 0xFFFF0000u,
         0xFFFFFFFFu, std::nullopt, false},
        {R"(<color name="over" value="0xffff0000"/>)", green, 0xFFFF0000u, 0xFFFF0000u, std::nullopt, true},
        {R"(<color name="highlight" value="0xffff0000"/>)", green, green, green, std::nullopt, true},
    };
    for (const auto& c : cases) {
        const auto b = text(std::string(R"(<button label="x"><text color="0xff00ff00">)") + c.colors +
                            "</text></button>");
        EXPECT_EQ(b->up_color, c.up) << c.colors;
        EXPECT_EQ(b->over_color, c.over) << c.colors;
        EXPECT_EQ(b->down_color, c.down) << c.colors;
        EXPECT_EQ(b->up_toggle_color, c.upToggle) << c.colors;
        EXPECT_EQ(b->down_visible, c.downVisible) << c.colors;
        EXPECT_EQ(b->getLabel()->color & 0xFFFFFFu, 0x00FF00u) << c.colors;
    }
    // Without a text child nothing changes and nothing is returned.
    const auto bare = text("<button/>");
    const auto before = bare->up_color;
    EXPECT_FALSE(ui->formatButtonText(XmlNode::parse("<button/>"), bare));
    EXPECT_EQ(bare->up_color, before);
}

TEST_F(NxUIButtonLoad, TextSizeRoundsDownUnlessToldAndDefinitionsFillIn) {
    // The definition must be loaded into the layout before any button can name it through use_def.
    ui->load(XmlNode::parse(R"(<data><definition id="big" size="16" color="0xff0000ff"/></data>)"));
    struct Case {
        const char* text;
        double size;
        NxColor color;
    };
    // 11.7 floors to 11 unless round="ceil" gives 12. use_def brings size 16, and the element's
    // own colour replaces the definition's. An unknown definition is ignored, so size 9 and
    // default white remain.
    const Case cases[] = {
        {R"(<text size="11.7"/>)", 11, 0xFFFFFF},
        {R"(<text size="11.7" round="ceil"/>)", 12, 0xFFFFFF},
        {R"(<text use_def="big" color="0xff00ff00"/>)", 16, 0x00FF00},
        {R"(<text use_def="missing" size="9"/>)", 9, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        const auto b = text(std::string(R"(<button label="x">)") + c.text + "</button>");
        EXPECT_EQ(b->getLabel()->get_size(), c.size) << c.text;
        EXPECT_EQ(b->getLabel()->color & 0xFFFFFFu, c.color) << c.text;
    }
}

TEST_F(NxUIButtonLoad, ACheckBoxIsFormattedThroughItsButtonAlwaysLeftAligned) {
    // The check box is created directly rather than loaded, and only its text is formatted.
    const auto check = own(NxUICheckBox::create(0, 0, std::nullopt, std::nullopt, "Check"));
    // The returned label is the check box's inner button label. Its up_color takes the text
    // colour, and its alignment is forced to LEFT although the element asks for right.
    const auto label = ui->formatButtonText(
        XmlNode::parse(R"(<checkbox><text align="right" color="0xff0000ff"/></checkbox>)"), check);
    ASSERT_TRUE(label);
    EXPECT_EQ(label, check->button->label);
    EXPECT_EQ(check->button->up_color, NxColor(0xFF0000FFu));
    ASSERT_TRUE(label->_defaultFormat && label->_defaultFormat->align);
    EXPECT_EQ(*label->_defaultFormat->align, aster::TextFormatAlign::LEFT);
    // An empty align on a plain button leaves the label centred.
    const auto centred = text(R"(<button label="x"><text align=""/></button>)");
    EXPECT_EQ(*centred->getLabel()->_defaultFormat->align, aster::TextFormatAlign::CENTER);
}

}  // namespace
}  // namespace nova
