/*
 * Checks the U helpers that read layout XML attributes and parse colours, points, percentages and
 * numbers. It also covers typed comparison of string variables, build flags, capitalisation,
 * detaching XML nodes and finding layout documents. The reader cases run against one shared parsed
 * element, and each renders its result through a show overload into text. That lets a single table
 * hold results of every type, NaN and null included. The logging test reads the same bad
 * attributes twice and expects one trace line per node and attribute.
 */
#include "uikit/core/U.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "UIFixture.hpp"
#include "engine/foundation/NxError.hpp"

namespace nova {
namespace {

using aster::XmlNode;

// NaN is printed by name because NaN never compares equal to itself; as text, an expected and an
// actual NaN both read "NaN" and match.
std::string show(double v) {
    if (std::isnan(v)) return "NaN";
    std::ostringstream out;
    out << v;
    return out.str();
}
std::string show(bool v) { return v ? "true" : "false"; }
std::string show(const std::string& v) { return "'" + v + "'"; }
// A missing colour shows as "null", a present one as its hex text.
std::string show(const std::optional<NxColor>& v) { return v ? NxColor(*v).toHexText() : "null"; }
std::string show(const std::optional<std::vector<std::string>>& v) {
    if (!v) return "null";
    std::string out = "[";
    // Items are joined with "|", so an empty item shows as two bars side by side, as in "[a||b]".
    for (std::size_t i = 0; i < v->size(); ++i) out += (i ? "|" : "") + (*v)[i];
    return out + "]";
}
std::string show(const std::optional<std::vector<NxColor>>& v) {
    if (!v) return "null";
    std::string out = "[";
    for (std::size_t i = 0; i < v->size(); ++i) out += (i ? "|" : "") + (*v)[i].toHexText();
    return out + "]";
}
// Reads both coordinates into the text before calling put() on the point.
std::string show(const std::shared_ptr<NxPoint>& p) {
    if (!p) return "null";
    const std::string out = "(" + show(p->x) + "," + show(p->y) + ")";
    p->put();
    return out;
}

// One reader check: a label used as the trace, a call on the shared element, and the expected text
// as rendered by show.
struct ReaderCase {
    const char* what;
    std::function<std::string(const XmlNode&)> read;
    std::string expected;
};

// Parsed once on first use and shared by every reader case. Its attributes cover empty,
// mixed-case, list, boolean, number, hex, colour, point and name forms; "none" is deliberately
// absent.
const XmlNode& element() {
    static const XmlNode e = XmlNode::parse(
        R"x(<e empty="" s="MiXed" list="A,,b" t="TRUE" one="1" yes="yes" blankTrue="true " f="2.5px" )x"
        R"x(nf="abc" hex="0x1F" neg="-12.9" red="0xFF0000" sharp="#ff0000" shade="0x88000000" )x"
        R"x(named="Red" short="0xFFF" colors="0xff0000, #00ff00" badcolors="red,nope" pt="(10, 20)" )x"
        R"x(ptx="3x4" pt1="5" ptw="a,b" zero="0" exp=" -1.5e3 " name="OK" id="x"/>)x");
    return e;
}

// A missing attribute gives the default, but an empty one counts as present: it reads as '',
// false, NaN, 0 or null, never the default. xml_f reads a leading number and gives NaN for words.
// xml_i reads hex, truncates, and stops at the point, so " -1.5e3 " gives -1. xml_bool accepts
// only "1" and "true" in any case, without blanks. xml_pt needs two numbers split by a comma or an
// x. A list with one bad item is null as a whole.
const ReaderCase kReaders[] = {
    {"xml_str missing, no default", [](auto& e) { return show(U::xml_str(e, "none")); }, "''"},
    {"xml_str missing, default", [](auto& e) { return show(U::xml_str(e, "none", false, "d")); }, "'d'"},
    {"xml_str empty beats default", [](auto& e) { return show(U::xml_str(e, "empty", false, "d")); }, "''"},
    {"xml_str keeps case", [](auto& e) { return show(U::xml_str(e, "s")); }, "'MiXed'"},
    {"xml_str lower", [](auto& e) { return show(U::xml_str(e, "s", true)); }, "'mixed'"},
    {"xml_strArray lower by default", [](auto& e) { return show(U::xml_strArray(e, "list")); }, "[a||b]"},
    {"xml_strArray keeps case", [](auto& e) { return show(U::xml_strArray(e, "list", false)); }, "[A||b]"},
    {"xml_strArray missing", [](auto& e) { return show(U::xml_strArray(e, "none")); }, "null"},
    {"xml_strArray empty gives default",
     [](auto& e) { return show(U::xml_strArray(e, "empty", true, std::vector<std::string>{"z"})); }, "[z]"},
    {"xml_bool TRUE", [](auto& e) { return show(U::xml_bool(e, "t")); }, "true"},
    {"xml_bool 1", [](auto& e) { return show(U::xml_bool(e, "one")); }, "true"},
    {"xml_bool yes is false whatever the default", [](auto& e) { return show(U::xml_bool(e, "yes", true)); }, "false"},
    {"xml_bool empty beats default", [](auto& e) { return show(U::xml_bool(e, "empty", true)); }, "false"},
    {"xml_bool trailing blank is false", [](auto& e) { return show(U::xml_bool(e, "blankTrue", true)); }, "false"},
    {"xml_bool 0", [](auto& e) { return show(U::xml_bool(e, "zero", true)); }, "false"},
    {"xml_bool missing", [](auto& e) { return show(U::xml_bool(e, "none", true)); }, "true"},
    {"xml_f text after the number is ignored", [](auto& e) { return show(U::xml_f(e, "f", 7)); }, "2.5"},
    {"xml_f text is NaN, not the default", [](auto& e) { return show(U::xml_f(e, "nf", 7)); }, "NaN"},
    {"xml_f blanks and exponent", [](auto& e) { return show(U::xml_f(e, "exp", 7)); }, "-1500"},
    {"xml_f empty is NaN", [](auto& e) { return show(U::xml_f(e, "empty", 7)); }, "NaN"},
    {"xml_f missing", [](auto& e) { return show(U::xml_f(e, "none", 7)); }, "7"},
    {"xml_i hex", [](auto& e) { return show(static_cast<double>(U::xml_i(e, "hex"))); }, "31"},
    {"xml_i truncates", [](auto& e) { return show(static_cast<double>(U::xml_i(e, "neg"))); }, "-12"},
    {"xml_i text is 0, not the default", [](auto& e) { return show(static_cast<double>(U::xml_i(e, "nf", 7))); }, "0"},
    {"xml_i stops at the point", [](auto& e) { return show(static_cast<double>(U::xml_i(e, "exp", 7))); }, "-1"},
    {"xml_i text after the number is ignored", [](auto& e) { return show(static_cast<double>(U::xml_i(e, "f", 7))); },
     "2"},
    {"xml_i empty is 0", [](auto& e) { return show(static_cast<double>(U::xml_i(e, "empty", 7))); }, "0"},
    {"xml_i missing", [](auto& e) { return show(static_cast<double>(U::xml_i(e, "none", 7))); }, "7"},
    {"xml_color 0x", [](auto& e) { return show(U::xml_color(e, "red")); }, "0xFFFF0000"},
    {"xml_color #", [](auto& e) { return show(U::xml_color(e, "sharp")); }, "0xFFFF0000"},
    {"xml_color 8 digits keep alpha", [](auto& e) { return show(U::xml_color(e, "shade")); }, "0x88000000"},
    {"xml_color name", [](auto& e) { return show(U::xml_color(e, "named")); }, "0xFFFF0000"},
    {"xml_color empty gives default", [](auto& e) { return show(U::xml_color(e, "empty", 0x12345678)); },
     "0x12345678"},
    {"xml_color missing", [](auto& e) { return show(U::xml_color(e, "none")); }, "null"},
    {"xml_colorArray trims items", [](auto& e) { return show(U::xml_colorArray(e, "colors")); },
     "[0xFFFF0000|0xFF00FF00]"},
    {"xml_colorArray missing", [](auto& e) { return show(U::xml_colorArray(e, "none")); }, "null"},
    {"xml_colorArray empty", [](auto& e) { return show(U::xml_colorArray(e, "empty")); }, "null"},
    {"xml_pt", [](auto& e) { return show(U::xml_pt(e, "pt")); }, "(10,20)"},
    {"xml_pt by x", [](auto& e) { return show(U::xml_pt(e, "ptx")); }, "(3,4)"},
    {"xml_pt one number", [](auto& e) { return show(U::xml_pt(e, "pt1")); }, "null"},
    {"xml_pt words are NaN", [](auto& e) { return show(U::xml_pt(e, "ptw", NxPoint::get(1, 2))); }, "(NaN,NaN)"},
    {"xml_pt empty", [](auto& e) { return show(U::xml_pt(e, "empty")); }, "null"},
    {"xml_pt missing", [](auto& e) { return show(U::xml_pt(e, "none")); }, "null"},
    {"xml_pt missing, default", [](auto& e) { return show(U::xml_pt(e, "none", NxPoint::get(1, 2))); }, "(1,2)"},
    {"xml_pt present beats default", [](auto& e) { return show(U::xml_pt(e, "pt", NxPoint::get(1, 2))); },
     "(10,20)"},
    {"xml_pt empty beats default", [](auto& e) { return show(U::xml_pt(e, "empty", NxPoint::get(1, 2))); }, "null"},
    {"xml_pt one number is none, not the default", [](auto& e) { return show(U::xml_pt(e, "pt1", NxPoint::get(1, 2))); },
     "null"},
    {"xml_color no colour: default", [](auto& e) { return show(U::xml_color(e, "short", 0x12345678)); },
     "0x12345678"},
    {"xml_colorArray an item no colour: none", [](auto& e) { return show(U::xml_colorArray(e, "badcolors")); },
     "null"},
    {"xml_word listed, lower-cased", [](auto& e) { return show(U::xml_word(e, "s", {"mixed"}, "kind", "x is used", "d")); },
     "'mixed'"},
    {"xml_word unlisted as read", [](auto& e) { return show(U::xml_word(e, "s", {"other"}, "kind", "x is used", "d")); },
     "'mixed'"},
    {"xml_word unlisted as written",
     [](auto& e) { return show(U::xml_word(e, "s", {"other"}, "kind", "x is used", "d", false)); }, "'MiXed'"},
    {"xml_word empty beats default", [](auto& e) { return show(U::xml_word(e, "empty", {"x"}, "kind", "x is used", "d")); },
     "''"},
    {"xml_word missing", [](auto& e) { return show(U::xml_word(e, "none", {"x"}, "kind", "x is used", "d")); }, "'d'"},
    {"xml_name prefers name", [](auto& e) { return show(U::xml_name(e)); }, "'ok'"},
};

// Each case is traced with its label, so a failure names the reader and input it came from.
TEST(U, AttributeReadersTellMissingFromEmptyAndParseAsTheLayoutFormatSays) {
    for (const auto& c : kReaders) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.read(element()), c.expected);
    }
}

