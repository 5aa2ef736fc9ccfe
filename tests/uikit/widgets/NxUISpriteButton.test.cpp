/*
 * Checks NxUISpriteButton, which centres a sprite or a whole sprite group inside the button's
 * bounds. The centre helper reads getCenterLabelOffset as a pair and calls put() on the offset
 * once read.
 */
#include "uikit/widgets/NxUISpriteButton.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "WidgetFixture.hpp"
#include "engine/core/NxTypedSpriteGroup.hpp"

namespace nova {
namespace {

class NxUISpriteButtonTest : public test::WidgetFixture {
protected:
    static std::shared_ptr<NxSprite> picture(int w, int h) {
        auto sprite = NxSprite::create();
        sprite->makeGraphic(w, h, 0xFF00FF00, true);
        return sprite;
    }
    static std::pair<double, double> centre(const NxUISpriteButton& b) {
        const auto offset = b.getCenterLabelOffset();
        const std::pair<double, double> at{offset->x, offset->y};
        offset->put();
        return at;
    }
};

TEST_F(NxUISpriteButtonTest, ThePictureIsCentredOnlyOnceTheButtonIsSized) {
    const auto icon = picture(10, 10);
    const auto b = own(NxUISpriteButton::create(0, 0, icon));
    EXPECT_EQ(centre(*b), std::make_pair(0.0, 0.0));
    b->resize(80, 20);
    // Centring a 10 × 10 picture in 80 × 20 gives ((80 − 10) / 2, (20 − 10) / 2) = (35, 5).
    EXPECT_EQ(centre(*b), std::make_pair(35.0, 5.0));
    b->update(0);
    // The offset reaches the picture's position only after update runs.
    EXPECT_EQ(icon->x, 35);
    EXPECT_EQ(icon->y, 5);
    b->resize(100, 40);
    // Resizing recentres the picture: ((100 − 10) / 2, (40 − 10) / 2) = (45, 15).
    EXPECT_EQ(centre(*b), std::make_pair(45.0, 15.0));
}

TEST_F(NxUISpriteButtonTest, ASpriteGroupIsLaidOutAsOneCentredPicture) {
    const auto group = NxSpriteGroup::create();
    const auto square = picture(10, 10);
    const auto bar = picture(20, 6);
    group->add(square);
    group->add(bar);
    const auto b = own(NxUISpriteButton::create(0, 0, group));
    b->resize(80, 20);
    // The group's bounds are 20 × 10. The square is centred across them at x = 5, the bar down
    // them at y = 2, and the whole group sits at ((80 − 20) / 2, (20 − 10) / 2) = (30, 5).
    EXPECT_EQ(square->x, 5);
    EXPECT_EQ(square->y, 0);
    EXPECT_EQ(bar->x, 0);
    EXPECT_EQ(bar->y, 2);
    EXPECT_EQ(centre(*b), std::make_pair(30.0, 5.0));
}

TEST_F(NxUISpriteButtonTest, ThePictureKeepsItsColoursInEveryState) {
    const auto icon = picture(10, 10);
    const auto b = own(NxUISpriteButton::create(0, 0, icon));
    for (const char* handler : {"over_button", "down_button", "click_button", "out_button"}) {
        b->forceStateHandler(handler);
        // The low 24 bits stay white in each state, so no state tints the picture.
        EXPECT_EQ(icon->color & 0xFFFFFF, 0xFFFFFFu) << handler;
    }
    // Without a picture it is a typed button without a label.
    const auto bare = own(NxUISpriteButton::create());
    bare->resize(50, 10);
    bare->forceStateHandler("click_button");
    // A button without a picture keeps the size it was given through a click.
    EXPECT_EQ(bare->get_width(), 50);
}

}  // namespace
}  // namespace nova
