/*
 * Builds the credits panel from a static table. The title is centred at the top, each table line
 * becomes a CreditLine with its links, stacked by its gap, then the wrapped notice follows,
 * wrapped in a button, and Close sits in the bottom-right corner. update checks the notice
 * button's status every frame, adding or removing the red format only when the status changes;
 * noticeLinkHover records whether it is applied. The buttons hold weak pointers, so they never
 * keep the sub-state alive.
 */
#include "game/credits/CreditsSubState.hpp"

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/graphics/NxText.hpp"
#include "engine/graphics/NxTextFormat.hpp"
#include "game/Main.hpp"
#include "game/credits/CreditLine.hpp"
#include "game/ui/BasicButton.hpp"
#include "game/ui/TextButton.hpp"

namespace game {

namespace {

constexpr double kLeft = 40;
constexpr double kMargin = 20;

constexpr const char* kVideo = "assets/images/yt_icon.png";
constexpr const char* kSocial = "assets/images/tw_icon.png";
constexpr const char* kDonation = "assets/images/kofi_icon.png";
constexpr const char* kGallery = "assets/images/pixiv_icon.png";

// One link icon: the address it opens and the picture that shows it.
struct Link {
    const char* url;
    const char* icon;
};

struct Line {
    const char* text;
    /// From the previous line's top; the first line's is not used.
    double gap;
    std::initializer_list<Link> links;
};

// The people are roles, and their pages live under the project's own reserved domain.
const Line kLines[] = {
    {"Tibbo performed by the Title Voice", 0,
     {{"https://tibbo.invalid/credits/title-voice/videos", kVideo},
      {"https://tibbo.invalid/credits/title-voice/posts", kSocial}}},
    {"Game by the Plim Workshop", 96, {{"https://tibbo.invalid/credits/workshop/posts", kSocial}}},
    {"'Vuzer Evori' by the First Composer", 96, {{"https://tibbo.invalid/credits/first-composer/videos", kVideo}}},
    {"'Vuzer Evori EDM Remix' by the Remix Composer", 58,
     {{"https://tibbo.invalid/credits/remix-composer/videos", kVideo},
      {"https://tibbo.invalid/credits/remix-composer/posts", kSocial},
      {"https://tibbo.invalid/credits/remix-composer/support", kDonation}}},
    {"'Mabbet Mabbet Metal Cover' by the Metal Composer", 58,
     {{"https://tibbo.invalid/credits/metal-composer/videos", kVideo}}},
    {"EDM Disk Art by the Disk Painter", 96, {{"https://tibbo.invalid/credits/disk-painter/gallery", kGallery}}},
    {"Metal Disk Art by the Cover Painter", 58, {{"https://tibbo.invalid/credits/cover-painter/posts", kSocial}}},
};

}  // namespace

CreditsSubState::CreditsSubState() : nova::NxSubState(0xBE000000) {
    // Built once here and reused by every later add and remove, so removeFormat gets the same
    // object that addFormat was given.
    urlHover = std::make_shared<nova::NxTextFormat>(0xFFFF0000);
}

void CreditsSubState::create() {
    nova::NxSubState::create();
    const std::string font(FONT);

    const auto title = nova::NxText::create(0, 16, 0, std::string("Credits"));
    title->setFormat(font, 72, 0xFFFFFFFF);
    title->set_x(Main::WIDTH / 2.0 - title->get_width() / 2);
    add(title);

    // Lines start 40 pixels below the title's bottom, each later one its gap below the previous
    // line's top. With a 100-pixel title they start at 140, 236, 332, 390, 448, 544 and 602.
    double y = title->get_height() + 40;
    bool first = true;
    for (const Line& entry : kLines) {
        const auto line = CreditLine::create(entry.text);
        for (const Link& link : entry.links) line->addLink(link.url, link.icon);
        // The first line takes no gap, so its own gap value is never read.
        if (!first) y += entry.gap;
        first = false;
        line->setPosition(kLeft, y);
        add(line);
    }
    // The notice starts 192 below the last line's top, at 794 in the example above.
    y += 192;

    noticeLink = nova::NxText::create();
    noticeLink->setFormat(font, 48, 0xFFFFFFFF);
    noticeLink->set_wordWrap(true);
    noticeLink->set_fieldWidth(1880);
    noticeLink->set_text(NOTICE);
    noticeLink->setPosition(kLeft, y);

    // Weak: the sub-state owns its buttons, whose actions would otherwise own it.
    const std::weak_ptr<nova::NxBasic> self = weak_from_this();
    // The button wraps the notice text itself and sits at the same position, so a click anywhere
    // on the notice opens the terms.
    noticeButton = BasicButton::create(noticeLink, [self] {
        // The static_cast holds because self was taken from this sub-state.
        if (const auto state = self.lock()) static_cast<CreditsSubState*>(state.get())->onNoticeLink();
    });
    noticeButton->setPosition(kLeft, y);
    noticeButton->normalAlpha = 1.0;
    add(noticeButton);

    closeButton = TextButton::create("Close", 60, [self] {
        if (const auto state = self.lock()) static_cast<CreditsSubState*>(state.get())->close();
    });
    // Bottom-right corner, 20 pixels in from both edges.
    closeButton->setPosition(Main::WIDTH - closeButton->get_width() - kMargin,
                             Main::HEIGHT - closeButton->get_height() - kMargin);
    add(closeButton);
}

void CreditsSubState::update(double elapsed) {
    nova::NxSubState::update(elapsed);
    // Before create builds the notice, there is nothing to restyle.
    if (!noticeLink) return;
    // Any status but NORMAL applies the format, and the flag keeps it from being added again each
    // frame while the pointer stays.
    if (noticeButton->status != BasicButton::NORMAL) {
        if (!noticeLinkHover) {
            noticeLink->addFormat(urlHover, HOVER_START, HOVER_END);
            noticeLinkHover = true;
        }
    } else if (noticeLinkHover) {
        noticeLink->removeFormat(urlHover);
        noticeLinkHover = false;
    }
}

// Opens the same address that ends the notice text.
void CreditsSubState::onNoticeLink() { CreditLine::openLink(NOTICE_URL); }

}  // namespace game
