/*
 * Tests NxUIButton through a widget fixture: the default skin and label, the flags for a missing
 * label, the default skin and a blank skin, the per-state label styles chosen by the state
 * handlers and the toggle, copyStyle, ButtonLabelStyle on its own, and a real pointer click.
 * textButton builds a button at (0, 0) with the given text, no callback and the two flags. rgb
 * reads a label's colour without its alpha. colourStyle builds a style that carries only a colour.
 */
#include "uikit/widgets/NxUIButton.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "WidgetFixture.hpp"
#include "engine/core/NxAssets.hpp"
#include "engine/graphics/NxText.hpp"
#include "platform/text/TextField.hpp"
#include "platform/text/TextFormat.hpp"
#include "uikit/core/BorderDef.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/widgets/ButtonLabelStyle.hpp"

namespace nova {
namespace {

class NxUIButtonTest : public test::WidgetFixture {
protected:
    std::shared_ptr<NxUIButton> textButton(std::optional<std::string> text = std::string("OK"), bool loadDefault = true,
                                           bool blank = false) {
        return own(NxUIButton::create(0, 0, std::move(text), nullptr, loadDefault, blank));
    }
    static uint32_t rgb(const std::shared_ptr<NxUIText>& text) {
        return text->_defaultFormat->color.value_or(0xDEADBEEF) & 0xFFFFFF;
    }
    static std::shared_ptr<ButtonLabelStyle> colourStyle(NxColor colour) {
        return std::make_shared<ButtonLabelStyle>(nullptr, std::nullopt, colour);
    }
};

// The default skin is 80x20 with three frames, and its cache key begins with the skin's path. The
// label is size 8, dark grey and centred, and spans the skin.
TEST_F(NxUIButtonTest, AButtonWithOnlyALabelIsTheDefaultSkinWithACentredLabel) {
    const auto b = textButton();
    EXPECT_EQ(b->get_width(), 80);
    EXPECT_EQ(b->get_height(), 20);
    EXPECT_EQ(b->numFrames, 3);
    ASSERT_TRUE(b->graphic->key);
    EXPECT_EQ(b->graphic->key->rfind("[nova/nova-ui/img/button.png]", 0), 0u);
    const auto label = b->getLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, "OK");
    EXPECT_EQ(label->get_fieldWidth(), 80);
    EXPECT_EQ(label->get_size(), 8);
    EXPECT_EQ(rgb(label), 0x333333u);
    EXPECT_EQ(label->_defaultFormat->align, NxTextAlign::toAster(NxTextAlign::CENTER));

    // After a wider skin the label spans it again.
    b->resize(120, 30);
    // The field width follows the new skin width, but the font size stays at 8.
    EXPECT_EQ(label->get_fieldWidth(), 120);
    EXPECT_EQ(label->get_size(), 8);
}

// With no text and no default skin the button is 0x0 and has no label, so setLabelFormat returns
// null. The blank flag gives an 80x20, three-frame skin with transparent pixels, whether or not
// the default is also asked for.
TEST_F(NxUIButtonTest, ConstructionVariants) {
    const auto none = textButton(std::nullopt, false, false);
    EXPECT_EQ(none->get_width(), 0);
    EXPECT_EQ(none->get_height(), 0);
    EXPECT_EQ(none->getLabel(), nullptr);
    EXPECT_EQ(none->setLabelFormat(), nullptr);

    const auto blank = textButton(std::string("x"), true, true);
    EXPECT_EQ(blank->get_width(), 80);
    EXPECT_EQ(blank->get_height(), 20);
    EXPECT_EQ(blank->numFrames, 3);
    EXPECT_EQ(blank->graphic->bitmap->getPixel32(40, 50), 0u);

    // Blank without the default: only the blank skin is drawn.
    const auto blankOnly = textButton(std::nullopt, false, true);
    EXPECT_EQ(blankOnly->get_width(), 80);
    EXPECT_EQ(blankOnly->graphic->bitmap->getPixel32(10, 10), 0u);
}

// The colours 1 to 6 identify the six styles, so a wrong style choice shows up as a wrong number.
// With has_toggle set, each click flips toggled before the style is picked: the first click gives
// up_toggle (4), and the second returns to up (1).
TEST_F(NxUIButtonTest, HandlersApplyTheStyleOfTheirStateAndToggle) {
    struct Case {
        const char* handler;
        bool toggled;
        uint32_t colour;
    };
    // up 1, over 2, down 3, up_toggle 4, over_toggle 5, down_toggle 6; "click" flips the toggle first.
    const Case cases[] = {
        {"over_button", false, 2}, {"down_button", false, 3}, {"out_button", false, 1}, {"click_button", true, 4},
        {"over_button", true, 5},  {"down_button", true, 6},  {"out_button", true, 4},  {"click_button", false, 1},
    };
    const auto b = textButton();
    b->has_toggle = true;
    b->up_style = colourStyle(1);
    b->over_style = colourStyle(2);
    b->down_style = colourStyle(3);
    b->up_toggle_style = colourStyle(4);
    b->over_toggle_style = colourStyle(5);
    b->down_toggle_style = colourStyle(6);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.handler) + (c.toggled ? " toggled" : ""));
        // forceStateHandler runs a handler by name without any pointer input.
        b->forceStateHandler(c.handler);
        EXPECT_EQ(b->toggled, c.toggled);
        EXPECT_EQ(rgb(b->getLabel()), c.colour);
    }
}

