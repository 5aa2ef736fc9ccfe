/*
 * Checks the text button's caption. It is a centred, size 8, dark grey text made at the face's
 * width, placed at the button's corner with a vertical offset and alpha chosen by status. It is
 * refitted to every new face and destroyed with the button. The fixture runs a real game with
 * input, so hover, press and release go through the input backend and a step. A subclass shows
 * that a face loaded during construction arrives before any caption exists.
 */
#include "engine/ui/NxButton.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/NxAssets.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxState.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/text/TextField.hpp"
#include "tests/engine/input/InputFixture.hpp"

using namespace nova;

namespace {

/// A running game with a captioned button at (10, 20) in its state; clicks are counted.
class NxButtonTest : public nova::test::InputFixture {
protected:
    void SetUp() override {
        start();
        // The click callback only counts, so tests can check how many clicks the input produced.
        button = NxButton::create(10, 20, std::string("OK"), [this] { ++clicks; });
        NxG::get_state()->add(button);
    }

    /// 'o' moves the mouse onto the button, 'a' away; 'd' presses and 'u' releases the left
    /// button; 's' runs one step.
    void run(const std::string& script) {
        for (char c : script) {
            switch (c) {
                // (20, 25) lies inside the button's 80x20 face at (10, 20), and (400, 300) lies
                // outside it. Presses and releases happen at the last position moved to.
                case 'o': mx = 20; my = 25; backend.mouseMove(mx, my); break;
                case 'a': mx = 400; my = 300; backend.mouseMove(mx, my); break;
                case 'd': backend.mouseDown(mx, my); break;
                case 'u': backend.mouseUp(mx, my); break;
                // Input reaches the button only after a step.
                case 's': step(); break;
                default: FAIL() << "no action " << c;
            }
        }
    }

