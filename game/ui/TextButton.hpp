#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/graphics/NxText.hpp"
#include "game/ui/Button.hpp"

namespace game {

/// A framed button whose label is a text in the game's font.
class TextButton : public Button {
public:
    static constexpr const char* FONT = "assets/fonts/PermanentMarker.ttf";

    [[nodiscard]] static std::shared_ptr<TextButton> create(const std::string& text, int32_t size,
                                                            std::function<void()> callback);

    /// The label, as a text.
    std::shared_ptr<nova::NxText> txt;

protected:
    TextButton() = default;
};

}  // namespace game