// The name is lower-cased; an empty or missing name falls back to the id, and with neither the
// result is ''.
TEST(U, NameFallsBackToIdWhenNameIsEmptyOrMissing) {
    EXPECT_EQ(U::xml_name(XmlNode::parse(R"(<e name="" id="Btn"/>)")), "btn");
    EXPECT_EQ(U::xml_name(XmlNode::parse(R"(<e id="Btn"/>)")), "btn");
    EXPECT_EQ(U::xml_name(XmlNode::parse(R"(<e/>)")), "");
}

// Returns the message of an NxError thrown by call, or "no error" when it returns normally; other
// exceptions pass through.
std::string errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const NxError& e) {
        return e.what();
    }
    return "no error";
}

// Five digits are neither the six- nor the eight-digit form, and the message quotes the text as
// given.
TEST(U, ParseHexRaisesTheExactErrorNamingTheText) {
    EXPECT_EQ(errorOf([] { (void)U::parseHex("#12345"); }), "U.parseHex() unable to parse hex String #12345");
}

// Each reader traces a value that is not wholly of its kind. Reading everything twice shows that a
// second read of the same node and attribute adds no line.
TEST(U, AReaderLogsAValueThatIsNotOfItsKindOncePerNodeAndAttribute) {
    const auto e = XmlNode::parse("<data>\n  <e c=\"0xFFF\" list=\"red,Nope\" n=\"4.5px\" i=\"0x1G\" b=\"yes\" "
                                  "p=\"3,y\" w=\"up\" ok=\" 1e3 \" k=\" -0x1F \" t=\"FALSE\" q=\"(1, 2)\"/></data>",
                                  "doc.xml")
                       .firstElement("e");
    // Collects the trace lines that the readers emit during the loop below.
    test::TraceRecorder traces;
    for (int i = 0; i < 2; ++i) {
        (void)U::xml_color(e, "c");
        (void)U::xml_colorArray(e, "list");
        (void)U::xml_f(e, "n");
        (void)U::xml_i(e, "n");
        (void)U::xml_i(e, "i");
        (void)U::xml_bool(e, "b");
        (void)U::xml_pt(e, "p");
        (void)U::xml_word(e, "w", {"left", "right"}, "side", "left is used");
        // Whole values of their kind are no mistake.
        (void)U::xml_f(e, "ok");
        (void)U::xml_i(e, "k");
        (void)U::xml_bool(e, "t");
        (void)U::xml_pt(e, "q");
    }
    // Each line says what was used: the default only where the format would have stopped.
    const std::string where = " at line 2, column 3 in doc.xml";
    EXPECT_EQ(traces.lines, (std::vector<std::string>{
                                R"(NxUI: bad colour "0xFFF" for c on <e>; its default is used)" + where,
                                R"(NxUI: bad colour list "red,Nope" for list on <e>; its default is used)" + where,
                                R"(NxUI: bad number "4.5px" for n on <e>; 4.5 is used)" + where,
                                R"(NxUI: bad whole number "0x1G" for i on <e>; 1 is used)" + where,
                                R"(NxUI: bad boolean "yes" for b on <e>; false is used)" + where,
                                R"(NxUI: bad point "3,y" for p on <e>; (3, NaN) is used)" + where,
                                R"(NxUI: bad side "up" for w on <e>; left is used)" + where,
                            }));
}