    /// The columns of the caption's picture that hold ink, as [first, last]; every inked
    /// pixel must have the caption's colour.
    static std::pair<int, int> inkColumns(const NxText& caption) {
        const auto& bitmap = *caption.graphic->bitmap;
        // Starting first past the right edge and last at −1 makes a picture with no ink return
        // first > last.
        int first = bitmap.width(), last = -1;
        for (int y = 0; y < bitmap.height(); ++y) {
            for (int x = 0; x < bitmap.width(); ++x) {
                const uint32_t p = bitmap.getPixel32(x, y);
                // Fully transparent pixels are background. Any other pixel counts as ink and must
                // carry the caption's RGB; only its alpha may vary.
                if (!(p >> 24)) continue;
                EXPECT_EQ(p & 0xFFFFFFu, NxButton::kCaptionColor) << "at " << x << ", " << y;
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
        return {first, last};
    }

    /// Whether the ink sits in the middle of a picture Width wide, within a pixel or two of
    /// rounding and the field's gutter.
    static void expectCentred(const NxText& caption, int Width) {
        const auto [first, last] = inkColumns(caption);
        ASSERT_LE(first, last) << "the caption shows no ink";
        // The blank columns to the left and to the right of the ink must agree within 3 pixels.
        EXPECT_NEAR(first, Width - 1 - last, 3) << "ink from " << first << " to " << last << " of " << Width;
    }

    std::shared_ptr<NxButton> button;
    int clicks = 0;
    // The pointer starts away from the button.
    double mx = 400, my = 300;
};

TEST_F(NxButtonTest, TheCaptionIsACentredDarkGreySize8TextBelowTheButtonsCorner) {
    EXPECT_EQ(button->frameWidth, 80);
    EXPECT_EQ(button->frameHeight, 20);
    EXPECT_EQ(button->numFrames, 3);

    const auto caption = button->label;
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(button->_spriteLabel, caption);
    EXPECT_EQ(caption->text, "OK");
    EXPECT_DOUBLE_EQ(caption->x, 10);
    // The caption sits at the button's x and 3 pixels below its y, the normal-status offset.
    EXPECT_DOUBLE_EQ(caption->y, 23);
    EXPECT_DOUBLE_EQ(caption->alpha, 0.8);
    EXPECT_EQ(caption->scrollFactor, button->scrollFactor);
    EXPECT_DOUBLE_EQ(caption->get_fieldWidth(), 80);
    EXPECT_DOUBLE_EQ(caption->get_size(), 8);
    EXPECT_EQ(caption->_defaultFormat->color, 0x333333u);
    EXPECT_EQ(caption->_defaultFormat->align, NxTextAlign::toAster(NxTextAlign::CENTER));
    EXPECT_EQ(caption->_font, NxAssets::FONT_DEFAULT);
    EXPECT_EQ(caption->borderStyle, NxTextBorderStyle::NONE);

    EXPECT_FALSE(caption->_regen) << "the caption is rendered at once";
    ASSERT_NE(caption->graphic, nullptr);
    EXPECT_EQ(caption->graphic->width, 80);
    expectCentred(*caption, 80);
}

struct StatusLook {
    int32_t status;
    double offsetY;
    double alpha;
};

TEST_F(NxButtonTest, EachStatusHasItsCaptionOffsetAndAlpha) {
    // Offset and alpha per status: normal 3 and 0.8, highlight 3 and 1, pressed 4 and 0.5.
    const StatusLook looks[] = {
        {NxButton::NORMAL, 3, 0.8},
        {NxButton::HIGHLIGHT, 3, 1.0},
        {NxButton::PRESSED, 4, 0.5},
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.status);
        button->set_alpha(1);
        button->set_status(look.status);
        EXPECT_DOUBLE_EQ(button->label->alpha, look.alpha);
        // A fractional position shows that the caption copies x exactly, while y adds the status
        // offset.
        button->setPosition(-5.5, 7);
        EXPECT_DOUBLE_EQ(button->label->x, -5.5);
        EXPECT_DOUBLE_EQ(button->label->y, 7 + look.offsetY);
        button->set_alpha(0.5);
        // With button alpha 0.5, the normal caption is at 0.5 × 0.8 = 0.4.
        EXPECT_DOUBLE_EQ(button->label->alpha, 0.5 * look.alpha) << "a factor of the button's alpha";
    }
}

TEST_F(NxButtonTest, HoverAndPressFadeTheCaptionWithoutMovingIt) {
    // Step, move onto the button, then step again, so the hover is seen and the status becomes
    // highlight.
    run("sos");
    EXPECT_EQ(button->status, NxButton::HIGHLIGHT);
    EXPECT_DOUBLE_EQ(button->label->alpha, 1.0);
    run("ds");
    EXPECT_EQ(button->status, NxButton::PRESSED);
    EXPECT_DOUBLE_EQ(button->label->alpha, 0.5);
    EXPECT_DOUBLE_EQ(button->label->y, 23) << "pressing alone does not move the caption";
    // Any repositioning applies the current status offset: 20 + 4 = 24.
    button->set_x(12);
    EXPECT_DOUBLE_EQ(button->label->y, 24) << "placed while pressed: the pressed offset";
    // Releasing over the button clicks once, and the caption alpha returns to highlight's 1.0.
    run("u");
    EXPECT_EQ(clicks, 1);
    EXPECT_DOUBLE_EQ(button->label->alpha, 1.0);
}

TEST_F(NxButtonTest, WithoutTextThereIsNoCaptionAndTheButtonStillClicks) {
    NxG::get_state()->remove(button, true);
    button->destroy();
    // std::nullopt as the text means no caption is made.
    button = NxButton::create(10, 20, std::nullopt, [this] { ++clicks; });
    NxG::get_state()->add(button);
    EXPECT_EQ(button->label, nullptr);
    EXPECT_EQ(button->_spriteLabel, nullptr);
    button->makeGraphic(50, 20);
    run("sosdsu");
    EXPECT_EQ(clicks, 1);
    // The offsets table exists even without a caption, with 4 for the pressed status.
    EXPECT_DOUBLE_EQ(button->labelOffsets[NxButton::PRESSED]->y, 4);
}

TEST_F(NxButtonTest, AnEmptyTextStillMakesACaption) {
    // An empty string, unlike no text, still makes a caption at the normal offset and alpha.
    auto blank = NxButton::create(0, 0, std::string());
    ASSERT_NE(blank->label, nullptr);
    EXPECT_EQ(blank->label->text, "");
    EXPECT_DOUBLE_EQ(blank->label->y, 3);
    EXPECT_DOUBLE_EQ(blank->label->alpha, 0.8);
    blank->destroy();
}

// One way of giving the button a new face, with the frame width it should end with.
struct Refit {
    const char* what;
    std::function<void(NxButton&)> load;
    int width;
};

TEST_F(NxButtonTest, ANewPictureRefitsTheCaptionToItsWidth) {
    // Cases run in order on one button, so each refit starts from the previous case's face.
    const Refit cases[] = {
        {"a wider solid face", [](NxButton& b) { b.makeGraphic(120, 30, 0xFF8080FF); }, 120},
        {"a narrow solid face", [](NxButton& b) { b.makeGraphic(47, 12, 0xFF80FF80); }, 47},
        {"the default image cut into half-width frames",
         [](NxButton& b) { b.loadGraphic(std::string(NxButton::kDefaultGraphic), true, 40, 20); }, 40},
        {"the default face again", [](NxButton& b) { b.loadDefaultGraphic(); }, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto caption = button->label;
        // Reading the width renders the caption and clears its regen flag, so the test can see the
        // refit set it again.
        caption->get_width();
        ASSERT_FALSE(caption->_regen);
        c.load(*button);
        EXPECT_EQ(button->frameWidth, c.width);
        EXPECT_EQ(button->label, caption) << "the same caption, refitted";
        EXPECT_DOUBLE_EQ(caption->get_fieldWidth(), c.width);
        EXPECT_TRUE(caption->_regen) << "the caption is laid out again";
        EXPECT_DOUBLE_EQ(caption->get_size(), 8);
        EXPECT_DOUBLE_EQ(caption->get_width(), c.width);
        EXPECT_EQ(caption->graphic->width, c.width);
        EXPECT_EQ(caption->frameWidth, c.width);
        expectCentred(*caption, c.width);
        EXPECT_EQ(caption->_defaultFormat->color, 0x333333u) << "the format survives the refit";
    }
}

TEST_F(NxButtonTest, AScaledFaceRefitsTheCaptionToItsFrameWidth) {
    button->scale->set(1.5, 1);
    // The frame width is 33 although the scale is 1.5; the caption follows the frame width, not
    // the scaled 49.5.
    button->makeGraphic(33, 10);
    EXPECT_DOUBLE_EQ(button->label->get_fieldWidth(), 33) << "frames reset the hitbox to the frame's size";
    button->updateHitbox();
    EXPECT_DOUBLE_EQ(button->label->get_fieldWidth(), 33) << "a hitbox change alone does not refit";
}

/// A text button with its own 120 x 30 one-frame face, noting each refit and whether a
/// caption existed by then.
class WideButton : public NxButton {
public:
    // Builds at (4, 6) with no click callback through initButton, called on the finished object,
    // so the overrides below are already in effect during setup.
    static std::shared_ptr<WideButton> create(const std::string& Text) {
        std::shared_ptr<WideButton> b(new WideButton());
        b->initButton(4, 6, Text, nullptr);
        return b;
    }
    void loadDefaultGraphic() override {
        ++loads;
        makeGraphic(120, 30, 0xFF2040A0);
    }
    // Records, at each refit, whether the caption exists yet.
    void resetHelpers() override {
        NxButton::resetHelpers();
        captionAtRefit.push_back(label != nullptr);
    }
    int loads = 0;
    std::vector<bool> captionAtRefit;
};

TEST_F(NxButtonTest, ASubclassFaceLoadsDuringConstructionBeforeTheCaptionExists) {
    auto wide = WideButton::create("GO");
    // The subclass face replaces the default exactly once during construction.
    EXPECT_EQ(wide->loads, 1);
    EXPECT_EQ(wide->frameWidth, 120);
    EXPECT_EQ(wide->numFrames, 1);
    ASSERT_FALSE(wide->captionAtRefit.empty());
    EXPECT_EQ(std::count(wide->captionAtRefit.begin(), wide->captionAtRefit.end(), true), 0)
        << "the first face is set before any caption";
    ASSERT_NE(wide->label, nullptr);
    EXPECT_DOUBLE_EQ(wide->label->get_fieldWidth(), NxButton::kCaptionWidth)
        << "the caption is made at the default face's width";
    EXPECT_DOUBLE_EQ(wide->label->x, 4);
    // The caption is at x 4 and y 6 + 3 = 9.
    EXPECT_DOUBLE_EQ(wide->label->y, 9);

    // A later face refit finds the caption and resizes it to 64.
    wide->makeGraphic(64, 16);
    EXPECT_EQ(wide->captionAtRefit.back(), true);
    EXPECT_DOUBLE_EQ(wide->label->get_fieldWidth(), 64);
    wide->destroy();
}

TEST_F(NxButtonTest, DestroyTakesTheCaptionWithIt) {
    const auto caption = button->label;
    NxG::get_state()->remove(button, true);
    button->destroy();
    EXPECT_EQ(button->label, nullptr);
    EXPECT_EQ(caption->textField, nullptr) << "the caption is destroyed";
    // After destroy, a full hover, press and release produces no click.
    run("odsu");
    EXPECT_EQ(clicks, 0);
}

}  // namespace