TEST_F(NxUIButtonTest, AMissingStyleLeavesTheLabelAsTheTypedHandlerLeftIt) {
    const auto b = textButton();
    const auto label = b->getLabel();
    b->over_style = std::make_shared<ButtonLabelStyle>(nullptr, std::nullopt, 0xFF00FF00,
                                                       std::make_shared<BorderDef>(NxTextBorderStyle::OUTLINE, 0xFF0000FF, 2));
    b->forceStateHandler("over_button");
    EXPECT_EQ(rgb(label), 0x00FF00u);
    EXPECT_EQ(label->borderStyle, NxTextBorderStyle::OUTLINE);
    EXPECT_EQ(label->borderSize, 2);
    // There is no up_style, so out_button keeps the green colour and outline that over_style
    // applied.
    b->forceStateHandler("out_button");
    EXPECT_EQ(rgb(label), 0x00FF00u);

    // Toggled with only the untoggled pressed style: the per-state colour stays.
    b->has_toggle = true;
    b->set_toggled(true);
    // down_style is the untoggled pressed style, so its 0x111111 must not reach the label while
    // the button is toggled.
    b->down_style = colourStyle(0xFF111111);
    b->down_toggle_color = 0xFF222222;
    b->forceStateHandler("down_button");
    EXPECT_EQ(rgb(label), 0x222222u);

    // A style without a colour writes black.
    b->down_toggle_style = std::make_shared<ButtonLabelStyle>();
    b->forceStateHandler("down_button");
    EXPECT_EQ(rgb(label), 0u);
}

// copyStyle shares the style objects themselves and copies the label's size, colour, alignment and
// border, but not its text.
TEST_F(NxUIButtonTest, CopyStyleSharesStylesAndCopiesTheLabelFormat) {
    const auto from = textButton(std::string("from"));
    from->over_style = colourStyle(7);
    from->setLabelFormat(std::nullopt, 12, 0xFF00AA00, NxTextAlign::RIGHT, NxTextBorderStyle::SHADOW, 0xFF0000FF);
    const auto to = textButton(std::string("to"));
    to->copyStyle(from);
    EXPECT_EQ(to->over_style, from->over_style);
    const auto label = to->getLabel();
    EXPECT_EQ(label->get_size(), 12);
    EXPECT_EQ(rgb(label), 0x00AA00u);
    EXPECT_EQ(label->_defaultFormat->align, NxTextAlign::toAster(NxTextAlign::RIGHT));
    EXPECT_EQ(label->borderStyle, NxTextBorderStyle::SHADOW);
    EXPECT_EQ(label->text, "to");

    // Either side without a label: only the typed part is copied.
    const auto bare = textButton(std::nullopt);
    bare->copyStyle(from);
    EXPECT_EQ(bare->over_style, from->over_style);
    // Copying from a button without a label leaves the target's label format untouched, still size
    // 12.
    to->copyStyle(bare);
    EXPECT_EQ(label->get_size(), 12);
}

// apply changes only the fields the style holds. The alignment-only style keeps colour 0x123456
// and no border; the colour-and-outline style changes both.
TEST_F(NxUIButtonTest, ALabelStyleChangesOnlyWhatItHolds) {
    const auto text = own(NxText::create(0, 0, 50, std::string("a"), 8));
    text->setFormat(std::nullopt, 8, 0xFF123456);
    ButtonLabelStyle(nullptr, std::string("right")).apply(text);
    EXPECT_EQ(text->_defaultFormat->align, NxTextAlign::toAster(NxTextAlign::RIGHT));
    EXPECT_EQ(text->_defaultFormat->color.value_or(0) & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(text->borderStyle, NxTextBorderStyle::NONE);
    ButtonLabelStyle(nullptr, std::nullopt, 0xFF654321, std::make_shared<BorderDef>(NxTextBorderStyle::OUTLINE)).apply(text);
    EXPECT_EQ(text->_defaultFormat->color.value_or(0) & 0xFFFFFF, 0x654321u);
    EXPECT_EQ(text->borderStyle, NxTextBorderStyle::OUTLINE);
}

// The fixture's pointer script produces over, down and click events in that order, and the
// callback runs exactly once. The second destroy is part of the test and must return normally.
TEST_F(NxUIButtonTest, AClickedTextButtonReportsThroughTheRelay) {
    int clicks = 0;
    const auto b = own(NxUIButton::create(100, 100, std::string("OK"), [&] { ++clicks; }));
    NxG::get_state()->add(b);
    run("msdsus");
    EXPECT_EQ(heardNames(), (std::vector<std::string>{"over_button", "down_button", "click_button"}));
    EXPECT_EQ(clicks, 1);
    b->destroy();
    b->destroy();
}

}  // namespace
}  // namespace nova