// Six digits get full alpha, eight keep the alpha given, colour names match in any case, and
// surrounding blanks are ignored.
TEST(U, ParseHexReadsSixAndEightDigitsNamesInAnyCaseAndSurroundingBlanks) {
    const std::pair<const char*, uint32_t> cases[] = {
        {"0x00ff00", 0xFF00FF00}, {"#00FF00", 0xFF00FF00}, {"0x8000ff00", 0x8000FF00}, {"  #ff0000 ", 0xFFFF0000},
        {"cyan", 0xFF00FFFF},     {"MaGeNtA", 0xFFFF00FF}, {" transparent", 0x00000000},
    };
    for (const auto& [text, color] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(static_cast<uint32_t>(U::parseHex(text)), color);
    }
}

TEST(U, PointifyPercentAndNumberTestsAcceptOnlyTheirForms) {
    EXPECT_EQ(show(U::pointify("(3 : 4)")), "null");  // 34: no comma, no x
    EXPECT_EQ(show(U::pointify("3x4")), "(3,4)");
    EXPECT_EQ(show(U::pointify("a,b")), "(NaN,NaN)");
    EXPECT_EQ(show(U::pointify("x=1,y=2")), "(NaN,NaN)");
    EXPECT_EQ(show(U::pointify("1,2,3")), "null");

    // A percentage is digits with at most one point followed by exactly one "%", divided by 100:
    // "5.%" gives 0.05 and ".5%" gives 0.005. A sign, a blank, a missing number, a doubled "%" or
    // empty text give NaN.
    const std::pair<const char*, double> percents[] = {
        {"50%", 0.5}, {"12.5%", 0.125}, {"5.%", 0.05}, {"100%", 1}, {".5%", 0.005},
        {"-5%", NAN}, {"50", NAN},     {"5 %", NAN},  {"%", NAN},  {"1.5", NAN}, {"5%%", NAN}, {"", NAN},
    };
    for (const auto& [text, value] : percents) {
        SCOPED_TRACE(text);
        // Compared through show so that NaN expectations match.
        EXPECT_EQ(show(U::perc_to_float(text)), show(value));
    }

    // isStrNum accepts an optional leading minus, digits and at most one point, even with no digit
    // at all ("-", ".", "-."). It rejects empty text, a plus sign, an exponent, blanks and a
    // second point.
    const std::pair<const char*, bool> numbers[] = {
        {"-", true},   {".", true},    {"-.", true},  {"12", true},  {"-1.5", true}, {"3.", true},
        {"", false},   {"+1", false},  {"1e5", false}, {" 1", false}, {"1 ", false}, {"1.2.3", false},
    };
    for (const auto& [text, numeric] : numbers) {
        SCOPED_TRACE(text);
        EXPECT_EQ(U::isStrNum(text), numeric);
    }
}

