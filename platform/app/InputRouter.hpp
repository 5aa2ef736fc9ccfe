#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "platform/events/KeyboardEvent.hpp"

namespace aster {

class InteractiveObject;
class Stage;

enum class MouseButton { LEFT, MIDDLE, RIGHT };

struct KeyModifiers {
    bool ctrlKey = false;
    bool altKey = false;
    bool shiftKey = false;
};

/// Turns raw input at stage coordinates into display-list events; every back-end delivers its
/// input through one of these, so injected and real input take the same road.
/// Pointer events go to the topmost enabled object whose drawn content is under the point (else
/// the stage) and bubble; key and text events go to the stage's focus (else the stage).
class InputRouter {
public:
    explicit InputRouter(Stage& stage) : stage(stage) {}

    void mouseMove(double x, double y, KeyModifiers modifiers = {});
    /// A left press and release on the same object also sends it "click".
    void mouseDown(MouseButton button, double x, double y, KeyModifiers modifiers = {});
    void mouseUp(MouseButton button, double x, double y, KeyModifiers modifiers = {});
    void mouseWheel(double x, double y, int delta, KeyModifiers modifiers = {});
    /// The pointer left the window: "mouseLeave" to the stage.
    void mouseLeave();
    /// A mouse event made by the program (a keyboard cursor that clicks): sent to the stage
    /// itself at this stage position, to the listeners real input reaches there. No hit test,
    /// no "mouseOver"/"mouseOut", no "click" pairing; the real pointer's position and buttons
    /// stay as they are.
    void dispatchMouse(const std::string& type, double x, double y, KeyModifiers modifiers = {});
    void keyDown(int keyCode, uint32_t charCode = 0, KeyLocation location = KeyLocation::STANDARD,
                 KeyModifiers modifiers = {});
    void keyUp(int keyCode, uint32_t charCode = 0, KeyLocation location = KeyLocation::STANDARD,
               KeyModifiers modifiers = {});
    /// The first finger down while none is holds the primary touch point until it lifts.
    void touchBegin(int id, double x, double y, double pressure = 1);
    void touchMove(int id, double x, double y, double pressure = 1);
    void touchEnd(int id, double x, double y, double pressure = 1);
    /// Typed text (UTF-8). Each character that no key press carried goes out as a "keyDown"
    /// and a "keyUp" of key code 0 with that character, so a listener that reads key presses
    /// sees it once; then "textInput" with the whole text. `carried` counts the characters at
    /// the start that a key press's "keyDown" already carried (the window's key with its text).
    void textInput(const std::string& text, std::size_t carried = 0);
    /// Sends "resize" when the size changed.
    void resize(int width, int height);
    /// "activate" or "deactivate" to the stage and everything on it that listens.
    void focus(bool active);

    /// The object a pointer event at this stage position goes to; the stage when nothing else.
    [[nodiscard]] std::shared_ptr<InteractiveObject> targetAt(double x, double y) const;

private:
    void sendMouse(const char* type, const std::shared_ptr<InteractiveObject>& target, double x,
                   double y, KeyModifiers modifiers, int delta = 0);
    void sendKey(const char* type, int keyCode, uint32_t charCode, KeyLocation location,
                 KeyModifiers modifiers);
    void sendTouch(const char* type, int id, double x, double y, double pressure);
    /// Moves the pointer, sending "mouseOut"/"mouseOver" when the object under it changes.
    std::shared_ptr<InteractiveObject> track(double x, double y, KeyModifiers modifiers);
    [[nodiscard]] std::shared_ptr<InteractiveObject> keyTarget() const;

    Stage& stage;
    std::weak_ptr<InteractiveObject> over;
    std::weak_ptr<InteractiveObject> pressed;
    bool leftDown = false;
    std::set<int> touches;
    int primaryTouch = -1;
};

}  // namespace aster
