/*
 * Checks two static helpers of NxAssets: resolveSoundId, which adds
 * NxAssets::defaultSoundExtension to a sound id unless it already ends in an extension it knows,
 * and drawLogo, whose drawing commands on an aster::Graphics are read back as a sequence of fills
 * and checked for colour, nesting, bounds and hit areas.
 */
#include "engine/core/NxAssets.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "platform/display/Graphics.hpp"

namespace nova {
namespace {

// Among these cases only lowercase ".wav", ".mp3" and ".ogg" count as known: "LOUD.OGG" and
// "a.flac" both gain the default, giving "LOUD.OGG.ogg" and "a.flac.ogg".
TEST(NxAssets, SoundIdsGainTheDefaultExtensionUnlessTheyHaveAKnownOne) {
    struct Case {
        const char* extension;
        const char* id;
        const char* expected;
    };
    const Case cases[] = {
        {"ogg", "nova/sounds/beep", "nova/sounds/beep.ogg"},
        {"ogg", "hit.wav", "hit.wav"},
        {"ogg", "theme.mp3", "theme.mp3"},
        {"ogg", "loop.ogg", "loop.ogg"},
        {"ogg", "LOUD.OGG", "LOUD.OGG.ogg"},
        {"ogg", "a.flac", "a.flac.ogg"},
        {"mp3", "nova/sounds/nova", "nova/sounds/nova.mp3"},
    };
    // The default is a shared static, so it is restored after the loop to leave later tests on the
    // original value.
    const std::string saved = NxAssets::defaultSoundExtension;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        NxAssets::defaultSoundExtension = c.extension;
        EXPECT_EQ(NxAssets::resolveSoundId(c.id), c.expected);
    }
    NxAssets::defaultSoundExtension = saved;
}

TEST(NxAssets, TheLogoIsFiveClosedFillsInTheSquare) {
    aster::Graphics graphics;
    NxAssets::drawLogo(graphics);
    std::vector<uint32_t> colors;
    int open = 0;
    // open rises at each BeginFill and falls at each EndFill, so it must be zero before every new
    // fill and again at the end.
    for (const auto& command : graphics.commands()) {
        if (const auto* fill = std::get_if<aster::gfx::BeginFill>(&command)) {
            EXPECT_EQ(open, 0) << "a fill started inside another";
            colors.push_back(fill->color);
            EXPECT_EQ(fill->alpha, 1);
            ++open;
        } else if (std::holds_alternative<aster::gfx::EndFill>(command)) {
            --open;
        }
    }
    EXPECT_EQ(open, 0);
    EXPECT_EQ(colors, (std::vector<uint32_t>{0x00B922, 0xFFC132, 0xF5274E, 0x3641FF, 0x04CDFB}));
    ASSERT_TRUE(graphics.bounds());
    EXPECT_EQ(*graphics.bounds(), aster::Rectangle(0, 0, 100, 100));
    // The middle of each side is left open down to the centre piece.
    EXPECT_FALSE(graphics.hitTest(50, 5));
    EXPECT_TRUE(graphics.hitTest(50, 50));
    EXPECT_TRUE(graphics.hitTest(5, 5));
}

}  // namespace
}  // namespace nova
