#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/NxSprite.hpp"
#include "engine/foundation/NxPoint.hpp"
#include "engine/input/INxInput.hpp"
#include "engine/input/NxInput.hpp"
#include "engine/input/StageReleaseListener.hpp"
#include "engine/ui/NxButtonEvent.hpp"

namespace aster {
class Event;
}  // namespace aster

namespace nova {

class NxCamera;
class NxPointer;

/// The engine's push button: a sprite showing one of three statuses (normal, highlight,
/// pressed) as an animation, with a label of type T placed, faded and drawn over it. Pointer
/// input is polled once per update on every camera the button is drawn on; a mouse release on
/// the platform stage also ends a press at once, between two updates (a release quicker than a
/// frame right after the step that saw its press, `StageReleaseListener`).
///
/// T is the label's type: `NxSprite`, `NxText`, or any positioned object (`NxTypedButton<>`),
/// whose label is placed, faded and drawn only when it is a sprite.
///
/// Make one with `create`. A subclass builds in two phases: a protected constructor (plain
/// fields only), then `initTypedButton` from its own factory once owned, so that its
/// `loadDefaultGraphic` runs in place of this one.
template <class T = NxObject>
class NxTypedButton : public NxSprite, public INxInput {
public:
    static constexpr int32_t NORMAL = 0;
    static constexpr int32_t HIGHLIGHT = 1;
    static constexpr int32_t PRESSED = 2;
    /// The engine's default face: three 80 x 20 frames stacked, one per status.
    static constexpr const char* kDefaultGraphic = "nova/images/ui/button.png";

    [[nodiscard]] static std::shared_ptr<NxTypedButton> create(double X = 0, double Y = 0,
                                                                std::function<void()> OnClick = nullptr);
    ~NxTypedButton() override;

    // --- label and look ---
    /// The label takes the button's own scroll-factor point, its own one going back to the pool.
    std::shared_ptr<T> set_label(const std::shared_ptr<T>& Value);
    int32_t set_status(int32_t Value);
    /// Places the label at the button's position plus the current status's offset. Runs only
    /// when the position or the label is set: pressing the button does not move the label.
    void updateLabelPosition();
    /// The label's alpha: the button's times the current status's factor.
    void updateLabelAlpha();
    /// One-frame animation of the frame Index, or of the last frame when there are fewer.
    void setupAnimation(const std::string& AnimationName, int32_t FrameIndex);

    // --- overrides ---
    void destroy() override;
    void update(double elapsed) override;
    /// The button, then its label on the button's cameras.
    void draw() override;
    double set_x(double Value) override;
    double set_y(double Value) override;
    void graphicLoaded() override;
    double set_alpha(double Value) override;

    // --- added virtual operations ---
    virtual void loadDefaultGraphic();
    virtual void updateStatusAnimation();
    /// Polls the pointers and applies the status rule; fires out when nothing overlaps any more.
    virtual void updateButton();
    virtual void onUpHandler();
    virtual void onDownHandler();
    virtual void onOverHandler();
    virtual void onOutHandler();

    // --- polling ---
    /// Every camera with every mouse button of `mouseButtons`, without early exit.
    bool checkMouseOverlap();
    /// Every camera with every listed touch, without early exit.
    bool checkTouchOverlap();
    /// Whether the pointer is over the button on `camera`; when it is, the status rule runs.
    bool checkInput(const NxPointer& pointer, const std::shared_ptr<INxInput>& pointerInput,
                    const std::shared_ptr<NxPoint>& justPressedPosition, const std::shared_ptr<NxCamera>& camera);
    void updateStatus(const std::shared_ptr<INxInput>& pointerInput);
    /// The platform stage's "mouseUp": a pressed, visible, existing and active button is released
    /// as a click. The event is not read.
    void onUpEventListener(aster::Event& event);

    // --- input interface: the button's own input ---
    [[nodiscard]] bool get_justReleased() const override;
    [[nodiscard]] bool get_pressed() const override;
    [[nodiscard]] bool get_justPressed() const override;

    /// Written through `set_label`.
    std::shared_ptr<T> label;
    /// By status.
    std::vector<std::shared_ptr<NxPoint>> labelOffsets;
    /// By status, as factors of the button's alpha.
    std::vector<double> labelAlphas;
    /// By status.
    std::vector<std::string> statusAnimations;
    /// A pointer already held down when it comes over the normal button presses it.
    bool allowSwiping = true;
    /// Ids of the mouse buttons that operate the button: -1 left, -2 middle, -3 right.
    std::vector<int32_t> mouseButtons;
    /// Pixels a pressing pointer may move from where it went down before the press is dropped.
    double maxInputMovement;
    /// Written through `set_status`.
    int32_t status = NORMAL;
    std::shared_ptr<NxButtonEvent> onUp;
    std::shared_ptr<NxButtonEvent> onDown;
    std::shared_ptr<NxButtonEvent> onOver;
    std::shared_ptr<NxButtonEvent> onOut;
    /// The label when it is a sprite.
    std::shared_ptr<NxSprite> _spriteLabel;
    /// Pressed by the down handler, released by the up and out handlers, stepped every update.
    std::shared_ptr<NxInput> input;
    /// The pointer input whose new press pressed the button.
    std::shared_ptr<INxInput> currentInput;
    /// The status whose animation was started last.
    int32_t lastStatus = -1;

protected:
    /// The field defaults; see the class comment.
    NxTypedButton();
    /// The second phase: the sprite, the (overridable) default graphic, the events, the status,
    /// a fixed place on screen and the stage listener.
    void initTypedButton(double X, double Y, std::function<void()> OnClick);

private:
    /// Whether `status` indexes a per-status array of this size.
    [[nodiscard]] bool statusIndexes(std::size_t size) const;

    StageReleaseListener stageRelease;
};

}  // namespace nova