struct CompareCase {
    const char* first;
    const char* second;
    const char* type;
    const char* op;
    bool result;
};

const CompareCase kCompares[] = {
    // int: numeric order, no number is 0
    {"2", "10", "int", "<", true},    {"2", "10", "int", ">", false},   {"10", "10", "int", "<=", true},
    {"10", "10", "int", ">=", true},  {"0x10", "16", "int", "==", true}, {"abc", "0", "int", "=", true},
    {"3", "4", "int", "!=", true},    {"3", "3", "int", "!==", false},
    // string: equality only
    {"2", "10", "string", "<", false}, {"b", "a", "string", ">", false}, {"a", "a", "string", "==", true},
    {"a", "A", "string", "!=", true},
    // float: NaN never equal, always unequal, never ordered
    {"1.5", "1.50", "float", "==", true}, {"x", "x", "float", "==", false}, {"x", "x", "float", "!=", true},
    {"x", "1", "float", "<", false},      {"x", "1", "float", ">=", false}, {"2.5", "10", "float", "<", true},
    // bool: equality of boolified texts only
    {"TRUE", "1", "bool", "==", true},    {"yes", "0", "bool", "==", true}, {"true", "false", "bool", "<", false},
    {"true", "false", "bool", "!==", true},
    // words are exact
    {"2", "10", "Int", "<", false},       {"1", "1", "int", "=<", false},  {"1", "1", "number", "==", false},
};

