/*
 * A number field built from a text field and a plus and a minus button kept in one group.
 * set_value is the one place that clamps the value and rewrites the field; the limit, decimals and
 * percent setters all pass through it, so the text stays in step. Clicks and typing come back
 * through closures holding a weak pointer; each changes the value through set_value and then sends
 * an event pair to NxUI. The children's own broadcasting is switched off so that only the stepper
 * reports.
 */
#include "uikit/widgets/NxUINumericStepper.hpp"

#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/NxSprite.hpp"
#include "engine/foundation/NxStringUtil.hpp"
#include "engine/ui/NxButtonEvent.hpp"
#include "engine/ui/NxInputText.hpp"
#include "platform/text/NumberParser.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUIInputText.hpp"
#include "uikit/widgets/NxUITypedButton.hpp"

namespace nova {

namespace {

/// "%.15g" with "." as the decimal point whatever the locale; never "-0".
std::string generalText(double v) {
    // 64 bytes hold 15 significant digits with sign, point and exponent.
    char buffer[64];
    // Adding 0.0 turns -0 into +0 under IEEE rounding, so "-0" never appears.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v + 0.0, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

/// Halves towards positive infinity, in double: no integer range to overflow. From 2^52 on every
/// double is whole already, and adding 0.5 there could round up to the next one.
double roundHalfUp(double x) {
    constexpr double kWhole = 4503599627370496.0;
    // 2.5 gives 3 and -2.5 gives floor(-2.0) = -2: halves always go up.
    return std::abs(x) < kWhole ? std::floor(x + 0.5) : x;
}

}  // namespace

std::shared_ptr<NxUINumericStepper> NxUINumericStepper::create(double X, double Y, double StepSize,
                                                               double DefaultValue, double Min, double Max,
                                                               int32_t Decimals, int32_t Stack,
                                                               std::shared_ptr<NxText> TextField,
                                                               std::shared_ptr<NxUITypedButton> ButtonPlus,
                                                               std::shared_ptr<NxUITypedButton> ButtonMinus,
                                                               bool IsPercent) {
    // Built with new because the constructor is protected, which std::make_shared cannot reach.
    std::shared_ptr<NxUINumericStepper> made(new NxUINumericStepper());
    made->initNumericStepper(X, Y, StepSize, DefaultValue, Min, Max, Decimals, Stack, std::move(TextField),
                             std::move(ButtonPlus), std::move(ButtonMinus), IsPercent);
    return made;
}

void NxUINumericStepper::initNumericStepper(double X, double Y, double StepSize, double DefaultValue, double Min,
                                            double Max, int32_t Decimals, int32_t Stack,
                                            std::shared_ptr<NxText> TextField,
                                            std::shared_ptr<NxUITypedButton> ButtonPlus,
                                            std::shared_ptr<NxUITypedButton> ButtonMinus, bool IsPercent) {
    initSpriteGroup(X, Y, 0);
    if (!TextField) TextField = NxUIInputText::create(0, 0, 25);
    TextField->set_x(0);
    TextField->set_y(0);
    text_field = TextField;

    // Weak: the field and the buttons are members and must not keep the stepper alive.
    const std::weak_ptr<NxBasic> self = weak_from_this();
    // The action takes the stepper first and gets any further arguments forwarded, so one wrapper
    // serves both the two-argument text callback and the argument-free clicks.
    const auto withSelf = [self](auto action) {
        return [self, action](auto&&... args) {
            if (const auto owner = self.lock())
                action(*static_cast<NxUINumericStepper*>(owner.get()), std::forward<decltype(args)>(args)...);
        };
    };
    if (const auto input = std::dynamic_pointer_cast<NxUIInputText>(text_field)) {
        input->set_lines(1);
        input->callback = withSelf([](NxUINumericStepper& s, const std::string& text, const std::string& action) {
            s._onInputTextEvent(text, action);
        });
        // The stepper sends its own events for edits, so the field must not broadcast too.
        input->broadcastToNxUI = false;
    }

    stepSize = StepSize;
    // The value is set after both limits so it is clamped against the final ones. Before that,
    // set_min and set_max can clamp against limits that are still only half set: a Min of 20 first
    // pushes the value to the old max of 10. set_isPercent comes last and writes the field once
    // more in its mode.
    set_decimals(Decimals);
    set_min(Min);
    set_max(Max);
    set_value(DefaultValue);
    set_isPercent(IsPercent);

    // A field 20.6 high gives buttons 21 square.
    const auto size = static_cast<int32_t>(text_field->get_height()) + 1;
    button_plus = ButtonPlus ? std::move(ButtonPlus) : makeButton(size, kPlusMark);
    button_minus = ButtonMinus ? std::move(ButtonMinus) : makeButton(size, kMinusMark);
    add(text_field);
    add(button_plus);
    add(button_minus);

    const auto onClick = [](std::shared_ptr<NxButtonEvent>& event, std::function<void()> callback) {
        if (event) {
            event->callback = std::move(callback);
        } else {
            event = std::make_shared<NxButtonEvent>(std::move(callback));
        }
    };
    onClick(button_plus->onUp, withSelf([](NxUINumericStepper& s) { s._onPlus(); }));
    onClick(button_minus->onUp, withSelf([](NxUINumericStepper& s) { s._onMinus(); }));
    // Only the stepper reports, through sendPair.
    button_plus->broadcastToNxUI = false;
    button_minus->broadcastToNxUI = false;

    // Last, because it needs the field and both buttons and places them all.
    set_stack(Stack);
}

std::shared_ptr<NxUITypedButton> NxUINumericStepper::makeButton(int32_t size, const char* mark) const {
    auto button = NxUITypedButton::create(0, 0);
    const auto slice = NxStringUtil::toIntArray(std::string("2,2,15,15"));
    // If the slice string fails to parse, an empty slice list is passed.
    button->loadGraphicSlice9(std::vector<std::string>{kButtonSkin}, size, size,
                              NxUITypedButton::SliceList{slice.value_or(std::vector<int32_t>{})}, 0, -1, false, 18,
                              18, std::nullopt);
    auto label = NxSprite::create(0, 0);
    label->loadGraphic(std::string(mark));
    button->set_label(label);
    return button;
}

double NxUINumericStepper::set_value(double v) {
    value = v;
    // min is tested before max, so with min 5 above max 3 a value of 4 becomes 5 and then 3.
    if (min > value) value = min;
    if (value > max) value = max;
    if (text_field) text_field->set_text(displayText(value));
    return value;
}

std::string NxUINumericStepper::displayText(double v) const {
    const double p = std::pow(10.0, decimals);
    // Percent, 1 decimal, v 0.1234: p is 10, scaled is 123.4, rounded to 123, shown as "12.3%".
    const double scaled = isPercent ? v * 100 * p : v * p;
    // Past the double range the rounding has nothing left to cut: show the number as it is.
    const double shown = std::isfinite(scaled) ? roundHalfUp(scaled) / p : (isPercent ? v * 100 : v);
    return isPercent ? generalText(shown) + "%" : generalText(shown);
}

double NxUINumericStepper::set_min(double v) {
    min = v;
    if (v > value) set_value(v);
    return min;
}

double NxUINumericStepper::set_max(double v) {
    max = v;
    if (v < value) set_value(v);
    return max;
}

int32_t NxUINumericStepper::set_decimals(int32_t d) {
    decimals = d < 0 ? 0 : d;
    set_value(value);
    return decimals;
}

bool NxUINumericStepper::set_isPercent(bool b) {
    isPercent = b;
    set_value(value);
    return isPercent;
}

int32_t NxUINumericStepper::set_stack(int32_t s) {
    stack = s;
    if (!text_field || !button_plus || !button_minus || (s != 0 && s != 1)) return stack;
    // An input text gets a 1 pixel shift: the plus button sits 1 further right and 1 higher, and
    // in stack 0 the minus button sits 1 lower.
    const double o = std::dynamic_pointer_cast<NxUIInputText>(text_field) ? 1 : 0;
    const double fieldH = text_field->get_height();
    // Field 20 high: stack 1 gives 22-square buttons side by side; stack 0 gives 11, with plus at
    // y -1 and minus at 0 + 1 + 20 - 11 = 10, its bottom at the field's bottom plus 1.
    const double size = s == 1 ? static_cast<int32_t>(fieldH) + 2 : 1 + static_cast<int32_t>(fieldH / 2);
    for (const auto& button : {button_plus, button_minus}) {
        if (button->get_height() != size) button->resize(size, size);
    }
    button_plus->set_x(text_field->x + o + text_field->get_width());
    button_plus->set_y(text_field->y - o);
    if (s == 1) {
        button_minus->set_x(button_plus->x + button_plus->get_width());
        button_minus->set_y(button_plus->y);
    } else {
        button_minus->set_x(text_field->x + o + text_field->get_width());
        button_minus->set_y(text_field->y + o + fieldH - button_minus->get_height());
    }
    return stack;
}

std::optional<UIList> NxUINumericStepper::set_params(std::optional<UIList> p) {
    params = std::move(p);
    return params;
}

bool NxUINumericStepper::set_skipButtonUpdate(bool b) {
    skipButtonUpdate = b;
    if (button_plus) button_plus->set_skipButtonUpdate(b);
    if (button_minus) button_minus->set_skipButtonUpdate(b);
    return skipButtonUpdate;
}

NxColor NxUINumericStepper::set_color(NxColor c) {
    color = c;
    if (button_plus) button_plus->set_color(c);
    if (button_minus) button_minus->set_color(c);
    // An input text takes the colour as its background; any other text field takes it as its
    // colour.
    if (const auto input = std::dynamic_pointer_cast<NxInputText>(text_field)) {
        input->set_backgroundColor(c);
    } else if (text_field) {
        text_field->set_color(c);
    }
    return c;
}

void NxUINumericStepper::_onPlus() {
    set_value(value + stepSize);
    sendPair("click_numeric_stepper");
}

void NxUINumericStepper::_onMinus() {
    set_value(value - stepSize);
    sendPair("click_numeric_stepper");
}

void NxUINumericStepper::_onInputTextEvent(const std::string& text, const std::string& /*action*/) {
    // An emptied field reads as min, so it snaps to the lower limit and sends the edit pair.
    const std::string typed = text.empty() ? generalText(min) : text;
    // Half-typed numbers wait for the rest: "12." and a lone "-".
    const auto dot = typed.find('.');
    // Waits only when the one dot is the last character: "12." waits, "1.2." has two dots and is
    // parsed.
    if (dot != std::string::npos && dot == typed.size() - 1 && typed.find('.') == typed.rfind('.')) return;
    if (typed == "-") return;
    const double number = aster::NumberParser::parseFloat(typed);
    if (std::isnan(number)) {
        // No number to take: keep the value and show it again.
        set_value(value);
        return;
    }
    // Clamped by set_value, so the field can show a different number than was typed; the edit pair
    // is sent all the same.
    set_value(number);
    sendPair("edit_numeric_stepper");
}

void NxUINumericStepper::_doCallback(const std::string& event) {
    // The current value and params go out as the event's data.
    if (broadcastToNxUI) NxUI::event(event, std::static_pointer_cast<NxBasic>(shared_from_this()), value, params);
}

void NxUINumericStepper::sendPair(const char* first) {
    _doCallback(first);
    _doCallback("change_numeric_stepper");
}

}  // namespace nova
