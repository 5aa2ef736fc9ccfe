/*
 * Lays out a credit line from left to right: the text first, then each icon at xAcc. Each addition
 * moves xAcc on by that item's width plus GAP, so icons must be added in display order.
 */
#include "game/credits/CreditLine.hpp"

#include "engine/graphics/NxText.hpp"
#include "game/ui/BasicButton.hpp"
#include "platform/app/Application.hpp"

namespace game {

namespace {
constexpr double kIconTop = 12;
}  // namespace

std::shared_ptr<CreditLine> CreditLine::create(const std::string& text) {
    std::shared_ptr<CreditLine> line(new CreditLine());
    line->initSpriteGroup(0, 0, 0);
    line->text = nova::NxText::create();
    line->text->setFormat(std::string(FONT), 48, 0xFFFFFFFF);
    line->text->set_text(text);
    line->add(line->text);
    line->xAcc = line->text->get_width() + GAP;
    return line;
}

void CreditLine::addLink(const std::string& url, const std::string& icon) {
    const auto picture = nova::NxSprite::create(0, 0, icon);
    // A picture 96 pixels high gets a factor of 0.5 and shows 48 high; updateHitbox follows so the
    // button's width, which advances xAcc, matches the scaled size.
    const double factor = ICON_HEIGHT / picture->get_height();
    picture->scale->set(factor, factor);
    picture->updateHitbox();
    // The url is captured by value, so the button keeps its own copy.
    const auto button = BasicButton::create(picture, [url] { openLink(url); });
    button->setPosition(xAcc, kIconTop);
    add(button);
    xAcc += button->get_width() + GAP;
}

void CreditLine::openLink(const std::string& url) { aster::Application::openURL(url); }

}  // namespace game
