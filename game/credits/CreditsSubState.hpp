#pragma once

#include <memory>

#include "engine/core/NxSubState.hpp"

namespace nova {
class NxText;
class NxTextFormat;
}  // namespace nova

namespace game {

class BasicButton;
class TextButton;

/// The credits, over the menu on a dark veil: seven lines with link icons, a notice about the
/// rights in the characters whose address turns red under the pointer and opens the fan-work
/// terms, and "Close".
class CreditsSubState : public nova::NxSubState {
public:
    static constexpr const char* FONT = "assets/fonts/PermanentMarker.ttf";
    /// The notice: its terms address starts at character 92 and ends the text.
    static constexpr const char* NOTICE =
        "The characters and artwork of this game are the property of their rights holder.\n"
        "Fan terms: https://tibbo.invalid/terms/";
    static constexpr const char* NOTICE_URL = "https://tibbo.invalid/terms/";
    static constexpr int32_t HOVER_START = 92;
    static constexpr int32_t HOVER_END = 139;

    CreditsSubState();

    void create() override;
    /// Turns the notice's address red exactly while the pointer is over the notice or pressing it.
    void update(double elapsed) override;
    /// Opens the fan-work terms.
    void onNoticeLink();

    std::shared_ptr<nova::NxText> noticeLink;
    bool noticeLinkHover = false;
    /// Red text, nothing else.
    std::shared_ptr<nova::NxTextFormat> urlHover;
    std::shared_ptr<BasicButton> noticeButton;
    std::shared_ptr<TextButton> closeButton;
};

}  // namespace game
