/*
 * Checks the credits sub-state as the menu opens it: where the title, credit lines, notice and
 * close button sit, which icon pictures each line shows, which pages the clicks open, and how the
 * notice's address is formatted under the pointer. Each test opens a fresh CreditsSubState over
 * the running state in SetUp and steps once so its members exist. The tests find members by
 * dynamic type and drive the pointer through the fixture's hover, click and at helpers. They read
 * clicked pages back from the backend's list of opened URLs.
 */
#include "game/credits/CreditsSubState.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/NxGraphic.hpp"
#include "engine/graphics/NxText.hpp"
#include "engine/graphics/NxTextFormatRange.hpp"
#include "game/credits/CreditLine.hpp"
#include "game/ui/BasicButton.hpp"
#include "game/ui/TextButton.hpp"
#include "tests/game/credits/CreditsFixture.hpp"

namespace game {
namespace {

/// The credits opened over a running state, as the menu opens them.
class CreditsSubStateTest : public test::CreditsFixture {
protected:
    // The base SetUp must run first because it starts the game whose current state becomes the
    // parent, and the extra step lets the sub-state build its members before any test reads them.
    void SetUp() override {
        CreditsFixture::SetUp();
        parent = nova::NxG::get_state();
        credits = std::make_shared<CreditsSubState>();
        parent->openSubState(credits);
        step();
        // An assert rather than an expect, so a sub-state that did not attach ends the test before
        // member lookups run on it.
        ASSERT_EQ(parent->subState, credits);
    }

    // Keeps member order, which the tests depend on: the first text found is taken as the title,
    // and credit lines are indexed by position against the gap and picture tables.
    template <class T>
    [[nodiscard]] std::vector<std::shared_ptr<T>> membersOf() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& member : *credits->members) {
            if (auto typed = std::dynamic_pointer_cast<T>(member)) found.push_back(typed);
        }
        return found;
    }

    // A line's text and any other non-button members of its group fail the cast and are skipped,
    // so only the icons remain, in group order.
    [[nodiscard]] static std::vector<std::shared_ptr<BasicButton>> iconsOf(const CreditLine& line) {
        std::vector<std::shared_ptr<BasicButton>> found;
        for (const auto& member : *line.group->members) {
            if (auto button = std::dynamic_pointer_cast<BasicButton>(member)) found.push_back(button);
        }
        return found;
    }

    /// The format ranges of the notice, as (start, end) pairs.
    [[nodiscard]] std::vector<std::pair<int32_t, int32_t>> noticeRanges() const {
        std::vector<std::pair<int32_t, int32_t>> ranges;
        for (const auto& range : credits->noticeLink->_formatRanges) {
            // Every range must use the urlHover format, so a range added with any other format
            // fails whichever test reads the ranges.
            EXPECT_EQ(range->format, credits->urlHover);
            ranges.emplace_back(range->range.start, range->range.end);
        }
        return ranges;
    }

    std::shared_ptr<nova::NxState> parent;
    std::shared_ptr<CreditsSubState> credits;
};

TEST_F(CreditsSubStateTest, ListsSevenLinesUnderTheCentredTitle) {
    const auto texts = membersOf<nova::NxText>();
    ASSERT_FALSE(texts.empty());
    const auto& title = *texts.front();
    EXPECT_EQ(title.text, "Credits");
    EXPECT_DOUBLE_EQ(title.y, 16);
    EXPECT_NEAR(title.x + title.get_width() / 2, 960, 1e-9);
    EXPECT_EQ(static_cast<uint32_t>(credits->_bgColor), 0xBE000000u);

    const auto lines = membersOf<CreditLine>();
    ASSERT_EQ(lines.size(), 7u);
    // Distance from each line's y to the next, applied as a running sum below: the first line is
    // at title height + 40, the second 96 lower, the third 96 lower again, and so on.
    const double gaps[] = {96, 96, 58, 58, 96, 58};
    const std::vector<std::vector<std::string>> pictures = {
        {"assets/images/yt_icon.png", "assets/images/tw_icon.png"},
        {"assets/images/tw_icon.png"},
        {"assets/images/yt_icon.png"},
        {"assets/images/yt_icon.png", "assets/images/tw_icon.png", "assets/images/kofi_icon.png"},
        {"assets/images/yt_icon.png"},
        {"assets/images/pixiv_icon.png"},
        {"assets/images/tw_icon.png"},
    };
    double y = title.get_height() + 40;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]->text->text);
        if (i > 0) y += gaps[i - 1];
        EXPECT_DOUBLE_EQ(lines[i]->x, 40);
        EXPECT_DOUBLE_EQ(lines[i]->y, y);
        std::vector<std::string> shown;
        // value_or puts "?" in the list for a label whose graphic has no key, so the comparison
        // fails with a readable entry instead of throwing.
        for (const auto& icon : iconsOf(*lines[i])) shown.push_back(icon->label->graphic->key.value_or("?"));
        EXPECT_EQ(shown, pictures[i]);
    }
    // rfind from position 0 can only match at the start, so each check is a prefix test and the
    // credited names after "by " are not checked.
    EXPECT_EQ(lines[2]->text->text.rfind("'Vuzer Evori' by ", 0), 0u);
    EXPECT_EQ(lines[3]->text->text.rfind("'Vuzer Evori EDM Remix' by ", 0), 0u);
    EXPECT_EQ(lines[4]->text->text.rfind("'Mabbet Mabbet Metal Cover' by ", 0), 0u);
    EXPECT_EQ(lines[5]->text->text.rfind("EDM Disk Art by ", 0), 0u);
    EXPECT_EQ(lines[6]->text->text.rfind("Metal Disk Art by ", 0), 0u);

    EXPECT_DOUBLE_EQ(credits->noticeButton->x, 40);
    // y here is the last line's y after the loop, so the notice sits 192 below the seventh line.
    EXPECT_DOUBLE_EQ(credits->noticeButton->y, y + 192);
    const auto& close = *credits->closeButton;
    EXPECT_EQ(close.txt->text, "Close");
    // The close button is anchored by its right and bottom edges, 20 pixels in from the corner of
    // the 1920 x 1080 game.
    EXPECT_DOUBLE_EQ(close.x + close.get_width(), 1900);
    EXPECT_DOUBLE_EQ(close.y + close.get_height(), 1060);
}

