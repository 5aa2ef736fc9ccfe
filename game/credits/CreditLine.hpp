#pragma once

#include <memory>
#include <string>

#include "engine/core/NxSprite.hpp"
#include "engine/core/NxTypedSpriteGroup.hpp"

namespace nova {
class NxText;
}

namespace game {

/// One line of the credits: a text, then link icons 48 pixels high, each 50 pixels after what
/// comes before it and 12 pixels below the line's top. A click on an icon opens its page in the
/// browser.
class CreditLine : public nova::NxTypedSpriteGroup<nova::NxSprite> {
public:
    static constexpr const char* FONT = "assets/fonts/PermanentMarker.ttf";
    static constexpr double ICON_HEIGHT = 48;
    static constexpr double GAP = 50;

    [[nodiscard]] static std::shared_ptr<CreditLine> create(const std::string& text);

    /// Appends an icon showing the picture `icon` (an asset id) that opens `url`.
    void addLink(const std::string& url, const std::string& icon);

    /// Hands `url` to the platform's browser opener, in a new window.
    static void openLink(const std::string& url);

    /// The line's text, its first member.
    std::shared_ptr<nova::NxText> text;
    /// Where the next icon goes, from the line's left edge.
    double xAcc = 0;

protected:
    CreditLine() = default;
};

}  // namespace game
