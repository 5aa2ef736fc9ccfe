/*
 * Checks the exact text NxSaveWriter::write produces for every kind of NxSaveValue. Each table
 * case pairs a builder lambda with its expected string. The cases show the format: one leading
 * letter per value, length-prefixed percent-encoded texts, a per-write string table that turns
 * repeated texts into R references, and a closing letter for each container. Further tests cover a
 * container repeated within one value and a class that supplies its own encoder. They also cover
 * the three ways a write fails with NxError: a function value, a cycle, and nesting deeper than
 * NxSaveValue::kMaxDepth.
 */
#include "engine/foundation/NxSaveWriter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxSaveObject.hpp"

using nova::NxError;
using nova::NxSaveObject;
using nova::NxSaveValue;
using nova::NxSaveWriter;

namespace {

// Sets the fields in the order given, and the writer keeps that order, so a case's expected text
// depends on the order of this list.
NxSaveValue object(std::vector<std::pair<std::string, NxSaveValue>> fields) {
    auto result = NxSaveObject::create();
    for (auto& [name, value] : fields) result->set(name, value);
    return result;
}

// The class has no fields and no encode function, so its instances take the plain c form rather
// than the custom C form.
const auto kThing = std::make_shared<const NxSaveValue::ClassType>(NxSaveValue::ClassType{"pkg.Thing", {}, {}});
const auto kKind = std::make_shared<const NxSaveValue::EnumType>(NxSaveValue::EnumType{"pkg.Kind", {"One", "Two"}});

// One table row: name labels the failure trace, make builds a fresh value on each run, and text is
// the exact expected output.
struct WriteCase {
    const char* name;
    std::function<NxSaveValue()> make;
    std::string text;
};

// NaN, minus infinity and plus infinity each get a single letter with no payload: k, m and p.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Integers are written as z for 0 and as i otherwise. A double that is whole and lies between -1
// and 255 is also written as an integer: 255.0 gives i255, but 256.0 gives d256 and -2.0 gives
// d-2. Other doubles keep up to fifteen significant digits, so 0.1 + 0.2 becomes d0.3. They switch
// to exponent form from 1e15 upward and from 1e-5 downward, while 1e-4 stays fixed.
const WriteCase kWriteCases[] = {
    // Scalars.
    {"empty value", [] { return NxSaveValue(); }, "n"},
    {"true", [] { return NxSaveValue(true); }, "t"},
    {"false", [] { return NxSaveValue(false); }, "f"},
    {"zero", [] { return NxSaveValue(0); }, "z"},
    {"negative integer", [] { return NxSaveValue(-5); }, "i-5"},
    {"largest integer", [] { return NxSaveValue(2147483647); }, "i2147483647"},
    {"smallest integer", [] { return NxSaveValue(std::numeric_limits<int32_t>::min()); }, "i-2147483648"},
    // Float text and floats held as integers.
    {"half", [] { return NxSaveValue(0.5); }, "d0.5"},
    {"100.25", [] { return NxSaveValue(100.25); }, "d100.25"},
    {"float one is an integer", [] { return NxSaveValue(1.0); }, "i1"},
    {"float 255 is an integer", [] { return NxSaveValue(255.0); }, "i255"},
    {"float -1 is an integer", [] { return NxSaveValue(-1.0); }, "i-1"},
    {"float zero is an integer", [] { return NxSaveValue(0.0); }, "z"},
    {"float minus zero is an integer", [] { return NxSaveValue(-0.0); }, "z"},
    {"float 256 stays a float", [] { return NxSaveValue(256.0); }, "d256"},
    {"float -2 stays a float", [] { return NxSaveValue(-2.0); }, "d-2"},
    {"1e21", [] { return NxSaveValue(1e21); }, "d1e+21"},
    {"1e15", [] { return NxSaveValue(1e15); }, "d1e+15"},
    {"fifteen digits", [] { return NxSaveValue(123456789012345.0); }, "d123456789012345"},
    {"1e-7", [] { return NxSaveValue(0.0000001); }, "d1e-07"},
    {"1e-5", [] { return NxSaveValue(0.00001); }, "d1e-05"},
    {"1e-4", [] { return NxSaveValue(0.0001); }, "d0.0001"},
    {"rounded to fifteen digits", [] { return NxSaveValue(0.1 + 0.2); }, "d0.3"},
    {"a third", [] { return NxSaveValue(1.0 / 3.0); }, "d0.333333333333333"},
    {"negative fraction", [] { return NxSaveValue(-2.75); }, "d-2.75"},
    {"huge", [] { return NxSaveValue(1.7976931348623157e308); }, "d1.79769313486232e+308"},
    {"not a number", [] { return NxSaveValue(kNaN); }, "k"},
    {"minus infinity", [] { return NxSaveValue(-kInf); }, "m"},
    {"plus infinity", [] { return NxSaveValue(kInf); }, "p"},
    // Texts: percent-encoding of everything but letters, digits and ! ' ( ) * - . _
    {"plain text", [] { return NxSaveValue("hi"); }, "y2:hi"},
    {"empty text", [] { return NxSaveValue(""); }, "y0:"},
    {"space and plus", [] { return NxSaveValue("a+b c"); }, "y9:a%2Bb%20c"},
    {"kept punctuation", [] { return NxSaveValue("!'()*-._"); }, "y8:!'()*-._"},
    {"encoded punctuation", [] { return NxSaveValue("~%:/"); }, "y12:%7E%25%3A%2F"},
    {"two-byte UTF-8", [] { return NxSaveValue("\xC3\xA9"); }, "y6:%C3%A9"},
    {"three-byte UTF-8", [] { return NxSaveValue("\xE6\x97\xA5x"); }, "y10:%E6%97%A5x"},
    {"control byte", [] { return NxSaveValue(std::string("\0\n", 2)); }, "y6:%00%0A"},
    // Objects and the one string table for names and values.
    {"empty object", [] { return NxSaveValue::object(); }, "og"},
    {"one integer field", [] { return object({{"a", 1}}); }, "oy1:ai1g"},
    {"text with a space", [] { return object({{"name", "x y"}}); }, "oy4:namey5:x%20yg"},
    {"repeated value text", [] { return object({{"a", "hi"}, {"b", "hi"}}); }, "oy1:ay2:hiy1:bR1g"},
    {"value equal to its key", [] { return object({{"hi", "hi"}}); }, "oy2:hiR0g"},
    {"key shared across nesting", [] { return object({{"a", object({{"a", "a"}})}}); }, "oy1:aoR0R0gg"},
    {"empty text twice", [] { return NxSaveValue::list({"", ""}); }, "ay0:R0h"},
    {"field order kept", [] { return object({{"z", 0}, {"a", true}}); }, "oy1:zzy1:atg"},
    // Lists and runs of empty elements.
    {"empty list", [] { return NxSaveValue::list(); }, "ah"},
    {"one empty element between", [] { return NxSaveValue::list({1, {}, 2}); }, "ai1ni2h"},
    {"two empty elements between", [] { return NxSaveValue::list({1, {}, {}, 2}); }, "ai1u2i2h"},
    {"three empty at the end", [] { return NxSaveValue::list({1, {}, {}, {}}); }, "ai1u3h"},
    {"one empty only", [] { return NxSaveValue::list({{}}); }, "anh"},
    {"empty runs at both ends", [] { return NxSaveValue::list({{}, {}, "x", {}}); }, "au2y1:xnh"},
    {"twelve empty", [] { return NxSaveValue::list(NxSaveValue::List(12)); }, "au12h"},
    {"false is not empty", [] { return NxSaveValue::list({false, 0, {}}); }, "afznh"},
    {"linked list has no runs", [] { return NxSaveValue::linkedList({1, {}, {}}); }, "li1nnh"},
    // Maps.
    {"map by text", [] { return NxSaveValue::stringMap({{"k", true}}); }, "by1:kth"},
    {"map by text shares the table", [] { return NxSaveValue::stringMap({{"k", "k"}}); }, "by1:kR0h"},
    {"map by integer", [] { return NxSaveValue::intMap({{1, "x"}, {-2, 0}}); }, "q:-2z:1y1:xh"},
    {"empty map by integer", [] { return NxSaveValue::intMap(); }, "qh"},
    {"map by object", [] { return NxSaveValue::objectMap({{NxSaveValue::object(), 1}}); }, "Mogi1h"},
    // Dates and byte blocks.
    {"date", [] { return NxSaveValue::date(1500000000000.0); }, "v1500000000000"},
    {"date zero", [] { return NxSaveValue::date(0); }, "v0"},
    {"date with fraction", [] { return NxSaveValue::date(1.5); }, "v1.5"},
    {"no bytes", [] { return NxSaveValue::bytes({}); }, "s0:"},
    {"one byte", [] { return NxSaveValue::bytes({0xFF}); }, "s2::w"},
    {"two bytes", [] { return NxSaveValue::bytes({0xFB, 0xFF}); }, "s3:%:8"},
    {"three bytes", [] { return NxSaveValue::bytes({1, 2, 3}); }, "s4:AQID"},
    {"four bytes", [] { return NxSaveValue::bytes({0, 0, 0, 0}); }, "s6:AAAAAA"},
    // Classes, enumerations and their values.
    {"class", [] { return NxSaveValue::classType(kThing); }, "Ay9:pkg.Thing"},
    {"enumeration", [] { return NxSaveValue::enumType(kKind); }, "By8:pkg.Kind"},
    {"enumeration value", [] { return NxSaveValue::enumValue(kKind, "Two", {5}); }, "wy8:pkg.Kindy3:Two:1i5"},
    {"enumeration value without arguments", [] { return NxSaveValue::enumValue(kKind, "One"); },
     "wy8:pkg.Kindy3:One:0"},
    {"instance", [] { return NxSaveValue::instance(kThing, object({{"x", 1}}).asObject()); },
     "cy9:pkg.Thingy1:xi1g"},
    {"class name shares the table",
     [] { return NxSaveValue::list({"pkg.Thing", NxSaveValue::instance(kThing)}); }, "ay9:pkg.ThingcR0gh"},
};

}  // namespace