TEST_F(CreditsSubStateTest, EveryIconOpensItsOwnPageUnderTheProjectsDomain) {
    std::size_t icons = 0;
    for (const auto& line : membersOf<CreditLine>()) {
        for (const auto& icon : iconsOf(*line)) {
            click(*icon);
            ++icons;
        }
    }
    // Ten is the sum of the picture table: 2 + 1 + 1 + 3 + 1 + 1 + 1.
    ASSERT_EQ(icons, 10u);
    ASSERT_EQ(opened().size(), icons) << "one page per click";
    // A set as large as the click count means no two icons open the same page.
    EXPECT_EQ(std::set<std::string>(opened().begin(), opened().end()).size(), icons);
    for (const auto& url : opened()) EXPECT_EQ(url.rfind("https://tibbo.invalid/", 0), 0u) << url;
}

TEST_F(CreditsSubStateTest, TheNoticeEndsWithItsAddressFromCharacter92) {
    const std::string notice = credits->noticeLink->text;
    EXPECT_EQ(notice.size(), 120u);
    EXPECT_EQ(notice.substr(CreditsSubState::HOVER_START), CreditsSubState::NOTICE_URL);
}

TEST_F(CreditsSubStateTest, HoverTurnsTheAddressRedOncePerChange) {
    EXPECT_EQ(static_cast<uint32_t>(credits->urlHover->format->color.value_or(0)), 0xFFFF0000u);
    EXPECT_FALSE(credits->urlHover->format->bold);
    EXPECT_TRUE(noticeRanges().empty());

    hover(*credits->noticeButton);
    act("sss");
    // The three extra steps keep the pointer over the notice, so a format added on every frame
    // instead of only on entry would show up as repeated ranges.
    EXPECT_TRUE(credits->noticeLinkHover);
    using Ranges = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(noticeRanges(), (Ranges{{92, 139}})) << "added once, however long the pointer stays";

    // Moving to (5, 5) leaves the notice, which must clear both the flag and the range before the
    // next hover adds a single range again.
    at(5, 5, "ms");
    EXPECT_FALSE(credits->noticeLinkHover);
    EXPECT_TRUE(noticeRanges().empty());

    hover(*credits->noticeButton);
    EXPECT_EQ(noticeRanges(), (Ranges{{92, 139}})) << "no formats pile up";
}

TEST_F(CreditsSubStateTest, TheNoticeStaysOpaqueWhileIconsDimAtRest) {
    // One move and two steps away from every button, so each button has settled into its resting
    // alpha before it is read.
    at(5, 5, "mss");
    EXPECT_DOUBLE_EQ(credits->noticeButton->alpha, 1);
    const auto line = membersOf<CreditLine>().front();
    const auto icon = iconsOf(*line).front();
    EXPECT_DOUBLE_EQ(icon->alpha, 0.8);
    hover(*icon);
    EXPECT_DOUBLE_EQ(icon->alpha, 1);
}

TEST_F(CreditsSubStateTest, TheNoticeOpensTheTermsAndCloseReturns) {
    click(*credits->noticeButton);
    EXPECT_EQ(opened(), std::vector<std::string>{CreditsSubState::NOTICE_URL});
    click(*credits->closeButton);
    // The close only takes effect on a later step, so the parent still holds the sub-state until
    // this extra step runs.
    step();
    EXPECT_EQ(parent->subState, nullptr);
}

}  // namespace
}  // namespace game
