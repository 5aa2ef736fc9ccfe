/*
 * Builds a score row as a sprite group at the origin holding two texts. The name is cut by code
 * points and outlined only for supporters. The value is right-aligned by placing its left edge at
 * VALUE_RIGHT minus its measured width.
 */
#include "game/ui/ScoreLine.hpp"

#include "engine/graphics/NxText.hpp"
#include "engine/graphics/NxTextAlign.hpp"
#include "engine/graphics/NxTextBorderStyle.hpp"
#include "game/Main.hpp"
#include "platform/text/Utf8.hpp"

namespace game {

std::shared_ptr<ScoreLine> ScoreLine::create(const std::string& name, int32_t value, bool supporter) {
    std::shared_ptr<ScoreLine> line(new ScoreLine());
    line->initSpriteGroup(0, 0, 0);
    // Cut by characters, never inside one.
    std::string shown = name;
    const auto points = aster::Utf8::decode(name);
    // Names within the limit keep their original bytes; only longer ones are re-encoded from the
    // kept code points.
    if (points.size() > static_cast<std::size_t>(Main::NAME_MAX_LENGTH)) {
        shown = aster::Utf8::encode(std::u32string_view(points).substr(0, Main::NAME_MAX_LENGTH));
    }
    const auto nameText = nova::NxText::create(0, 0, 0, shown);
    nameText->setFormat(std::string(FONT), SIZE, 0xFFFFFFFF, nova::NxTextAlign::LEFT,
                        supporter ? nova::NxTextBorderStyle::OUTLINE : nova::NxTextBorderStyle::NONE, SUPPORTER_COLOR);
    nameText->set_borderSize(2);
    line->add(nameText);

    const auto valueText = nova::NxText::create(0, 0, 0, std::to_string(value));
    valueText->setFormat(std::string(FONT), SIZE, 0xFFFFFFFF);
    // Width is read after `setFormat`, so it reflects the final font and size: a 60 px wide value
    // gets x = 420 and ends at 480.
    valueText->set_x(VALUE_RIGHT - valueText->get_width());
    line->add(valueText);
    return line;
}

}  // namespace game