// A text is written as y, then the decimal length of its encoded form, a colon and the encoded
// text, so "a+b c" gives y9:. A text seen again, whether key or value, becomes R plus the index of
// its first appearance, counted from 0 across the whole write. In lists a single empty element is
// n and a run of two or more is u plus the count; linked lists write every empty element as n.
TEST(NxSaveWriter, WritesEveryFormExactly) {
    for (const auto& c : kWriteCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NxSaveWriter::write(c.make()), c.text);
    }
}

// Containers are not shared the way texts are. The second copy of the object is written out again,
// and only its key "k" turns into R0.
TEST(NxSaveWriter, ARepeatedContainerIsWrittenInFullEachTime) {
    NxSaveValue shared = object({{"k", 1}});
    EXPECT_EQ(NxSaveWriter::write(NxSaveValue::list({shared, shared})), "aoy1:ki1goR0i1gh");
}

// The string table lasts for one call only, so writing the same value twice gives identical text
// with R0 both times.
TEST(NxSaveWriter, EachWriteStartsAFreshStringTable) {
    NxSaveValue value = object({{"a", "a"}});
    EXPECT_EQ(NxSaveWriter::write(value), "oy1:aR0g");
    EXPECT_EQ(NxSaveWriter::write(value), "oy1:aR0g");
}

