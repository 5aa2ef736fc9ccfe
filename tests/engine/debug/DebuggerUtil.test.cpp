/*
 * Checks the debugger's text-field helpers: createTextField's defaults, how a colour's alpha byte
 * is split off into the field's alpha, and that initTextField and fixSize act on the object they
 * are given and return that same object.
 */
#include "engine/debug/DebuggerUtil.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/NxAssets.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/text/Font.hpp"
#include "platform/text/TextField.hpp"

using namespace nova;

namespace {

// With no arguments the field sits at (0, 0), fully opaque, one line, auto-sized from the left, in
// size-12 white; setting a longer text must widen it.
TEST(DebuggerUtil, ADefaultFieldIsOneOpaqueWhiteUnselectableLineInTheDebuggerFontThatFitsItsText) {
    const auto field = DebuggerUtil::createTextField();
    EXPECT_EQ(field->x, 0);
    EXPECT_EQ(field->y, 0);
    EXPECT_EQ(field->alpha, 1.0);
    EXPECT_FALSE(field->multiline);
    EXPECT_FALSE(field->get_wordWrap());
    EXPECT_FALSE(field->selectable);
    EXPECT_TRUE(field->embedFonts);
    EXPECT_EQ(field->get_autoSize(), aster::TextFieldAutoSize::LEFT);
    const auto format = field->get_defaultTextFormat();
    EXPECT_EQ(format.font, "Debug Sans");
    EXPECT_EQ(format.size, 12);
    EXPECT_EQ(format.color, 0xFFFFFFu);
    // The font is the embedded one, registered under its name, not a fallback.
    const auto font = aster::Font::find(NxAssets::FONT_DEBUGGER);
    ASSERT_TRUE(font);

    field->set_text("Pointer");
    const double narrow = field->get_width();
    field->set_text("Pointer (Shift)");
    EXPECT_GT(field->get_width(), narrow) << "the field grows to fit its text";
}

TEST(DebuggerUtil, TheColoursAlphaByteBecomesTheFieldsAlpha) {
    struct Case {
        uint32_t color;
        uint32_t rgb;
        double alpha;
    };
    // The top byte of the ARGB colour becomes the field's alpha over 255, e.g. 0xBB is 187 and
    // gives 187 / 255, while the low 24 bits become the format colour; an alpha byte of 0 gives
    // alpha 0.
    const Case cases[] = {{0xBB000000, 0x000000, 187 / 255.0}, {0x00FF8000, 0xFF8000, 0}, {0x80FFFFFF, 0xFFFFFF, 128 / 255.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color);
        const auto field = DebuggerUtil::createTextField(3, -4, c.color, 9);
        EXPECT_EQ(field->get_defaultTextFormat().color, c.rgb);
        EXPECT_DOUBLE_EQ(field->alpha, c.alpha);
        EXPECT_EQ(field->get_defaultTextFormat().size, 9);
        EXPECT_EQ(field->x, 3);
        EXPECT_EQ(field->y, -4);
    }
}

TEST(DebuggerUtil, SetsUpAGivenFieldInPlace) {
    auto field = std::make_shared<aster::TextField>();
    field->set_wordWrap(true);
    field->selectable = true;
    // initTextField switches off word wrap and selectability on the given field and returns that
    // same pointer; fixSize likewise hands back the bitmap it was given.
    EXPECT_EQ(DebuggerUtil::initTextField(field, 1, 2), field);
    EXPECT_FALSE(field->get_wordWrap());
    EXPECT_FALSE(field->selectable);
    const auto bitmap = std::make_shared<aster::BitmapData>(3, 3);
    EXPECT_EQ(DebuggerUtil::fixSize(bitmap), bitmap);
}

}  // namespace
