/*
 * Tests NxUINumericStepper: a text field plus plus and minus buttons that edit a value held
 * between min and max. The value is shown rounded to the set decimals, or as a percent. Stack 1
 * places the buttons side by side after the field, and stack 0 stacks them. Typed text, read
 * through type(), which sets the field and calls onChange("input"), reports edit_numeric_stepper
 * then change_numeric_stepper. Button clicks report click_numeric_stepper then
 * change_numeric_stepper. Both go out only while broadcastToNxUI is on. The parts' own events are
 * switched off, so the stepper alone reports.
 */
#include "uikit/widgets/NxUINumericStepper.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WidgetFixture.hpp"
#include "engine/graphics/NxText.hpp"
#include "engine/ui/NxButtonEvent.hpp"
#include "uikit/core/NxUIInputText.hpp"
#include "uikit/widgets/NxUITypedButton.hpp"

namespace nova {
namespace {

class NxUINumericStepperTest : public test::WidgetFixture {
protected:
    std::shared_ptr<NxUIInputText> field(const std::shared_ptr<NxUINumericStepper>& s) {
        // Null when the stepper was given a field that is not an NxUIInputText.
        return std::dynamic_pointer_cast<NxUIInputText>(s->text_field);
    }
    /// Types by putting the text into the field and telling it, as a key press does.
    void type(const std::shared_ptr<NxUINumericStepper>& s, const std::string& text) {
        field(s)->set_text(text);
        field(s)->onChange("input");
    }
};

TEST_F(NxUINumericStepperTest, TheDefaultStepper) {
    const auto s = own(NxUINumericStepper::create());
    EXPECT_EQ(s->value, 0);
    EXPECT_EQ(s->min, -999);
    EXPECT_EQ(s->max, 999);
    EXPECT_EQ(s->stepSize, 1);
    EXPECT_EQ(s->stack, 1);
    ASSERT_TRUE(field(s));
    EXPECT_EQ(s->text_field->text, "0");
    EXPECT_EQ(s->text_field->get_width(), 25);
    EXPECT_FALSE(field(s)->broadcastToNxUI);
    ASSERT_TRUE(field(s)->callback);
    EXPECT_FALSE(s->button_plus->broadcastToNxUI);
    EXPECT_FALSE(s->button_minus->broadcastToNxUI);

    // Side by side: squares of the field's whole height + 2, just past the field (its frame is 1 wide).
    const double side = static_cast<int32_t>(s->text_field->get_height()) + 2;
    EXPECT_EQ(s->button_plus->get_width(), side);
    EXPECT_EQ(s->button_plus->get_height(), side);
    EXPECT_EQ(s->button_minus->get_height(), side);
    EXPECT_EQ(s->button_plus->x, 26);
    // One pixel above the field, covering its 1 px frame.
    EXPECT_EQ(s->button_plus->y, -1);
    EXPECT_EQ(s->button_minus->x, 26 + side);
    EXPECT_EQ(s->button_minus->y, -1);
    ASSERT_TRUE(s->button_plus->label);
    EXPECT_GT(s->button_plus->label->get_width(), 0);
}

TEST_F(NxUINumericStepperTest, TheStackedLayoutBottomAlignsTheMinusButton) {
    // Arguments: x 10, y 20, step 1, value 0, bounds -999..999, 0 decimals, stack 0.
    const auto s = own(NxUINumericStepper::create(10, 20, 1, 0, -999, 999, 0, 0));
    const double fieldH = s->text_field->get_height();
    // Each button is half the field height, truncated, plus 1. A 15 px field would give 1 + 7 = 8.
    const double size = 1 + static_cast<int32_t>(fieldH / 2);
    EXPECT_EQ(s->button_plus->get_height(), size);
    EXPECT_EQ(s->button_minus->get_width(), size);
    EXPECT_EQ(s->button_plus->x, 10 + 1 + 25);
    EXPECT_EQ(s->button_plus->y, 20 - 1);
    EXPECT_EQ(s->button_minus->x, 10 + 1 + 25);
    // The minus button's bottom lines up with the field's framed bottom: 20 + 1 + fieldH.
    EXPECT_EQ(s->button_minus->y, 20 + 1 + fieldH - size);

    // Other values leave the buttons where they are.
    s->set_stack(7);
    EXPECT_EQ(s->stack, 7);
    EXPECT_EQ(s->button_minus->y, 20 + 1 + fieldH - size);
    s->set_stack(1);
    // Back to stack 1 the buttons sit side by side, with minus right after plus.
    EXPECT_EQ(s->button_minus->y, 20 - 1);
    EXPECT_EQ(s->button_minus->x, 10 + 1 + 25 + s->button_plus->get_width());
}

// stored is the value after clamping, and shown is the field text.
struct DisplayCase {
    double value, min, max;
    int32_t decimals;
    bool percent;
    double stored;
    std::string shown;
};

TEST_F(NxUINumericStepperTest, TheValueIsClampedAndShownRounded) {
    const std::vector<DisplayCase> cases = {
        {2.25, -999, 999, 1, false, 2.25, "2.3"},
        {0.5, -999, 999, 0, true, 0.5, "50%"},
        {0.12345, -999, 999, 1, true, 0.12345, "12.3%"},
        {2, -999, 999, 3, false, 2, "2"},
        {2.5, -999, 999, 0, false, 2.5, "3"},
        {-2.5, -999, 999, 0, false, -2.5, "-2"},
        {-0.25, -999, 999, 1, false, -0.25, "-0.2"},
        {-0.4, -999, 999, 0, false, -0.4, "0"},
        {1000, -999, 999, 0, false, 999, "999"},
        {-1000, -999, 999, 2, false, -999, "-999"},
        {4, 5, 3, 0, false, 3, "3"},
        {-2, -1, -1, 0, false, -1, "-1"},
        // Past the 32-bit range the display stays right.
        {3e9, 0, 1e12, 0, false, 3e9, "3000000000"},
        {12345678901.5, 0, 1e12, 0, false, 12345678901.5, "12345678902"},
        {-5e9, -1e12, 0, 1, true, -5e9, "-500000000000%"},
        {1e20, 0, 1e30, 2, false, 1e20, "1e+20"},
        {1.5, 0, 10, 400, false, 1.5, "1.5"},
    };
    for (const auto& c : cases) {
        const auto s = own(NxUINumericStepper::create(0, 0, 1, c.value, c.min, c.max, c.decimals, 1, nullptr,
                                                      nullptr, nullptr, c.percent));
        EXPECT_EQ(s->value, c.stored) << c.value << " decimals " << c.decimals;
        EXPECT_EQ(s->text_field->text, c.shown) << c.value << " decimals " << c.decimals;
    }
}

TEST_F(NxUINumericStepperTest, SettersKeepTheValueInBoundsAndRedraw) {
    const auto s = own(NxUINumericStepper::create(0, 0, 1, 5.55, 0, 10, 1));
    // 5.55 with one decimal shows "5.6" while the stored value stays 5.55.
    EXPECT_EQ(s->text_field->text, "5.6");
    // A negative decimal count is raised to 0 and returned.
    EXPECT_EQ(s->set_decimals(-3), 0);
    EXPECT_EQ(s->text_field->text, "6");
    s->set_isPercent(true);
    // Percent shows the value times 100, and the stored value is unchanged.
    EXPECT_EQ(s->text_field->text, "555%");
    EXPECT_EQ(s->value, 5.55);
    s->set_isPercent(false);

    s->set_min(2);  // below the value: kept
    EXPECT_EQ(s->value, 5.55);
    // Raising the min above the value pulls the value up to it and redraws the field.
    s->set_min(7);
    EXPECT_EQ(s->value, 7);
    EXPECT_EQ(s->text_field->text, "7");
    s->set_max(9);  // above the value: kept
    EXPECT_EQ(s->value, 7);
    s->set_max(6);
    EXPECT_EQ(s->value, 6);
    // Setters change the value without sending any event.
    EXPECT_TRUE(heard.empty());
}

struct TypedCase {
    std::string text;
    double value;
    std::string shown;
    bool sends;
};

TEST_F(NxUINumericStepperTest, TypedTextSetsTheValue) {
    // Each line starts from the value 3 with one decimal in [-10, 100].
    const std::vector<TypedCase> cases = {
        {"12.5", 12.5, "12.5", true},
        {"12.", 3, "12.", false},        // waits for the digits after the point
        {".", 3, ".", false},
        {"-", 3, "-", false},            // waits for the digits of a negative number
        {"", -10, "-10", true},          // the minimum
        {"12abc", 12, "12", true},
        {"1.2.3", 1.2, "1.2", true},
        {"  4.44", 4.44, "4.4", true},
        {"500", 100, "100", true},
        {"-50", -10, "-10", true},
        {"1e999", 100, "100", true},
        // Nothing to read: the value stays, the field shows it again, nothing is sent.
        {"abc", 3, "3", false},
        {"-x", 3, "3", false},
        {"nan", 3, "3", false},
        {"inf", 3, "3", false},
    };
    for (const auto& c : cases) {
        const auto s = own(NxUINumericStepper::create(0, 0, 1, 3, -10, 100, 1));
        // These params must come back on the change event.
        s->set_params(UIList{std::string("p")});
        heard.clear();
        type(s, c.text);
        EXPECT_EQ(s->value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(s->text_field->text, c.shown) << '"' << c.text << '"';
        if (c.sends) {
            ASSERT_EQ(heardNames(), (std::vector<std::string>{"edit_numeric_stepper", "change_numeric_stepper"}))
                << '"' << c.text << '"';
            EXPECT_EQ(heard[0].sender, s);
            EXPECT_EQ(heard[1].data, UIValue{c.value});
            ASSERT_TRUE(heard[1].params);
            EXPECT_EQ(*heard[1].params, (UIList{std::string("p")}));
        } else {
            EXPECT_TRUE(heard.empty()) << '"' << c.text << '"';
        }
    }
}

TEST_F(NxUINumericStepperTest, TypingThroughAPointAndTheFieldShowsTheRoundedValue) {
    const auto s = own(NxUINumericStepper::create(0, 0, 1, 0, -999, 999, 0));
    type(s, "12");
    // "12." sends nothing, so only "12" reported: two events.
    type(s, "12.");
    EXPECT_EQ(s->value, 12);
    EXPECT_EQ(heard.size(), 2u);
    type(s, "12.5");
    EXPECT_EQ(s->value, 12.5);
    // The value keeps 12.5 while the field, with 0 decimals, shows "13".
    EXPECT_EQ(s->text_field->text, "13");
    type(s, "-");
    EXPECT_EQ(s->value, 12.5);
    type(s, "-2");
    EXPECT_EQ(s->value, -2);
    // "-" sends nothing, so "12", "12.5" and "-2" make 3 x 2 = 6 events.
    EXPECT_EQ(heard.size(), 6u);
}

TEST_F(NxUINumericStepperTest, ClicksStepAndReportEvenAtABound) {
    // Step 0.5 from 9 within 0..10. The stepper is added to the state so the clicks reach it.
    const auto s = own(NxUINumericStepper::create(100, 100, 0.5, 9, 0, 10, 1));
    NxG::get_state()->add(s);
    s->set_params(UIList{7});
    // Aims 3 px inside the plus button.
    px = s->button_plus->x + 3;
    py = s->button_plus->y + 3;
    run("msdsus");
    EXPECT_EQ(s->value, 9.5);
    // Two more clicks: 9.5 goes to 10, then stays at 10. Each click still reports, giving three
    // click/change pairs.
    run("dsusdsus");
    EXPECT_EQ(s->value, 10);
    EXPECT_EQ(s->text_field->text, "10");
    ASSERT_EQ(heardNames(), (std::vector<std::string>{"click_numeric_stepper", "change_numeric_stepper",
                                                      "click_numeric_stepper", "change_numeric_stepper",
                                                      "click_numeric_stepper", "change_numeric_stepper"}));
    EXPECT_EQ(heard.back().data, UIValue{10.0});
    EXPECT_EQ(heard.back().sender, s);
    EXPECT_EQ(*heard.back().params, (UIList{7}));

    heard.clear();
    px = s->button_minus->x + 3;
    py = s->button_minus->y + 3;
    run("msdsus");
    EXPECT_EQ(s->value, 9.5);
    EXPECT_EQ(heardNames(), (std::vector<std::string>{"click_numeric_stepper", "change_numeric_stepper"}));

    // Without broadcasting the value still moves, silently.
    heard.clear();
    // With broadcasting off, the minus click and the typing still change the value, but nothing is
    // heard.
    s->broadcastToNxUI = false;
    run("dsus");
    type(s, "1");
    EXPECT_EQ(s->value, 1);
    EXPECT_TRUE(heard.empty());
}

TEST_F(NxUINumericStepperTest, SuppliedPartsAreTakenOver) {
    int ownClicks = 0;
    const auto plain = NxText::create(0, 0, 40, "x");
    // A button with its own callback, which the stepper must replace.
    const auto plus = NxUITypedButton::create(5, 5, [&] { ++ownClicks; });
    plus->loadGraphicSlice9(std::nullopt, 30, 30);
    const auto s = own(NxUINumericStepper::create(50, 60, 2, 1, 0, 10, 0, 1, plain, plus));
    EXPECT_EQ(s->text_field, plain);
    EXPECT_EQ(plain->text, "1");
    EXPECT_EQ(plain->x, 50);
    EXPECT_EQ(s->button_plus, plus);
    EXPECT_FALSE(plus->broadcastToNxUI);
    const double side = static_cast<int32_t>(plain->get_height()) + 2;
    EXPECT_EQ(plus->get_height(), side);
    // A plain text is framed by nothing: the buttons sit right at its edge.
    EXPECT_EQ(plus->x, 50 + plain->get_width());
    EXPECT_EQ(plus->y, 60);
    plus->onUp->fire();
    EXPECT_EQ(ownClicks, 0);
    // Firing plus steps by 2 from 1 to 3 and skips the button's own callback.
    EXPECT_EQ(s->value, 3);

    // The color reaches the field, the stepper and the buttons.
    s->set_color(0x123456);
    EXPECT_EQ(plain->color, 0x123456u);
    EXPECT_EQ(s->color, 0x123456u);
    EXPECT_EQ(plus->color, 0x123456u);

    const auto stepper = own(NxUINumericStepper::create());
    stepper->set_color(0x00FF00);
    // On the default input field the color goes to its background.
    EXPECT_EQ(field(stepper)->backgroundColor, 0x00FF00u);
    stepper->set_skipButtonUpdate(true);
    // set_skipButtonUpdate reaches both buttons.
    EXPECT_TRUE(stepper->button_plus->skipButtonUpdate);
    EXPECT_TRUE(stepper->button_minus->skipButtonUpdate);
}

}  // namespace
}  // namespace nova
