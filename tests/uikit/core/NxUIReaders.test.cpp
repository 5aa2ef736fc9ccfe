/*
 * Checks two readers a layout uses on its elements. _loadColor turns a colour attribute, or for a
 * matching element its value, into a 32-bit ARGB number with a default. _loadParams gathers param
 * children into a UIList, converted by their type word and ordered by an optional sort key. One
 * empty layout made in the fixture constructor serves every call; no document is loaded into it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <variant>

#include "UIFixture.hpp"
#include "uikit/core/NxUI.hpp"

namespace nova {
namespace {

using aster::XmlNode;

class NxUIReaders : public test::UIFixture {
protected:
    NxUIReaders() : ui(own(NxUI::create())) {}
    // Wraps the children in a button element, since _loadParams reads the param children of the
    // element it is given.
    std::optional<UIList> params(const std::string& children) {
        return ui->_loadParams(XmlNode::parse("<button>" + children + "</button>"));
    }
    std::shared_ptr<NxUI> ui;
};

// The value attribute is a fallback only when the element's name is exactly the attribute's name:
// color and over_color match, while text and Color do not. An empty attribute counts as missing.
// Six hex digits gain a 0xFF top byte, so 0x00ff00 gives 0xFF00FF00, while eight digits after #
// are kept as written. Names are looked up without regard to case.
TEST_F(NxUIReaders, ReadsColoursWithTheValueFallbackOnlyForAnElementNamedLikeTheAttribute) {
    struct Case {
        const char* element;
        const char* attribute;
        uint32_t expected;
    };
    const Case cases[] = {
        {R"(<text/>)", "color", 0xFFFFFFFF},
        {R"(<text color=""/>)", "color", 0xFFFFFFFF},
        {R"(<text color="0x00ff00"/>)", "color", 0xFF00FF00},
        {R"(<text color="#80102030"/>)", "color", 0x80102030},
        {R"(<text color="red"/>)", "color", static_cast<uint32_t>(*NxColor::fromString("RED"))},
        {R"(<color value="0xff0000"/>)", "color", 0xFFFF0000},
        {R"(<color color="" value="0x0000ff"/>)", "color", 0xFF0000FF},
        {R"(<color color="0x00ff00" value="0x0000ff"/>)", "color", 0xFF00FF00},
        {R"(<text value="0xff0000"/>)", "color", 0xFFFFFFFF},
        {R"(<Color value="0xff0000"/>)", "color", 0xFFFFFFFF},
        {R"(<over_color value="0x123456"/>)", "over_color", 0xFF123456},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui->_loadColor(XmlNode::parse(c.element), c.attribute), c.expected) << c.element;
    }
    // The third argument replaces the 0xFFFFFFFF default used when nothing is read.
    EXPECT_EQ(ui->_loadColor(XmlNode::parse("<text/>"), "color", 0x11223344), 0x11223344u);
}

TEST_F(NxUIReaders, AColourThatIsNoColourGivesTheDefault) {
    // Three hex digits and an unknown word are both rejected, giving the default: 0xFFFFFFFF here
    // and the passed 0x12 below.
    EXPECT_EQ(ui->_loadColor(XmlNode::parse(R"(<text color="0xfff"/>)")), 0xFFFFFFFFu);
    EXPECT_EQ(ui->_loadColor(XmlNode::parse(R"(<color name="up" value="ink"/>)"), "color", 0x12u), 0x12u);
}

// The type word is matched without regard to case. int reads hex, trims spaces, stops at trailing
// text and truncates 12.9 to 12, failing only when no number leads. bool is true only for true or
// 1. color and hex keep the ARGB bits as int32. An unknown word such as widget keeps the raw
// string.
TEST_F(NxUIReaders, ConvertsParamsByTheirTypeWord) {
    struct Case {
        const char* param;
        UIValue expected;
    };
    const Case cases[] = {
        {R"(<param type="Int" value="12"/>)", int32_t{12}},
        {R"(<param type="int" value="0x1F"/>)", int32_t{31}},
        {R"(<param type="int" value=" -7 "/>)", int32_t{-7}},
        {R"(<param type="int" value="-7px"/>)", int32_t{-7}},
        {R"(<param type="int" value="12.9"/>)", int32_t{12}},
        {R"(<param type="int" value="abc"/>)", std::monostate{}},
        {R"(<param type="float" value="2.5"/>)", 2.5},
        {R"(<param type="float" value="2.5px"/>)", 2.5},
        {R"(<param type="bool" value="TRUE"/>)", true},
        {R"(<param type="boolean" value="1"/>)", true},
        {R"(<param type="bool" value="yes"/>)", false},
        {R"(<param type="color" value="0x00ff00"/>)", static_cast<int32_t>(0xFF00FF00u)},
        {R"(<param type="hex" value="0x80a0b0c0"/>)", static_cast<int32_t>(0x80A0B0C0u)},
        {R"(<param type="String" value="ok"/>)", std::string("ok")},
        {R"(<param type="widget" value="0x10"/>)", std::string("0x10")},
        {R"(<param type="string" value=""/>)", std::string()},
    };
    for (const auto& c : cases) {
        const auto list = params(c.param);
        ASSERT_TRUE(list) << c.param;
        ASSERT_EQ(list->size(), 1u) << c.param;
        EXPECT_EQ((*list)[0], c.expected) << c.param;
    }
    // A float that does not parse gives NaN, checked on its own because NaN never compares equal.
    const auto nan = params(R"(<param type="float" value="x"/>)");
    ASSERT_TRUE(nan && nan->size() == 1 && std::holds_alternative<double>((*nan)[0]));
    EXPECT_TRUE(std::isnan(std::get<double>((*nan)[0])));
}

// Only direct param children count, so having none, or only ones inside a params element, gives
// nullopt. Params lacking a type or a value are skipped, leaving a list that is present but empty.
TEST_F(NxUIReaders, NoParamChildGivesNoneAndIncompleteOnesAreSkipped) {
    EXPECT_FALSE(params(R"(<text/>)"));
    EXPECT_FALSE(params(R"(<params><param type="int" value="1"/></params>)"));
    const auto empty = params(R"(<param type="int"/><param value="3"/>)");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

// A value its type rejects still takes a slot holding monostate, so the fourth param stays at
// index 3.
TEST_F(NxUIReaders, AParamThatIsNoneOfItsTypeKeepsItsPlaceHoldingNone) {
    const auto list = params(R"(<param type="int" value="1"/><param type="color" value="nothing"/>)"
                             R"(<param type="int" value="x1"/><param type="int" value="0x1F"/>)");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 4u);
    EXPECT_EQ(std::get<int32_t>((*list)[0]), 1);
    EXPECT_TRUE(std::holds_alternative<std::monostate>((*list)[1]));
    EXPECT_TRUE(std::holds_alternative<std::monostate>((*list)[2]));
    EXPECT_EQ(std::get<int32_t>((*list)[3]), 31);
}

// A param without sort lands between sort -5 and sort 0. Equal keys keep document order, so two
// precedes also-two and first-unsorted precedes second-unsorted.
TEST_F(NxUIReaders, SortsParamsStablyByTheirKey) {
    const auto list = params(R"(<param type="string" value="two" sort="2"/>)"
                             R"(<param type="string" value="first-unsorted"/>)"
                             R"(<param type="string" value="zero" sort="0"/>)"
                             R"(<param type="string" value="second-unsorted"/>)"
                             R"(<param type="string" value="also-two" sort="2"/>)"
                             R"(<param type="string" value="minus" sort="-5"/>)");
    ASSERT_TRUE(list);
    const UIList expected{std::string("minus"), std::string("first-unsorted"), std::string("second-unsorted"),
                          std::string("zero"),  std::string("two"),            std::string("also-two")};
    EXPECT_EQ(*list, expected);
}

// sortParams returns -1, 1 or 0 from the first members alone. The second members, of different
// types in the third call, are never compared.
TEST_F(NxUIReaders, SortParamsComparesKeysOnly) {
    EXPECT_EQ(NxUI::sortParams({1, std::string("a")}, {2, std::string("a")}), -1);
    EXPECT_EQ(NxUI::sortParams({2, true}, {1, false}), 1);
    EXPECT_EQ(NxUI::sortParams({-1, int32_t{4}}, {-1, std::string("x")}), 0);
}

}  // namespace
}  // namespace nova
