#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/graphics/NxText.hpp"
#include "uikit/core/IHasParams.hpp"
#include "uikit/core/INxUIClickable.hpp"
#include "uikit/core/NxUIGroup.hpp"

namespace nova {

class NxUITypedButton;

/// The toolkit's number field: a text field showing a clamped value rounded to `decimals` (or as
/// a percentage), with a plus and a minus button beside it. Clicks report
/// "click_numeric_stepper", typed edits "edit_numeric_stepper", each followed by
/// "change_numeric_stepper", with the value as data.
class NxUINumericStepper : public NxUIGroup, public INxUIClickable, public IHasParams {
public:
    static constexpr const char* kButtonSkin = "nova/nova-ui/img/button_thin.png";
    static constexpr const char* kPlusMark = "nova/nova-ui/img/plus_mark.png";
    static constexpr const char* kMinusMark = "nova/nova-ui/img/minus_mark.png";

    /// Without a text field an `NxUIInputText` 25 wide is made; without buttons, square thin
    /// buttons marked plus and minus.
    [[nodiscard]] static std::shared_ptr<NxUINumericStepper> create(
        double X = 0, double Y = 0, double StepSize = 1, double DefaultValue = 0, double Min = -999,
        double Max = 999, int32_t Decimals = 0, int32_t Stack = 1, std::shared_ptr<NxText> TextField = nullptr,
        std::shared_ptr<NxUITypedButton> ButtonPlus = nullptr, std::shared_ptr<NxUITypedButton> ButtonMinus = nullptr,
        bool IsPercent = false);

    /// Clamps (`min` first, then `max`) and rewrites the field; sends nothing.
    double set_value(double v);
    double set_min(double v);
    double set_max(double v);
    /// Negative counts are stored as 0.
    int32_t set_decimals(int32_t d);
    bool set_isPercent(bool b);
    /// 0 stacks the buttons at the field's right, 1 puts them side by side; others only stored.
    int32_t set_stack(int32_t s);
    std::optional<UIList> set_params(std::optional<UIList> p) override;
    bool set_skipButtonUpdate(bool b) override;
    /// Tints the buttons; the field gets it as background when it is an input text.
    NxColor set_color(NxColor c) override;

    /// The text the field shows for a value under the current decimals and percent mode.
    [[nodiscard]] std::string displayText(double v) const;

    void _onPlus();
    void _onMinus();
    /// The field's change callback: reads the number at the start of the text.
    void _onInputTextEvent(const std::string& text, const std::string& action);
    void _doCallback(const std::string& event);

    std::shared_ptr<NxUITypedButton> button_plus;
    std::shared_ptr<NxUITypedButton> button_minus;
    std::shared_ptr<NxText> text_field;
    double stepSize = 0;
    /// Written through their setters.
    int32_t decimals = 0;
    double min = 0;
    double max = 10;
    double value = 0;
    int32_t stack = 1;
    bool isPercent = false;

protected:
    NxUINumericStepper() = default;
    void initNumericStepper(double X, double Y, double StepSize, double DefaultValue, double Min, double Max,
                            int32_t Decimals, int32_t Stack, std::shared_ptr<NxText> TextField,
                            std::shared_ptr<NxUITypedButton> ButtonPlus, std::shared_ptr<NxUITypedButton> ButtonMinus,
                            bool IsPercent);

private:
    [[nodiscard]] std::shared_ptr<NxUITypedButton> makeButton(int32_t size, const char* mark) const;
    /// The click pair or the edit pair, the broadcast flag tested before each.
    void sendPair(const char* first);
};

}  // namespace nova
