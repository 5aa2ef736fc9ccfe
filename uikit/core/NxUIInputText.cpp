/*
 * Connects the engine's text field to the UI toolkit. Each edit is handled by the base class first
 * and then, unless broadcastToNxUI is false, reported to NxUI as named events that carry the
 * field, its text and its params. set_params adds the current text to the param list as a "value"
 * record. resize sets both sizes before calling calcFrame.
 */
#include "uikit/core/NxUIInputText.hpp"

#include <utility>

#include "uikit/core/NxUI.hpp"

namespace nova {

std::shared_ptr<NxUIInputText> NxUIInputText::create(double X, double Y, int32_t Width, std::optional<std::string> Text,
                                                     int32_t TextSize, NxColor TextColor, NxColor BackgroundColor,
                                                     bool EmbeddedFont) {
    std::shared_ptr<NxUIInputText> field(new NxUIInputText());
    field->initInputText(X, Y, Width, Text, TextSize, TextColor, BackgroundColor, EmbeddedFont);
    return field;
}

std::optional<UIList> NxUIInputText::set_params(std::optional<UIList> value) {
    params = value ? std::move(value) : UIList{};
    params->push_back(std::make_shared<UIRecord>(UIRecord{"value", text}));
    return params;
}

void NxUIInputText::resize(double w, double h) {
    set_width(w);
    set_height(h);
    calcFrame();
}

void NxUIInputText::onChange(const std::string& action) {
    NxInputText::onChange(action);
    if (!broadcastToNxUI) return;
    // shared_from_this needs the field to be owned by a shared_ptr, which create provides because
    // the constructor is protected.
    const auto sender = std::static_pointer_cast<NxBasic>(shared_from_this());
    const auto report = [&](const char* name) { NxUI::event(name, sender, text, params); };
    // Backspace and delete send their own event followed by the change event, and input does the
    // same. Enter sends only its own event, and any other action sends nothing.
    if (action == "backspace" || action == "delete") {
        report("delete_input_text");
        report("change_input_text");
    } else if (action == "input") {
        report("input_input_text");
        report("change_input_text");
    } else if (action == "enter") {
        report("enter_input_text");
    }
}

}  // namespace nova
