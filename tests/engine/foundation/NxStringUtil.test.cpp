/*
 * Tests NxStringUtil's class-name lookup, package formatting, debug-string building and
 * integer-list parsing. The small sample hierarchy gives polymorphic types in a known namespace,
 * so run-time names can be checked as dotted paths such as nova.sample.Circle. The pair helper
 * draws LabelValuePair objects from the shared pool. Several tests then check that getDebugString
 * empties those pairs and hands them back to the pool, which returns them last in, first out.
 */
#include "engine/foundation/NxStringUtil.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "engine/foundation/NxError.hpp"

namespace nova {
namespace sample {

// The virtual destructor makes Shape polymorphic, so a name taken through a Shape pointer resolves
// to the derived class.
struct Shape {
    virtual ~Shape() = default;
};
struct Circle : Shape {};
// The template lets ClassNameLeavesTemplateArgumentsOut check that an instantiation's arguments
// are dropped from its name.
template <class T>
struct Box : Shape {};
// Used only by RegisteredClassNameReplacesTheDerivedOne, which registers a name for it.
struct Named : Shape {};

}  // namespace sample

namespace {

using Pairs = std::vector<std::shared_ptr<LabelValuePair>>;

// Takes the pair from the pool instead of constructing one, so the pool tests can compare what
// comes back with what went out.
std::shared_ptr<LabelValuePair> pair(const char* label, LabelValuePair::Value value) {
    auto p = LabelValuePair::_pool().get();
    p->label = label;
    p->value = std::move(value);
    return p;
}

// A Shape pointer holding a Circle yields the Circle name, with "::" shown as ".". The simple form
// keeps only the last segment, and a raw pointer answers the same as a shared_ptr.
TEST(NxStringUtil, ClassNameOfAnObjectIsItsRunTimeClass) {
    std::shared_ptr<sample::Shape> shape = std::make_shared<sample::Circle>();
    EXPECT_EQ(NxStringUtil::getClassName(shape), "nova.sample.Circle");
    EXPECT_EQ(NxStringUtil::getClassName(shape, true), "Circle");
    EXPECT_EQ(NxStringUtil::getClassName(shape.get(), true), "Circle");
}

TEST(NxStringUtil, ClassNameOfAClassEqualsThatOfItsInstances) {
    auto circle = std::make_shared<sample::Circle>();
    EXPECT_EQ(NxStringUtil::getClassName(typeid(sample::Circle)), NxStringUtil::getClassName(circle));
    EXPECT_EQ(NxStringUtil::getClassName(typeid(sample::Circle), true), "Circle");
}

TEST(NxStringUtil, ClassNameLeavesTemplateArgumentsOut) {
    std::shared_ptr<sample::Shape> box = std::make_shared<sample::Box<sample::Circle>>();
    EXPECT_EQ(NxStringUtil::getClassName(box), "nova.sample.Box");
    EXPECT_EQ(NxStringUtil::getClassName(box, true), "Box");
}

TEST(NxStringUtil, ClassNameOfAnEmptyReferenceIsMissing) {
    // Both an empty shared_ptr and a null raw pointer give no name at all, not an empty string.
    EXPECT_EQ(NxStringUtil::getClassName(std::shared_ptr<sample::Shape>()), std::nullopt);
    EXPECT_EQ(NxStringUtil::getClassName(static_cast<const sample::Shape*>(nullptr), true), std::nullopt);
}

TEST(NxStringUtil, RegisteredClassNameReplacesTheDerivedOne) {
    // A registered name is returned exactly as given in place of the derived one, and its simple
    // form is the text after the last dot.
    NxStringUtil::registerClassName(typeid(sample::Named), "nova.input.mouse._NxMouse.GraphicCursor");
    auto named = std::make_shared<sample::Named>();
    EXPECT_EQ(NxStringUtil::getClassName(named), "nova.input.mouse._NxMouse.GraphicCursor");
    EXPECT_EQ(NxStringUtil::getClassName(named, true), "GraphicCursor");
}

// Every "::" becomes "." while a lone ":" stays. Simple mode keeps the text after the last dot, so
// "ends." gives "", and a missing input stays missing.
TEST(NxStringUtil, FormatPackage) {
    struct Case {
        std::optional<std::string> text;
        bool simple;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"nova::NxSprite", false, "nova.NxSprite"},
        {"nova::NxSprite", true, "NxSprite"},
        {"nova.system.frontEnds.PluginFrontEnd", true, "PluginFrontEnd"},
        {"NxSprite", true, "NxSprite"},
        {"a::b.c::d", false, "a.b.c.d"},
        {"a:b", false, "a:b"},
        {"ends.", true, ""},
        {"", true, ""},
        {std::nullopt, false, std::nullopt},
        {std::nullopt, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("<missing>"));
        EXPECT_EQ(NxStringUtil::formatPackage(c.text, c.simple), c.expected);
    }
}

// Pairs print as "(label: value | …)". Doubles are rounded to `precision` places with trailing
// zeros dropped, so 16.0 prints as 16. -0.0005 at three places prints 0 rather than -0, a missing
// value prints null, 1e21 switches to exponent form, a " | " inside text is left alone, and
// trailing spaces of the last value are trimmed.
TEST(NxStringUtil, DebugStringFormat) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, LabelValuePair::Value>> pairs;
        int32_t precision;
        const char* expected;
    };
    const Case cases[] = {
        {"single integer", {{"w", int32_t{16}}}, 3, "(w: 16)"},
        {"whole float", {{"w", 16.0}}, 3, "(w: 16)"},
        {"mixed",
         {{"x", 10.12345}, {"y", int32_t{20}}, {"visible", true}},
         3,
         "(x: 10.123 | y: 20 | visible: true)"},
        {"rounded to precision", {{"e", 2.71828}}, 3, "(e: 2.718)"},
        {"half rounds up", {{"h", -0.0005}}, 3, "(h: 0)"},
        {"other precision", {{"e", 2.71828}}, 1, "(e: 2.7)"},
        {"zero precision", {{"e", 2.71828}}, 0, "(e: 3)"},
        {"text unchanged", {{"name", std::string("a | b")}}, 3, "(name: a | b)"},
        {"missing value", {{"path", std::monostate{}}}, 3, "(path: null)"},
        {"false flag", {{"alive", false}}, 3, "(alive: false)"},
        {"trailing white space of the last value", {{"t", std::string("end  ")}}, 3, "(t: end)"},
        {"large number", {{"big", 1e21}}, 3, "(big: 1e+21)"},
        {"negative", {{"v", -12.5}}, 3, "(v: -12.5)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pairs pairs;
        for (const auto& [label, value] : c.pairs) pairs.push_back(pair(label, value));
        EXPECT_EQ(NxStringUtil::formatDebugString(pairs, c.precision), c.expected);
    }
}

