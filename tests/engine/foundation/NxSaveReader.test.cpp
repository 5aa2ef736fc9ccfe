/*
 * Tests NxSaveReader::read on the text save format, checked mostly against NxSaveWriter::write for
 * round trips. The fixed kThing and kKind types, handed out by resolver, let classes and
 * enumerations resolve while other names fail. failure turns each outcome into one comparable
 * string: the NxError message, or "read: " plus the rewritten value. The tests cover error
 * messages, scalar kinds, percent-decoded text, runs of empty list elements, back-references,
 * maps, bytes, local-time dates, custom class decoding, the nesting limit, a full round trip and a
 * seeded run of mutated texts.
 */
#include "engine/foundation/NxSaveReader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxSaveObject.hpp"
#include "engine/foundation/NxSaveWriter.hpp"
#include "tests/fuzz/SaveReaderProperty.hpp"

using nova::NxError;
using nova::NxSaveObject;
using nova::NxSaveReader;
using nova::NxSaveValue;
using nova::NxSaveWriter;
using Kind = NxSaveValue::Kind;

namespace {

// The types are made once and returned as the same pointers, so later tests can compare identity
// with EXPECT_EQ.
const auto kThing = std::make_shared<const NxSaveValue::ClassType>(NxSaveValue::ClassType{"pkg.Thing", {}, {}});
const auto kKind = std::make_shared<const NxSaveValue::EnumType>(NxSaveValue::EnumType{"pkg.Kind", {"One", "Two"}});

NxSaveReader::Resolver resolver() {
    NxSaveReader::Resolver result;
    // Any name other than the known one resolves to nullptr, which the reader reports as "Class
    // not found" or "Enum not found".
    result.resolveClass = [](const std::string& name) { return name == "pkg.Thing" ? kThing : nullptr; };
    result.resolveEnum = [](const std::string& name) { return name == "pkg.Kind" ? kKind : nullptr; };
    return result;
}

std::string failure(const std::string& text) {
    try {
        NxSaveValue value = NxSaveReader::read(text, resolver());
        // The "read: " prefix keeps a text that reads successfully from matching an expected error
        // message by chance.
        return "read: " + NxSaveWriter::write(value);
    } catch (const NxError& error) {
        return error.what();
    }
}

}  // namespace

TEST(NxSaveReader, BadTextsFailWithTheirMessages) {
    struct Case {
        std::string text;
        std::string message;
    };
    // A position names the index of the offending character, and a missing character is reported
    // at the text's length, so "oy1:a" fails at position 5. An x tag throws the value read after
    // it as its message, so "xi42" gives "42".
    const Case cases[] = {
        {"Z", "Invalid char Z at position 0"},
        {"aZh", "Invalid char Z at position 1"},
        {"oy1:a?", "Invalid char ? at position 5"},
        {"", "Invalid char (end of text) at position 0"},
        {"a", "Invalid char (end of text) at position 1"},
        {"l", "Invalid char (end of text) at position 1"},
        {"oy1:a", "Invalid char (end of text) at position 5"},
        {"y5:ab", "Invalid string length"},
        {"y2ab", "Invalid string length"},
        {"y-1:ab", "Invalid string length"},
        {"y3", "Invalid string length"},
        {"R0", "Invalid string reference"},
        {"ay1:aR1h", "Invalid string reference"},
        {"ay1:aR-1h", "Invalid string reference"},
        {"oy1:ai1", "Invalid object"},
        {"o", "Invalid object"},
        {"oi1i2g", "Invalid object key"},
        {"onzg", "Invalid object key"},
        {"r0", "Invalid reference"},
        {"aogr5h", "Invalid reference"},
        {"q:1i1x", "Invalid IntMap format"},
        {"q", "Invalid IntMap format"},
        {"q1i1h", "Invalid IntMap format"},
        {"s3:AB", "Invalid bytes length"},
        {"s2AB", "Invalid bytes length"},
        {"s-1:", "Invalid bytes length"},
        {"s2:A!", "Invalid bytes at position 4"},
        {"cy3:Fooy1:xzg", "Class not found Foo"},
        {"Cy3:Foog", "Class not found Foo"},
        {"Ay3:Foo", "Class not found Foo"},
        {"ci5g", "Class not found 5"},
        {"By3:Foo", "Enum not found Foo"},
        {"wy3:Fooy1:A:0", "Enum not found Foo"},
        {"jy3:Foo:0:0", "Enum not found Foo"},
        {"wy8:pkg.Kindy3:Two1i5", "Invalid enum format"},
        {"wy8:pkg.Kindi3:0", "Invalid enum format"},
        {"wy8:pkg.Kindy5:Three:0", "Unknown enum constructor pkg.Kind.Three"},
        {"jy8:pkg.Kind:5:0", "Unknown enum index pkg.Kind@5"},
        {"jy8:pkg.Kind:-1:0", "Unknown enum index pkg.Kind@-1"},
        {"Cy9:pkg.Thingg", "Invalid custom data"},
        {"xy4:boom", "boom"},
        {"xi42", "42"},
        {"bi1zh", "Invalid map key"},
        {"v2024-01-0", "Invalid date at position 1"},
        {"v2024-01-01T00:00:00", "Invalid date at position 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text: " + c.text);
        EXPECT_EQ(failure(c.text), c.message);
    }
}

