#pragma once

#include <functional>
#include <memory>

#include "engine/core/NxSprite.hpp"
#include "engine/ui/NxTypedButton.hpp"

namespace game {

/// A clickable picture: an invisible face the size of its label, hover shown by alpha (1 over or
/// pressed, `normalAlpha` at rest). Made at (0, 0); its users place it.
///
/// Two phases like the engine button: a subclass's `makeButtonGraphic` runs from
/// `initBasicButton`, which its own factory calls once the object is owned.
class BasicButton : public nova::NxTypedButton<nova::NxSprite> {
public:
    [[nodiscard]] static std::shared_ptr<BasicButton> create(const std::shared_ptr<nova::NxSprite>& label,
                                                             std::function<void()> callback);

    /// The status rule, then the alpha of the status (the label follows).
    void update(double elapsed) override;
    /// No default face is ever loaded: `makeButtonGraphic` makes it.
    void loadDefaultGraphic() override {}
    /// A transparent face as large as the label, rounded up; shared through the cache by size.
    virtual void makeButtonGraphic();

    /// The alpha while the status is normal.
    double normalAlpha = 0.8;

protected:
    BasicButton() = default;
    void initBasicButton(const std::shared_ptr<nova::NxSprite>& label, std::function<void()> callback);
};

}  // namespace game