TEST(NxStringUtil, DebugStringUsesTheEngineSettingOfThreePlaces) {
    // getDebugString uses the engine's debugPrecision() of 3, so 1.23456 rounds to 1.235.
    EXPECT_EQ(debugPrecision(), 3);
    EXPECT_EQ(NxStringUtil::getDebugString({pair("x", 1.23456), pair("y", std::string("up"))}),
              "(x: 1.235 | y: up)");
}

// After formatting, each pair has its label cleared and its value reset to monostate, and it is
// back in the pool.
TEST(NxStringUtil, DebugStringReturnsEveryPairEmptiedToThePool) {
    Pairs pairs{pair("a", 1.0), pair("b", std::string("two")), pair("c", true)};
    static_cast<void>(NxStringUtil::getDebugString(pairs));
    for (const auto& p : pairs) {
        EXPECT_FALSE(p->label.has_value());
        EXPECT_TRUE(std::holds_alternative<std::monostate>(p->value));
    }
    // Last in, first out: the pool hands them back in reverse.
    auto& pool = LabelValuePair::_pool();
    EXPECT_EQ(pool.get(), pairs[2]);
    EXPECT_EQ(pool.get(), pairs[1]);
    EXPECT_EQ(pool.get(), pairs[0]);
}

// The second listing reads the pair after it was already emptied, so it prints "null: null". The
// pool stores it once: the get after it yields a different object.
TEST(NxStringUtil, DebugStringOfAPairListedTwiceStoresItOnce) {
    auto twice = pair("n", int32_t{1});
    EXPECT_EQ(NxStringUtil::getDebugString({twice, twice}), "(n: 1 | null: null)");
    auto& pool = LabelValuePair::_pool();
    EXPECT_EQ(pool.get(), twice);
    EXPECT_NE(pool.get(), twice);
}

// A pair whose label was never set prints its label as null.
TEST(NxStringUtil, DebugStringPrintsAMissingLabelAsNull) {
    auto p = LabelValuePair::_pool().get();
    p->value = 2.0;
    EXPECT_EQ(NxStringUtil::getDebugString({p}), "(null: 2)");
}

TEST(NxStringUtil, DebugStringOfNoPairsIsEmptyParentheses) {
    EXPECT_EQ(NxStringUtil::getDebugString({}), "()");
}

// A null entry throws NxError, and the earlier pair still holds its label, so the check runs
// before any pair is emptied.
TEST(NxStringUtil, DebugStringWithAnEmptyPairFailsBeforeReturningAny) {
    auto first = pair("a", 1.0);
    EXPECT_THROW(static_cast<void>(NxStringUtil::getDebugString({first, nullptr})), NxError);
    EXPECT_EQ(first->label, "a");
}

// Text is split on commas and each piece is trimmed. A piece may take a sign and a 0x or 0X prefix
// for hex, and its leading digits are read while the rest is ignored. A piece with no digits gives
// 0, "010" stays decimal 10, and values outside int32 clamp, so 0xFFFFFFFF (4294967295) becomes
// INT32_MAX. An empty or missing text gives no array.
TEST(NxStringUtil, ToIntArray) {
    using Ints = std::vector<int32_t>;
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        std::optional<std::string> text;
        std::optional<Ints> expected;
    };
    const Case cases[] = {
        {"1,2,3", Ints{1, 2, 3}},
        {"4, x,0x10", Ints{4, 0, 16}},
        {"6,6,11,11", Ints{6, 6, 11, 11}},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
        {",", Ints{0, 0}},
        {"3000000000", Ints{kMax}},
        {"-3000000000", Ints{kMin}},
        {"2147483647,-2147483648", Ints{kMax, kMin}},
        {"99999999999999999999999", Ints{kMax}},
        {"0xFFFFFFFF", Ints{kMax}},
        {"0X1f,-0x10,+7", Ints{31, -16, 7}},
        {" \t 12 ", Ints{12}},
        {"12abc,3.9", Ints{12, 3}},
        {"010", Ints{10}},
        {"0x,0xg,-", Ints{0, 0, 0}},
        {"- 5", Ints{0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("<missing>"));
        EXPECT_EQ(NxStringUtil::toIntArray(c.text), c.expected);
    }
}

}  // namespace
}  // namespace nova