// For a class with an encode function the form is C, the class name, whatever encode writes
// through writeValue and writeString, then g. The name written by encode is already in the table
// from the header, so it comes out as R0.
TEST(NxSaveWriter, AClassWithItsOwnEncodingWritesBetweenNameAndEnd) {
    auto pointClass = std::make_shared<NxSaveValue::ClassType>();
    pointClass->name = "geo.Pt";
    pointClass->encode = [](NxSaveWriter& writer, const NxSaveValue::Instance& instance) {
        writer.writeValue(instance.fields->get("x"));
        writer.writeValue(instance.fields->get("y"));
        writer.writeString("geo.Pt");
    };
    NxSaveValue point = NxSaveValue::instance(pointClass, object({{"x", 3}, {"y", 2.5}}).asObject());
    EXPECT_EQ(NxSaveWriter::write(point), "Cy6:geo.Pti3d2.5R0g");
}

// A function anywhere in the value must make write throw NxError with this message rather than
// return partial text. The cases place it at the top, in an object field, and two lists deep.
TEST(NxSaveWriter, FunctionsCannotBeWrittenAndNoTextComesBack) {
    const NxSaveValue cases[] = {
        NxSaveValue::function([] {}),
        object({{"ok", 1}, {"callback", NxSaveValue::function([] {})}}),
        NxSaveValue::list({1, NxSaveValue::list({NxSaveValue::function([] {})})}),
    };
    for (const auto& value : cases) {
        try {
            std::string text = NxSaveWriter::write(value);
            // Reaching this line means write returned text instead of throwing.
            ADD_FAILURE() << "wrote " << text;
        } catch (const NxError& error) {
            EXPECT_STREQ(error.what(), "Cannot serialize function");
        }
    }
}

// Two cycles must both be refused with NxError rather than recursing without end: a list that
// contains itself, and an object and a map that hold each other.
TEST(NxSaveWriter, AContainerThatHoldsItselfFailsInsteadOfRecursingForever) {
    NxSaveValue list = NxSaveValue::list({1});
    list.asList()->push_back(list);
    EXPECT_THROW((void)NxSaveWriter::write(list), NxError);
    list.asList()->clear();  // break the cycle so the test does not leak

    NxSaveValue outer = NxSaveValue::object();
    NxSaveValue inner = NxSaveValue::stringMap();
    outer.asObject()->set("inner", inner);
    (*inner.asStringMap())["outer"] = outer;
    EXPECT_THROW((void)NxSaveWriter::write(outer), NxError);
    inner.asStringMap()->clear();
}

TEST(NxSaveWriter, NestingIsLimitedToWhatTheReaderAccepts) {
    // Wraps the integer 1 in depth lists, so depth counts list levels only.
    auto nested = [](int depth) {
        NxSaveValue value = 1;
        for (int i = 0; i < depth; ++i) value = NxSaveValue::list({value});
        return value;
    };
    // Exactly kMaxDepth levels are written; one level more throws.
    EXPECT_NO_THROW((void)NxSaveWriter::write(nested(NxSaveValue::kMaxDepth)));
    EXPECT_THROW((void)NxSaveWriter::write(nested(NxSaveValue::kMaxDepth + 1)), NxError);
}