// Each case is traced as "first op second as type".
TEST(U, CompareStringVarsByTypeAndOperator) {
    for (const auto& c : kCompares) {
        SCOPED_TRACE(std::string(c.first) + " " + c.op + " " + c.second + " as " + c.type);
        EXPECT_EQ(U::compareStringVars(std::string(c.first), std::string(c.second), c.type, c.op), c.result);
    }
    // Two missing values compare equal, a missing one differs from an empty string, and the
    // operator defaults to "==".
    EXPECT_TRUE(U::compareStringVars(std::nullopt, std::nullopt, "string"));
    EXPECT_FALSE(U::compareStringVars(std::nullopt, std::string(""), "string"));
    EXPECT_TRUE(U::compareStringVars(std::string("7"), std::string("7"), "int"));  // "==" by default
}

// The flags set are matched in any case ("Windows", "CPP"), and a prefix such as "win" does not
// count as a set flag.
TEST(U, BuildFlagsDescribeANativeWindowsDesktopBuild) {
    for (const char* set : {"cpp", "desktop", "basalt_next", "next", "sys", "windows", "Windows", "CPP"}) {
        EXPECT_TRUE(U::checkBuildFlag(set)) << set;
    }
    for (const char* unset : {"linux", "mac", "html5", "flash", "mobile", "console-pc", "demo", "", "win"}) {
        EXPECT_FALSE(U::checkBuildFlag(unset)) << unset;
    }
}

// FU upper-cases only the first character and leaves empty text empty; FU_ does the same for each
// word and keeps runs of blanks as they are.
TEST(U, CapitalisationKeepsRunsOfBlanks) {
    EXPECT_EQ(U::FU("hello"), "Hello");
    EXPECT_EQ(U::FU(""), "");
    EXPECT_EQ(U::FU_("hello big world"), "Hello Big World");
    EXPECT_EQ(U::FU_("a  b"), "A  B");
}

// Unparenting takes the child out of its root, leaving one element. A node that has no parent
// comes back unchanged and the root keeps its remaining element.
TEST(U, UnparentTakesAnElementOutAndLeavesARootAlone) {
    auto root = XmlNode::parse("<r><a/><b/></r>");
    const auto a = U::unparentXML(root.firstElement("a"));
    EXPECT_TRUE(a.parent().empty());
    EXPECT_EQ(root.elements().size(), 1u);
    EXPECT_EQ(U::unparentXML(root), root);
    EXPECT_EQ(root.elements().size(), 1u);
}

class UDocuments : public test::UIFixture {};

// A plain name is looked up as assets/xml/<name>.xml. A "raw:" prefix in any case takes the path
// as written plus the given extension. A missing document gives an empty node, while a malformed
// one throws NxError.
TEST_F(UDocuments, XmlFindsDocumentsUnderTheLayoutFolderOrAsWrittenAfterRaw) {
    addDocument("assets/xml/main.xml", R"(<data a="main"/>)");
    addDocument("data/main.txt", R"(<data a="raw"/>)");
    EXPECT_EQ(U::xml("main").get("a"), std::optional<std::string>("main"));
    EXPECT_EQ(U::xml("raw:data/main", "txt").get("a"), std::optional<std::string>("raw"));
    EXPECT_EQ(U::xml("RAW:data/main", "txt").get("a"), std::optional<std::string>("raw"));
    EXPECT_TRUE(U::xml("missing").empty());
    addDocument("assets/xml/broken.xml", "<data><open></data>");
    EXPECT_THROW((void)U::xml("broken"), NxError);
}

}  // namespace
}  // namespace nova
