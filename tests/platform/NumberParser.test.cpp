/*
 * Checks by table how NumberParser reads a float or a 32-bit integer from the front of a string,
 * and checks a few StringTools helpers. Each loop names its input with SCOPED_TRACE, so a failure
 * shows which row broke.
 */
#include "platform/text/NumberParser.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "platform/text/StringTools.hpp"

namespace aster {
namespace {

// NaN never equals itself, so rows that expect no number are checked with isnan rather than
// EXPECT_EQ.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct FloatCase {
    const char* text;
    double value;
};

// Reading stops at the first character that can't extend a number. "2e" gives 2 because an
// exponent without digits is dropped, "0x1F" gives 0 because only the leading zero is decimal, and
// an exponent that overflows gives infinity.
const FloatCase kFloats[] = {
    {"2.5px", 2.5}, {"1e3", 1000}, {"  -4", -4}, {"+7", 7}, {"5.", 5}, {".5", 0.5}, {"-.25", -0.25},
    {"2e", 2},      {"2e+", 2},    {"3E-2x", 0.03}, {"12.7.3", 12.7}, {"0x1F", 0}, {"\t\n8", 8},
    {"1e999", kInf}, {"-1e999", -kInf}, {"1e-999", 0}, {"0.0000001e-400", 0},
    {"", kNaN},     {"abc", kNaN}, {".", kNaN}, {"-", kNaN}, {"inf", kNaN}, {"nan", kNaN}, {"e5", kNaN},
    {"- 1", kNaN},
};

TEST(NumberParser, FloatReadsTheLongestLeadingDecimalNumber) {
    for (const auto& c : kFloats) {
        SCOPED_TRACE(c.text);
        const double got = NumberParser::parseFloat(c.text);
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(got)) << got;
        } else {
            EXPECT_EQ(got, c.value);
        }
    }
}

TEST(NumberParser, FloatIgnoresTheLocalesDecimalSeparator) {
    // The name is copied into a string because the pointer that setlocale returns may be
    // overwritten by the next call.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // A comma locale when the machine has one; the reading must not change either way.
    const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(NumberParser::parseFloat("1.5"), 1.5);
    EXPECT_EQ(NumberParser::parseFloat("1,5"), 1);
    if (switched) std::setlocale(LC_NUMERIC, before.c_str());
}

struct IntCase {
    const char* text;
    std::optional<int32_t> value;
};

// Hex of up to 32 bits keeps its bit pattern, so 0xFFFFFFFF gives -1. Longer hex and out-of-range
// decimal saturate to INT32_MAX or INT32_MIN. The nullopt rows have no digit where a number must
// start.
const IntCase kInts[] = {
    {"0x1F", 31},        {"0X1f", 31},       {"-0x1F", -31},    {"12.7", 12},   {"-12.9", -12},
    {"  42abc", 42},     {"+3", 3},          {"0xg", 0},        {"0x", 0},      {"007", 7},
    {"0xFFFFFFFF", -1},  {"0x80000000", INT32_MIN},             {"99999999999", INT32_MAX},
    {"-99999999999", INT32_MIN},             {"0x1FFFFFFFF", INT32_MAX},
    {"", std::nullopt},  {"abc", std::nullopt}, {"-", std::nullopt}, {".5", std::nullopt},
    {"x1", std::nullopt},
};

TEST(NumberParser, IntReadsHexAfter0xElseDecimalAndStopsAtTheFirstStrayCharacter) {
    for (const auto& c : kInts) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberParser::parseInt(c.text), c.value);
    }
}

TEST(StringTools, SplitKeepsEmptyPiecesAndCaseChangesLeaveNonAsciiBytes) {
    EXPECT_EQ(StringTools::split("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
    // An empty input gives one empty piece, not an empty vector.
    EXPECT_EQ(StringTools::split("", ","), (std::vector<std::string>{""}));
    EXPECT_EQ(StringTools::split("a==b==c", "=="), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(StringTools::toLowerCase("ÄbC"), "Äbc");
    EXPECT_EQ(StringTools::replace("aXbXc", "X", "--"), "a--b--c");
    EXPECT_EQ(StringTools::trim(" \t x y \n"), "x y");
}

}  // namespace
}  // namespace aster
