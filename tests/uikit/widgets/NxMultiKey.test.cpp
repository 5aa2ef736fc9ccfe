/*
 * Tests a key bound with optional lists of combination keys and forbidden keys, driven through an
 * input fixture whose backend takes key downs and ups and whose step() advances the input by one
 * step. pressWith holds the extra keys a step before the main key, records justPressed and pressed
 * in the step of the press and in the step after, then releases every key so the next row starts
 * from an empty keyboard. The tables cover which lists let the key count, that the base class
 * never counts, what destroy leaves behind, and how equals compares two inputs in one direction.
 */
#include "uikit/widgets/NxMultiKey.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/NxKey.hpp"
#include "tests/engine/input/InputFixture.hpp"

namespace nova {
namespace {

using Inputs = NxBaseMultiInput::Inputs;

// Wraps codes in a shared Inputs, so a row can pass nullptr for an absent list and list({}) for an
// empty one; the tables expect these two to behave differently.
std::shared_ptr<Inputs> list(std::initializer_list<int32_t> codes) { return std::make_shared<Inputs>(codes); }

class NxMultiKeyTest : public test::InputFixture {
protected:
    // Each test calls the fixture's start() before any key is sent.
    void SetUp() override { start(); }

    // What the key answered in a single step.
    struct Seen {
        bool justPressed = false;
        bool pressed = false;
    };