TEST(NxSaveReader, ScalarsReadAsTheirKinds) {
    struct Case {
        std::string text;
        Kind kind;
        double number;
    };
    // An integer read stops at the first non-digit and gives 0 with no digits. It wraps at 32
    // bits: 2147483648 becomes −2147483648, and 4294967297 (2³² + 1) becomes 1. d1e-400 underflows
    // to 0, a whole number in range, so it is held as an Int.
    const Case cases[] = {
        {"z", Kind::Int, 0},
        {"i", Kind::Int, 0},             // no digits
        {"i-", Kind::Int, 0},
        {"i12abc", Kind::Int, 12},       // the rest is ignored
        {"i-2147483648", Kind::Int, -2147483648.0},
        {"i2147483648", Kind::Int, -2147483648.0},  // 32-bit arithmetic wraps
        {"i4294967297", Kind::Int, 1},
        {"d2.5", Kind::Float, 2.5},
        {"d+2.5", Kind::Float, 2.5},
        {"d1e21", Kind::Float, 1e21},
        {"d1E-7", Kind::Float, 1e-7},
        {"d1", Kind::Int, 1},            // a whole float in -1..255 is held as an integer
        {"d-1", Kind::Int, -1},
        {"d256", Kind::Float, 256},
        {"d1.5.5", Kind::Float, 1.5},
        {"d1e400", Kind::Float, INFINITY},
        {"d-1e400", Kind::Float, -INFINITY},
        {"d1e-400", Kind::Int, 0},
        {"p", Kind::Float, INFINITY},
        {"m", Kind::Float, -INFINITY},
        {"v1500000000000", Kind::Date, 1500000000000.0},
        {"v-5", Kind::Date, -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text: " + c.text);
        NxSaveValue value = NxSaveReader::read(c.text);
        EXPECT_EQ(value.kind(), c.kind);
        // Non-date kinds, ints included, are compared through asFloat, so one number column serves
        // every case.
        EXPECT_EQ(c.kind == Kind::Date ? value.asDate() : value.asFloat(), c.number);
    }
    // An unknown-number tag and a float with no readable digits both give NaN, which cannot be
    // compared with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(NxSaveReader::read("k").asFloat()));
    EXPECT_TRUE(std::isnan(NxSaveReader::read("d").asFloat(0)));
    EXPECT_TRUE(std::isnan(NxSaveReader::read("d-.e").asFloat(0)));
    EXPECT_TRUE(NxSaveReader::read("t").asBool());
    EXPECT_FALSE(NxSaveReader::read("f").asBool(true));
    EXPECT_TRUE(NxSaveReader::read("n").isNull());
}

TEST(NxSaveReader, TextsAreDecoded) {
    struct Case {
        std::string text;
        std::string value;
    };
    // The length counts encoded characters, not decoded ones: "%2B" takes three and yields one
    // "+". Characters past the length are ignored.
    const Case cases[] = {
        {"y0:", ""},
        {"y3:a+b", "a b"},          // a bare plus is a space
        {"y3:%2B", "+"},
        {"y6:%C3%A9", "\xC3\xA9"},
        {"y3:%e9", "\xE9"},          // lower-case digits
        {"y5:%41%4", "A%4"},         // a percent sign without two more characters stays
        {"y2:%4", "%4"},
        {"y3:%zz", std::string(1, '\0')},  // digits that are no hex digits count as 0
        {"y3:abcdef", "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text: " + c.text);
        EXPECT_EQ(NxSaveReader::read(c.text).asString("<not a text>"), c.value);
    }
}

TEST(NxSaveReader, TextAfterTheFirstValueIsIgnored) {
    // The 7 fallback would show if the "z" had not been read as Int 0.
    EXPECT_EQ(NxSaveReader::read("zXYZ").asInt(7), 0);
    // The second object after the first value is dropped from the rewritten text.
    EXPECT_EQ(NxSaveWriter::write(NxSaveReader::read("oy1:ai1gog")), "oy1:ai1g");
}

TEST(NxSaveReader, ListsExpandRunsOfEmptyElements) {
    struct Case {
        std::string text;
        std::string rewritten;
        std::size_t size;
    };
    // A u with a count adds that many empty elements, and a count of zero or below adds none. The
    // writer joins adjacent empty elements into one run, so "annh" comes back as "au2h", while a
    // single one stays n.
    const Case cases[] = {
        {"ai1u2i2h", "ai1u2i2h", 4},
        {"ai1ni2h", "ai1ni2h", 3},
        {"ai1u3h", "ai1u3h", 4},
        {"au0h", "ah", 0},
        {"au-4h", "ah", 0},
        {"annh", "au2h", 2},
        {"au1u1h", "au2h", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text: " + c.text);
        NxSaveValue list = NxSaveReader::read(c.text);
        ASSERT_EQ(list.kind(), Kind::List);
        EXPECT_EQ(list.asList()->size(), c.size);
        EXPECT_EQ(NxSaveWriter::write(list), c.rewritten);
    }
}

TEST(NxSaveReader, AHugeRunOfEmptyElementsIsRefused) {
    EXPECT_THROW((void)NxSaveReader::read("au2000000000h"), NxError);
    // The second text refuses the same number of empty elements split across two nested lists.
    EXPECT_THROW((void)NxSaveReader::read("aau600000hau600000hh"), NxError);
}

TEST(NxSaveReader, ReferencesShareTheContainerReadEarlier) {
    // The cache holds the list (0) and then the object (1).
    NxSaveValue list = NxSaveReader::read("aoy1:xzgr1h");
    ASSERT_EQ(list.asList()->size(), 2u);
    EXPECT_EQ((*list.asList())[0].asObject(), (*list.asList())[1].asObject());
    (*list.asList())[0].asObject()->set("x", 9);
    // The change through element 0 shows through element 1, so the reference shares the object
    // rather than copying it.
    EXPECT_EQ((*list.asList())[1].asObject()->get("x").asInt(), 9);
}

TEST(NxSaveReader, AReferenceToAContainerStillBeingReadIsRefused) {
    // Accepting it would make a container hold itself.
    for (const std::string text : {"ar0h", "oy1:ar0g", "aar0hh", "bR0r0h", "Mr0nh", "q:1r0h", "lr0h"}) {
        SCOPED_TRACE(text);
        // In "bR0r0h" the key R0 names a cached string before any string has been read, so that
        // error comes first.
        EXPECT_EQ(failure(text), text == "bR0r0h" ? "Invalid string reference" : "Invalid reference");
    }
}

TEST(NxSaveReader, MapsReadTheirEntries) {
    // The second key R0 reuses the string "k" read as the first key.
    NxSaveValue map = NxSaveReader::read("by1:kty1:jR0h");
    ASSERT_EQ(map.kind(), Kind::StringMap);
    EXPECT_TRUE(map.asStringMap()->at("k").asBool());
    EXPECT_EQ(map.asStringMap()->at("j").asString(), "k");

    NxSaveValue intMap = NxSaveReader::read("q:1i5:-2zh");
    ASSERT_EQ(intMap.kind(), Kind::IntMap);
    EXPECT_EQ(intMap.asIntMap()->at(1).asInt(), 5);
    // Negative int keys are kept; the −1 fallback shows that the stored value is really 0.
    EXPECT_EQ(intMap.asIntMap()->at(-2).asInt(-1), 0);

    NxSaveValue objectMap = NxSaveReader::read("Mogi1zy1:ah");
    ASSERT_EQ(objectMap.kind(), Kind::ObjectMap);
    // An object map keeps its entries as ordered pairs, so object keys can be read back by
    // position.
    ASSERT_EQ(objectMap.asObjectMap()->size(), 2u);
    EXPECT_EQ((*objectMap.asObjectMap())[0].first.kind(), Kind::Object);
    EXPECT_EQ((*objectMap.asObjectMap())[1].second.asString(), "a");

    NxSaveValue linked = NxSaveReader::read("li1nnh");
    // A linked list reads through the same asList accessor as a plain list.
    EXPECT_EQ(linked.kind(), Kind::LinkedList);
    EXPECT_EQ(linked.asList()->size(), 3u);
}

TEST(NxSaveReader, ByteBlocksDecode) {
    struct Case {
        std::string text;
        NxSaveValue::Bytes bytes;
    };
    const Case cases[] = {
        {"s0:", {}},
        {"s2::w", {0xFF}},
        {"s3:%:8", {0xFB, 0xFF}},
        {"s4:AQID", {1, 2, 3}},
        {"s6:AAAAAA", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text: " + c.text);
        NxSaveValue value = NxSaveReader::read(c.text);
        ASSERT_EQ(value.kind(), Kind::Bytes);
        EXPECT_EQ(*value.asBytes(), c.bytes);
        // Each case writes back exactly the text it was read from.
        EXPECT_EQ(NxSaveWriter::write(value), c.text);
    }
    NxSaveValue::Bytes all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i);
    // All 256 byte values have to survive a write and a read.
    EXPECT_EQ(*NxSaveReader::read(NxSaveWriter::write(NxSaveValue::bytes(all))).asBytes(), all);
}

TEST(NxSaveReader, LocalDateTextIsReadInLocalTime) {
    const char* oldZone = std::getenv("TZ");
    const std::optional<std::string> saved = oldZone ? std::optional<std::string>(oldZone) : std::nullopt;
    // TZ is set in the environment and tzset reloads it, so the C library's local-time conversion
    // uses the new zone.
    setenv("TZ", "UTC0", 1);
    tzset();
    NxSaveValue utc = NxSaveReader::read("v2024-03-05 10:20:30");
    // The POSIX zone text gives the offset with the sign reversed, so −2 means two hours ahead of
    // UTC.
    setenv("TZ", "XYZ-2", 1);  // two hours east of UTC
    tzset();
    NxSaveValue east = NxSaveReader::read("v2024-03-05 10:20:30");
    // TZ is restored before any check, so a failure cannot leave later tests in the wrong zone.
    if (saved) {
        setenv("TZ", saved->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    EXPECT_EQ(utc.kind(), Kind::Date);
    EXPECT_EQ(utc.asDate(), 1709634030000.0);
    // The same wall-clock text two hours ahead of UTC is an instant 7,200,000 ms earlier.
    EXPECT_EQ(east.asDate(), 1709634030000.0 - 2 * 3600 * 1000);
}

TEST(NxSaveReader, ClassesAndEnumerationsResolveByName) {
    NxSaveValue instance = NxSaveReader::read("cy9:pkg.Thingy1:xi1g", resolver());
    ASSERT_EQ(instance.kind(), Kind::Instance);
    // Pointer equality shows the instance carries the very type the resolver returned.
    EXPECT_EQ(instance.asInstance()->type, kThing);
    EXPECT_EQ(instance.asInstance()->fields->get("x").asInt(), 1);

    EXPECT_EQ(NxSaveReader::read("Ay9:pkg.Thing", resolver()).asClass(), kThing);
    EXPECT_EQ(NxSaveReader::read("By8:pkg.Kind", resolver()).asEnum(), kKind);

    NxSaveValue byName = NxSaveReader::read("wy8:pkg.Kindy3:Two:1i5", resolver());
    NxSaveValue byIndex = NxSaveReader::read("jy8:pkg.Kind:1:1i5", resolver());
    // Reading by constructor name and by index yields the same value, and both write back in the
    // by-name form.
    for (const auto& value : {byName, byIndex}) {
        ASSERT_EQ(value.kind(), Kind::EnumValue);
        EXPECT_EQ(value.asEnumValue()->constructor, "Two");
        ASSERT_EQ(value.asEnumValue()->arguments.size(), 1u);
        EXPECT_EQ(value.asEnumValue()->arguments[0].asInt(), 5);
        EXPECT_EQ(NxSaveWriter::write(value), "wy8:pkg.Kindy3:Two:1i5");
    }
}

TEST(NxSaveReader, AClassWithItsOwnDecodingReadsItsContent) {
    auto pointClass = std::make_shared<NxSaveValue::ClassType>();
    pointClass->name = "geo.Pt";
    pointClass->encode = [](NxSaveWriter& writer, const NxSaveValue::Instance& instance) {
        writer.writeValue(instance.fields->get("x"));
        writer.writeValue(instance.fields->get("y"));
    };
    // decode reads exactly the two values encode writes, so the round trip below reproduces the
    // text.
    pointClass->decode = [](NxSaveReader& reader, NxSaveValue::Instance& instance) {
        instance.fields->set("x", reader.readValue());
        instance.fields->set("y", reader.readValue());
    };
    NxSaveReader::Resolver points;
    points.resolveClass = [&](const std::string& name) {
        return name == "geo.Pt" ? std::shared_ptr<const NxSaveValue::ClassType>(pointClass) : nullptr;
    };
    NxSaveValue point = NxSaveReader::read("Cy6:geo.Pti3d2.5g", points);
    ASSERT_EQ(point.kind(), Kind::Instance);
    EXPECT_EQ(point.asInstance()->fields->get("x").asInt(), 3);
    EXPECT_EQ(point.asInstance()->fields->get("y").asFloat(), 2.5);
    EXPECT_EQ(NxSaveWriter::write(point), "Cy6:geo.Pti3d2.5g");

    try {
        (void)NxSaveReader::read("Cy6:geo.Pti3d2.5i4g", points);
        ADD_FAILURE() << "read custom data with a value too many";
    } catch (const NxError& error) {
        EXPECT_STREQ(error.what(), "Invalid custom data");
    }
}

TEST(NxSaveReader, NestingDeeperThanTheLimitFailsInsteadOfExhaustingTheStack) {
    const int limit = NxSaveValue::kMaxDepth;
    // Exactly kMaxDepth nested lists are accepted and rewritten unchanged.
    const std::string deepest = std::string(static_cast<std::size_t>(limit), 'a') + std::string(static_cast<std::size_t>(limit), 'h');
    EXPECT_EQ(NxSaveWriter::write(NxSaveReader::read(deepest)), deepest);
    const std::string tooDeep = "a" + deepest + "h";
    // One more level fails at the position of the opening tag that goes past the limit.
    EXPECT_EQ(failure(tooDeep), "Nesting too deep at position " + std::to_string(limit));
    for (char tag : {'o', 'a', 'l', 'b', 'M', 'c', 'A', 'B', 'w', 'j', 'x'}) {
        SCOPED_TRACE(std::string(1, tag));
        // For every container tag, a long run of that tag fails at the same position, so the depth
        // check happens before each nested read.
        EXPECT_EQ(failure(std::string(100000, tag)), "Nesting too deep at position " + std::to_string(limit));
    }
}

TEST(NxSaveReader, ANestedObjectSurvivesARoundTrip) {
    auto data = NxSaveObject::create();
    data->set("name", "Pl\xC3\xBCsch + friends");
    data->set("best", 12345);
    data->set("ratio", 0.875);
    data->set("perfect", true);
    data->set("missing", nullptr);
    data->set("huge", 1e21);
    data->set("scores", NxSaveValue::list({100, {}, {}, -7, 2.25, "name", {}}));
    auto track = NxSaveObject::create();
    track->set("completed", false);
    track->set("name", "name");
    track->set("rows", NxSaveValue::list({NxSaveValue::object(), NxSaveValue::stringMap({{"name", 1}})}));
    data->set("track", track);
    data->set("byLevel", NxSaveValue::intMap({{3, "three"}, {-1, NxSaveValue::list()}}));
    data->set("stamp", NxSaveValue::date(1700000000123.0));
    data->set("blob", NxSaveValue::bytes({0, 1, 254, 255, 128}));

    const std::string text = NxSaveWriter::write(data);
    // The writer has to emit only printable ASCII without spaces, whatever bytes the strings and
    // blobs contain.
    for (char c : text) {
        EXPECT_TRUE(c > 32 && c < 127) << "not printable ASCII: " << static_cast<int>(c);
    }
    NxSaveValue back = NxSaveReader::read(text);
    EXPECT_EQ(NxSaveWriter::write(back), text);

    auto object = back.asObject();
    ASSERT_TRUE(object);
    ASSERT_EQ(object->size(), data->size());
    // Field order survives the round trip, not just the set of fields.
    for (std::size_t i = 0; i < data->size(); ++i) EXPECT_EQ(object->fields()[i].first, data->fields()[i].first);
    EXPECT_EQ(object->get("name").asString(), "Pl\xC3\xBCsch + friends");
    EXPECT_EQ(object->get("best").asInt(), 12345);
    EXPECT_EQ(object->get("ratio").asFloat(), 0.875);
    EXPECT_TRUE(object->get("perfect").asBool());
    EXPECT_TRUE(object->has("missing"));
    EXPECT_TRUE(object->get("missing").isNull());
    EXPECT_EQ(object->get("huge").asFloat(), 1e21);
    const auto scores = object->get("scores").asList();
    ASSERT_TRUE(scores);
    ASSERT_EQ(scores->size(), 7u);
    EXPECT_TRUE((*scores)[1].isNull());
    EXPECT_EQ((*scores)[3].asInt(), -7);
    EXPECT_EQ((*scores)[5].asString(), "name");
    // Empty list elements, including the trailing one, come back as null and keep the length at 7.
    EXPECT_TRUE((*scores)[6].isNull());
    const auto readTrack = object->get("track").asObject();
    ASSERT_TRUE(readTrack);
    EXPECT_FALSE(readTrack->get("completed").asBool(true));
    EXPECT_EQ(readTrack->get("rows").asList()->at(1).asStringMap()->at("name").asInt(), 1);
    EXPECT_EQ(object->get("byLevel").asIntMap()->at(3).asString(), "three");
    EXPECT_EQ(object->get("stamp").asDate(), 1700000000123.0);
    EXPECT_EQ(*object->get("blob").asBytes(), (NxSaveValue::Bytes{0, 1, 254, 255, 128}));
}

TEST(NxSaveReader, DatesThatAreNoNumberOrEndlessReadBackAsTheyWere) {
    // Written as the float text alone ("nan", "inf"), they would be read as a date of no
    // number followed by stray values, losing everything after them in the file.
    const double inf = std::numeric_limits<double>::infinity();
    for (double ms : {std::numeric_limits<double>::quiet_NaN(), inf, -inf}) {
        SCOPED_TRACE(ms);
        NxSaveValue list = NxSaveValue::list({NxSaveValue::date(ms), 7});
        NxSaveValue back = NxSaveReader::read(NxSaveWriter::write(list));
        ASSERT_EQ(back.asList()->size(), 2u);
        const double read = (*back.asList())[0].asDate();
        if (std::isnan(ms)) {
            EXPECT_TRUE(std::isnan(read));
        } else {
            EXPECT_EQ(read, ms);
        }
        EXPECT_EQ((*back.asList())[1].asInt(), 7);
    }
}

TEST(NxSaveReader, MangledTextsFailCleanlyOrReadBackTheSame) {
    // A bounded, repeatable run of what the libFuzzer target does without end: every text either
    // fails with an NxError or reads to a value whose written text is stable.
    const std::vector<std::string> seeds = {
        "og", "oy1:ai1g", "oy4:namey5:x%20yg", "oy1:ay2:hiy1:bR1g", "ai1u2i2ni2h", "by1:kth", "q:1y1:x:-2zh",
        "Mogi1h", "li1nnh", "av1500000000000v2024-03-05 10:20:30h", "s4:AQIDs2::w",
        "cy9:pkg.Thingy1:xd2.5gAR0By8:pkg.Kind", "awy8:pkg.Kindy3:Two:1i5jR0:0:0h", "aoy1:xzgr1h",
        "oy5:levelzy6:scoresai100u2d-7.25hy5:trackoy4:doneftgy3:bigd1e+21g", "akmpd0.5d1e-07i-2147483648h"};
    const std::string alphabet = "nzidkmptfyRoabqMlvscCABwjrxghu:-+.,/eE%0123456789 AZaz";
    // A fixed seed makes every run mutate the same texts, so a failure can be repeated.
    std::mt19937 random(20240305);
    // pick(n) gives a uniform index from 0 to n − 1; every container it is used on is non-empty.
    auto pick = [&random](std::size_t size) { return std::uniform_int_distribution<std::size_t>(0, size - 1)(random); };
    for (int round = 0; round < 20000; ++round) {
        std::string text = seeds[pick(seeds.size())];
        const int edits = 1 + static_cast<int>(pick(4));
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = text.empty() ? 0 : pick(text.size() + 1);
            // The edits are: insert one alphabet character, replace one, erase one to three
            // characters, cut the text short, or splice in the tail of another seed.
            switch (pick(5)) {
                case 0: text.insert(at, 1, alphabet[pick(alphabet.size())]); break;
                case 1:
                    if (at < text.size()) text[at] = alphabet[pick(alphabet.size())];
                    break;
                case 2:
                    if (at < text.size()) text.erase(at, 1 + pick(3));
                    break;
                case 3: text.resize(at); break;
                default: {
                    const std::string& other = seeds[pick(seeds.size())];
                    text.insert(at, other.substr(pick(other.size())));
                    break;
                }
            }
        }
        const auto problem = nova::fuzz::checkSaveText(text);
        // checkSaveText returns nothing when the text passes, or a description of the problem
        // otherwise.
        ASSERT_FALSE(problem) << "text: " << text << "\n" << *problem;
    }
}
