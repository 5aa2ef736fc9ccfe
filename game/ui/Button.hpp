#pragma once

#include <functional>
#include <memory>

#include "game/ui/BasicButton.hpp"

namespace game {

/// A framed button: a face 40 px larger than its label each way with a white frame, the label
/// 20 px in once the button is positioned.
class Button : public BasicButton {
public:
    [[nodiscard]] static std::shared_ptr<Button> create(const std::shared_ptr<nova::NxSprite>& label,
                                                        std::function<void()> callback);

    /// A transparent face of its own, framed by a 20 px white stroke centred on its edges.
    void makeButtonGraphic() override;

protected:
    Button() = default;
    void initButton(const std::shared_ptr<nova::NxSprite>& label, std::function<void()> callback);
};

}  // namespace game