    /// Holds `held` from an earlier step, then presses the main key; what the key answered in
    /// the step of the press and in the step after. Every key is released afterwards.
    std::pair<Seen, Seen> pressWith(const NxBaseMultiInput& key, const std::vector<int32_t>& held) {
        // The held keys go down a full step before the main key, so they are already down in the
        // step where the press is judged.
        for (const auto code : held) backend.keyDown(code);
        step();
        std::vector<Seen> seen;
        // The hook captures seen by reference, so it is cleared to nullptr below while seen still
        // exists; with it set for exactly two steps, seen.at(0) is the press step and seen.at(1)
        // the step after.
        onStep = [&] { seen.push_back({key.justPressed(), key.pressed()}); };
        backend.keyDown(key.input);
        step();
        step();
        onStep = nullptr;
        // The main key and the held keys are released and two more steps run, so every key is up
        // before the next row.
        backend.keyUp(key.input);
        for (const auto code : held) backend.keyUp(code);
        step();
        step();
        return {seen.at(0), seen.at(1)};
    }
};

// Each row gives the two lists, the keys held and whether the TAB press counts. An absent list
// imposes nothing, an empty combination list never passes, an empty forbidden list never blocks,
// one combination key is enough, and one forbidden key is enough to block.
TEST_F(NxMultiKeyTest, CombinationAndForbiddenListsDecideTheKey) {
    struct Case {
        const char* what;
        std::shared_ptr<Inputs> combos;
        std::shared_ptr<Inputs> forbiddens;
        std::vector<int32_t> held;
        bool counts;
    };
    const int32_t shift = NxKey::SHIFT;
    const int32_t control = NxKey::CONTROL;
    const Case cases[] = {
        {"no lists", nullptr, nullptr, {}, true},
        {"no lists, shift held", nullptr, nullptr, {shift}, true},
        {"shift forbidden, plain", nullptr, list({shift}), {}, true},
        {"shift forbidden, shift held", nullptr, list({shift}), {shift}, false},
        {"shift required, plain", list({shift}), nullptr, {}, false},
        {"shift required, shift held", list({shift}), nullptr, {shift}, true},
        {"either of two, the second held", list({shift, control}), nullptr, {control}, true},
        {"empty combinations never pass", list({}), nullptr, {}, false},
        {"empty combinations, keys held", list({}), nullptr, {shift}, false},
        {"empty forbiddens never block", nullptr, list({}), {shift}, true},
        {"any forbidden key blocks", nullptr, list({control, shift}), {shift}, false},
        {"required and forbidden both met", list({shift}), list({control}), {shift}, true},
        {"required met, forbidden held", list({shift}), list({control}), {shift, control}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const NxMultiKey key(NxKey::TAB, c.combos, c.forbiddens);
        const auto [first, second] = pressWith(key, c.held);
        EXPECT_EQ(first.justPressed, c.counts);
        EXPECT_EQ(first.pressed, c.counts) << "pressed also holds in the step the key went down";
        // In the second step TAB is still down: pressed still equals counts, but justPressed must
        // be false in every row.
        EXPECT_FALSE(second.justPressed) << "just pressed lasts one step";
        EXPECT_EQ(second.pressed, c.counts);
    }
}

// A bare NxBaseMultiInput with only its input set answers false in both steps, even though nothing
// is held or forbidden.
TEST_F(NxMultiKeyTest, TheBaseClassNeverAnswersTrue) {
    NxBaseMultiInput base;
    base.input = NxKey::TAB;
    const auto [first, second] = pressWith(base, {});
    EXPECT_FALSE(first.justPressed);
    EXPECT_FALSE(first.pressed);
    EXPECT_FALSE(second.pressed);
}

// After destroy both list pointers are null, while the caller's own combos list still holds SHIFT.
// CONTROL, forbidden before destroy, is held here and the press still counts.
TEST_F(NxMultiKeyTest, DestroyLetsGoOfTheListsWithoutTouchingThemAndKeepsTheKey) {
    const auto combos = list({NxKey::SHIFT});
    NxMultiKey key(NxKey::TAB, combos, list({NxKey::CONTROL}));
    key.destroy();
    EXPECT_EQ(key.combos, nullptr);
    EXPECT_EQ(key.forbiddens, nullptr);
    EXPECT_EQ(key.input, NxKey::TAB);
    EXPECT_EQ(*combos, Inputs{NxKey::SHIFT});
    // Only the main key is tested now.
    EXPECT_TRUE(pressWith(key, {NxKey::CONTROL}).first.justPressed);
}

// a->equals(b) asks whether a's lists fit inside b's. Combinations compare as sets (a subset of b
// passes, order and repeats are ignored), and an absent list never matches an empty one. An empty
// forbidden list matches any list that is present, and a null b is never equal. A NxMultiKey and a
// plain base input are never equal, in either direction.
TEST(NxMultiKeyEquals, ComparesOneWayAndTellsAbsentFromEmptyLists) {
    struct Case {
        const char* what;
        std::shared_ptr<NxBaseMultiInput> a;
        std::shared_ptr<NxBaseMultiInput> b;
        bool equal;
    };
    const auto key = [](int32_t code, std::shared_ptr<Inputs> combos = nullptr,
                        std::shared_ptr<Inputs> forbiddens = nullptr) {
        return std::make_shared<NxMultiKey>(code, std::move(combos), std::move(forbiddens));
    };
    const auto base = [](int32_t code) {
        auto made = std::make_shared<NxBaseMultiInput>();
        made->input = code;
        return made;
    };
    const Case cases[] = {
        {"same key, no lists", key(9), key(9), true},
        {"other key", key(9), key(13), false},
        {"none", key(9), nullptr, false},
        {"a multi-key is not a base input", key(9), base(9), false},
        {"nor the other way", base(9), key(9), false},
        {"two base inputs", base(9), base(9), true},
        {"subset of combinations", key(9, list({16})), key(9, list({16, 17})), true},
        {"superset of combinations", key(9, list({16, 17})), key(9, list({16})), false},
        {"order and repetition do not matter", key(9, list({17, 16, 16})), key(9, list({16, 17})), true},
        {"absent against empty combinations", key(9), key(9, list({})), false},
        {"empty against absent forbiddens", key(9, nullptr, list({})), key(9), false},
        {"empty against anything present", key(9, nullptr, list({})), key(9, nullptr, list({16})), true},
        {"forbiddens compared too", key(9, nullptr, list({16})), key(9, nullptr, list({17})), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a->equals(c.b), c.equal);
    }
}

}  // namespace
}  // namespace nova
