/*
 * Checks the score line: a name text followed by a value text, grouped so that moving the line
 * moves both. The name is cut to fifteen characters. The value is right-aligned so that it ends
 * 480 pixels right of the name's left edge. Only a supporter's name gets the orange outline.
 */
#include "game/ui/ScoreLine.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/graphics/NxText.hpp"
#include "engine/graphics/NxTextBorderStyle.hpp"
#include "tests/game/ui/GameButtonsFixture.hpp"

namespace game {
namespace {

using test::GameButtonsTest;

std::shared_ptr<nova::NxText> textAt(const ScoreLine& line, std::size_t index) {
    // Member 0 of the line's group is the name text and member 1 is the value text. The cast
    // yields null if a member is not a text.
    return std::dynamic_pointer_cast<nova::NxText>((*line.group->members)[index]);
}

// Names of 15 characters or fewer, including the empty one, are shown unchanged. Anything longer
// keeps only its first 15 characters.
TEST_F(GameButtonsTest, ScoreLinesCutLongNamesToFifteenCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"abcdefghijklmnopqrst", "abcdefghijklmno"},
        {"abcdefghijklmno", "abcdefghijklmno"},
        {"abcdefghijklmnop", "abcdefghijklmno"},
        {"", ""},
        // Characters, not bytes: a cut never falls inside one.
        {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4",
         "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"},
    };
    for (const auto& [name, shown] : cases) {
        SCOPED_TRACE(name);
        // Each line is destroyed at the end of its iteration, so lines never pile up across cases.
        const auto line = ScoreLine::create(name, 5, false);
        EXPECT_EQ(textAt(*line, 0)->text, shown);
        line->destroy();
    }
}

TEST_F(GameButtonsTest, ScoreLineValuesEndFourHundredEightyPixelsRightOfTheName) {
    // The values cover zero, a negative number and the largest `int32_t`. This checks that the
    // widest text still ends at the same right edge.
    for (int32_t value : {0, -1, 2147483647, 7}) {
        SCOPED_TRACE(value);
        const auto line = ScoreLine::create("name", value, false);
        // The line is moved after creation. This proves both texts follow `set_x`: the name's left
        // edge lands on 1330 and the value's right edge on 1810 = 1330 + 480.
        line->set_x(1330);
        const auto shown = textAt(*line, 1);
        EXPECT_EQ(shown->text, std::to_string(value));
        EXPECT_DOUBLE_EQ(shown->x + shown->get_width(), 1330 + 480);
        EXPECT_EQ(textAt(*line, 0)->x, 1330);
        line->destroy();
    }
}

TEST_F(GameButtonsTest, SupportersNamesAreOutlinedInOrange) {
    for (bool supporter : {true, false}) {
        const auto line = ScoreLine::create("name", 1, supporter);
        const auto name = textAt(*line, 0);
        // The border colour and size are set the same way for every name. Only the style switches
        // between outline and none. The value text is never outlined.
        EXPECT_EQ(name->borderStyle, supporter ? nova::NxTextBorderStyle::OUTLINE : nova::NxTextBorderStyle::NONE);
        EXPECT_EQ(name->borderColor, 0xFFFF4B00u);
        EXPECT_EQ(name->borderSize, 2);
        EXPECT_EQ(textAt(*line, 1)->borderStyle, nova::NxTextBorderStyle::NONE);
        line->destroy();
    }
}

}  // namespace
}  // namespace game
