/*
 * Table-driven tests of how NxUI decides whether layout XML is loaded and how it rewrites nodes:
 * screen tests on aspect ratio and resolution, build-flag and variable tests, the rule that only
 * empty load_if children guard their parent, and the patching of a copied node from window,
 * builddef and locale children. Each test gets a fresh NxUI from the fixture and a RecordingOwner
 * that logs the requests and events a loading layout sends. Screen cases write the globals
 * NxG::width and NxG::height before each check, because _loadTestSub reads the size from there.
 * Locale matching uses the id held by the tongue in _ptr_tongue, so swapping or clearing that
 * tongue changes which locale children apply.
 */
#include "uikit/core/NxUI.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingOwner.hpp"
#include "UIFixture.hpp"

namespace nova {
namespace {

using aster::XmlNode;
using test::RecordingOwner;

// Tongue stub used here only for the locale id passed to its constructor; its text, font and size
// answers echo their inputs, so any use of them would show up in a result.
class FakeTongue : public ITongue {
public:
    explicit FakeTongue(std::string id) { locale = std::move(id); }
    std::string get(const std::string& flag, const std::string& context, bool safe) override {
        return "[" + flag + "|" + context + "|" + (safe ? "safe" : "unsafe") + "]";
    }
    std::string getFont(const std::string& fontName) override { return fontName + "-local"; }
    int32_t getFontSize(const std::string&, int32_t size) override { return size * 2; }
};

class NxUIConditions : public test::UIFixture {
protected:
    std::shared_ptr<NxUI> ui = own(NxUI::create());
    // Collects the request and event log of layouts created with &owner; tests that never pass it
    // leave it empty.
    RecordingOwner owner;
};

// One screen test: the load_if element, the screen size to check it at, and whether _loadTestSub
// should pass.
struct ScreenCase {
    const char* condition;
    int32_t width;
    int32_t height;
    bool passes;
};

const ScreenCase kScreenCases[] = {
    {R"(<load_if/>)", 800, 600, true},
    // aspect ratio: 800 x 600 is 1.333, 960 x 540 is 1.777
    {R"(<load_if aspect_ratio="1.5" tolerance="0.1"/>)", 800, 600, false},
    {R"(<load_if is="false" aspect_ratio="1.5" tolerance="0.1"/>)", 800, 600, true},
    {R"(<load_if aspect_ratio="1.5" tolerance="0.2"/>)", 800, 600, true},
    {R"(<load_if aspect_ratio="1.5"/>)", 100, 1000, true},
    {R"(<load_if aspect_ratio="1.5" tolerance_plus="0.2"/>)", 960, 540, false},
    {R"(<load_if aspect_ratio="1.5" tolerance_plus="0.2"/>)", 800, 600, true},
    {R"(<load_if aspect_ratio="1.5" tolerance_minus="0.1"/>)", 800, 600, false},
    {R"(<load_if aspect_ratio="1.5" tolerance_minus="0.2"/>)", 800, 600, true},
    {R"(<load_if aspect_ratio="1.5" tolerance_minus="0.1"/>)", 960, 540, true},
    {R"(<load_if aspect_ratio="1.333" tolerance="abc"/>)", 800, 600, false},
    // a ratio that is no number passes under every tolerance rule, so "is" false fails it
    {R"(<load_if aspect_ratio="wide"/>)", 800, 600, true},
    {R"(<load_if is="false" aspect_ratio="wide"/>)", 800, 600, false},
    {R"(<load_if aspect_ratio="wide" tolerance="0.1"/>)", 800, 600, true},
    {R"(<load_if is="false" aspect_ratio="wide" tolerance="0.1"/>)", 800, 600, false},
    {R"(<load_if aspect_ratio="wide" tolerance_plus="0.1"/>)", 960, 540, true},
    {R"(<load_if is="false" aspect_ratio="wide" tolerance_plus="0.1"/>)", 960, 540, false},
    {R"(<load_if is="false" aspect_ratio="wide" tolerance_minus="0.1"/>)", 800, 600, false},
    {R"(<load_if aspect_ratio="" tolerance_plus="0.1"/>)", 960, 540, true},
    {R"(<load_if is="false" aspect_ratio=""/>)", 960, 540, false},
    // resolution
    {R"(<load_if resolution="800,600"/>)", 800, 600, true},
    {R"(<load_if resolution="800,600"/>)", 801, 600, false},
    {R"(<load_if resolution="800x600"/>)", 800, 600, true},
    {R"(<load_if resolution="800,600" tolerance="2,0"/>)", 801, 600, true},
    {R"(<load_if resolution="800,600" tolerance="2,0"/>)", 800, 601, false},
    {R"(<load_if is="false" resolution="800,600"/>)", 1024, 768, true},
    {R"(<load_if resolution="800"/>)", 1, 1, true},
    // both tests must have the outcome "is" asks for
    {R"(<load_if aspect_ratio="1.333" tolerance="0.01" resolution="800,600"/>)", 800, 600, true},
    {R"(<load_if is="false" aspect_ratio="1.333" tolerance="0.01" resolution="1,1"/>)", 800, 600, false},
};

// Each case sets its own size first, so no case depends on the size left by the one before it.
TEST_F(NxUIConditions, ScreenTestsFollowRatioToleranceAndResolutionRules) {
    for (const auto& c : kScreenCases) {
        SCOPED_TRACE(std::string(c.condition) + " at " + std::to_string(c.width) + "x" + std::to_string(c.height));
        NxG::width = c.width;
        NxG::height = c.height;
        EXPECT_EQ(ui->_loadTestSub(XmlNode::parse(c.condition)), c.passes);
    }
}

struct FlagCase {
    const char* condition;
    bool passes;
};

// builddef names are compared without regard to case, and this build counts as "windows", not
// "linux". value="false" or "0" expects the flag to be absent, and an empty name passes. Without a
// type, variables compare as text, so "10" >= "3" fails because "1" sorts before "3", while
// type="int" (in any case) compares numbers. Text comparison is case-sensitive ("ann" is not
// "Ann"). Expressions that parseVarValue cannot split, such as "level==10==10" or "no operator",
// pass.
const FlagCase kFlagAndVariableCases[] = {
    {R"(<load_if builddef="windows"/>)", true},
    {R"(<load_if builddef="Windows"/>)", true},
    {R"(<load_if builddef="linux"/>)", false},
    {R"(<load_if builddef="linux" value="false"/>)", true},
    {R"(<load_if builddef="LINUX" value="0"/>)", true},
    {R"(<load_if is="false" builddef="windows"/>)", false},
    {R"(<load_if builddef=""/>)", true},
    // variables: level is "10", name is "Ann"
    {R"(<load_if variable="level>=3" type="int"/>)", true},
    {R"(<load_if variable="level>=3" type="INT"/>)", true},
    {R"(<load_if variable="level>=3"/>)", false},
    {R"(<load_if variable="level==10"/>)", true},
    {R"(<load_if variable="level!=10"/>)", false},
    {R"(<load_if variable="level!==10"/>)", false},
    {R"(<load_if variable="level<9.5" type="float"/>)", false},
    {R"(<load_if variable="name=ann"/>)", false},
    {R"(<load_if variable="name=Ann"/>)", true},
    {R"(<load_if variable="missing=="/>)", true},
    {R"(<load_if variable="level = 10"/>)", false},
    {R"(<load_if variable="level==10==10"/>)", true},
    {R"(<load_if variable="no operator"/>)", true},
    {R"(<load_if is="false" variable="level==10"/>)", false},
    {R"(<load_if is="false" variable="level==11"/>)", true},
};

TEST_F(NxUIConditions, BuildFlagAndVariableTests) {
    // Both variables must be set before the loop, because every variable case reads them.
    ui->setVariable("level", "10");
    ui->setVariable("name", "Ann");
    for (const auto& c : kFlagAndVariableCases) {
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(ui->_loadTestSub(XmlNode::parse(c.condition)), c.passes);
    }
}

// A layout created with ui as its enclosing layout resolves "mode" through ui during a load test.
// checkVariable with a last argument of false does not find it.
TEST_F(NxUIConditions, VariablesAreFoundInEnclosingLayouts) {
    ui->setVariable("mode", "dark");
    const auto nested = own(NxUI::create({}, nullptr, ui.get()));
    EXPECT_TRUE(nested->_loadTestSub(XmlNode::parse(R"(<load_if variable="mode==dark"/>)")));
    EXPECT_FALSE(nested->checkVariable("mode", "dark", "string", "==", false));
}

// The operator is the longest one that still leaves exactly two parts: "a!==b" takes "!==" rather
// than "!=" or "==", and "a<=b" takes "<=" rather than "<" or "=". Spaces stay in the parts. A
// missing right side is allowed ("a=="), but a third part ("a==b==c", "a<b<c"), no operator, or
// empty text gives nullopt.
TEST_F(NxUIConditions, VariableExpressionsSplitAtTheLongestOperatorThatGivesTwoParts) {
    using V = NxUI::VarValue;
    const std::pair<const char*, std::optional<V>> cases[] = {
        {"a!=b", V{"a", "!=", "b"}},  {"a!==b", V{"a", "!==", "b"}}, {"a==b", V{"a", "==", "b"}},
        {"a<=b", V{"a", "<=", "b"}},  {"a>=b", V{"a", ">=", "b"}},   {"a=b", V{"a", "=", "b"}},
        {"a<b", V{"a", "<", "b"}},    {"a>b", V{"a", ">", "b"}},     {"a = b", V{"a ", "=", " b"}},
        {"a==", V{"a", "==", ""}},    {"a==b==c", std::nullopt},     {"ab", std::nullopt},
        {"a<b<c", std::nullopt},      {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(NxUI::parseVarValue(text), expected);
    }
}

// Only a load_if with no content at all guards its parent: a single space or a child element makes
// it a block that is ignored here. Every empty guard must pass, so <load_if/> beside a failing mac
// guard fails. A load_if at the root is judged by its own condition.
TEST_F(NxUIConditions, OnlyEmptyLoadIfChildrenGuardTheirParent) {
    const std::pair<const char*, bool> cases[] = {
        {R"(<w><load_if builddef="linux"/></w>)", false},
        {R"(<w><load_if builddef="linux"> </load_if></w>)", true},
        {R"(<w><load_if builddef="linux"><x/></load_if></w>)", true},
        {R"(<w><load_if/><load_if builddef="mac"/></w>)", false},
        {R"(<w><load_if/><load_if builddef="windows"/></w>)", true},
        {R"(<load_if builddef="linux"><w/></load_if>)", false},
        {R"(<w/>)", true},
    };
    for (const auto& [text, passes] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ui->_loadTest(XmlNode::parse(text)), passes);
    }
}

// Precedence is window over builddef over locale. "a" comes from the window, "b" from the windows
// flag, and "c" from the "en" locale, which matches the tongue's "EN" without regard to case. The
// linux and fr children never apply. The result is a changed copy and the source text stays the
// same. At width 1024 the window no longer matches, so "a" falls back to the flag, and with no
// tongue no locale change applies, so "c" keeps "own".
TEST_F(NxUIConditions, ConditionalChangesRewriteACopyWithWindowOverFlagOverLocale) {
    ui->_ptr_tongue = std::make_shared<FakeTongue>("EN");
    const auto source = XmlNode::parse(R"(<w a="own" b="own" c="own">
        <window name="800,600"><change a="window"/></window>
        <builddef name="windows"><change a="flag" b="flag"/></builddef>
        <builddef name="linux"><change c="linux"/></builddef>
        <locale name="en"><change a="locale" b="locale" c="locale"/></locale>
        <locale name="fr"><change c="fr"/></locale>
    </w>)");
    const auto before = source.toString();
    const auto changed = ui->applyNodeConditionals(source);
    EXPECT_EQ(changed.get("a"), std::optional<std::string>("window"));
    EXPECT_EQ(changed.get("b"), std::optional<std::string>("flag"));
    EXPECT_EQ(changed.get("c"), std::optional<std::string>("locale"));
    EXPECT_EQ(source.toString(), before);
    EXPECT_NE(changed, source);

    NxG::width = 1024;
    EXPECT_EQ(ui->applyNodeConditionals(source).get("a"), std::optional<std::string>("flag"));
    ui->_ptr_tongue = nullptr;
    EXPECT_EQ(ui->applyNodeConditionals(source).get("c"), std::optional<std::string>("own"));
}

// An unnamed builddef applies every time. An unnamed locale applies only when the tongue's locale
// id is empty, not for "de". A node with no conditional children comes back equal to the input.
TEST_F(NxUIConditions, UnnamedChildrenMatchWhatIsEmpty) {
    const auto source = XmlNode::parse(R"(<w><builddef><change a="always"/></builddef><locale><change b="no-locale"/></locale></w>)");
    EXPECT_EQ(ui->applyNodeConditionals(source).get("a"), std::optional<std::string>("always"));
    ui->_ptr_tongue = std::make_shared<FakeTongue>("de");
    EXPECT_EQ(ui->applyNodeConditionals(source).get("b"), std::nullopt);
    ui->_ptr_tongue = std::make_shared<FakeTongue>("");
    EXPECT_EQ(ui->applyNodeConditionals(source).get("b"), std::optional<std::string>("no-locale"));
    const auto plain = XmlNode::parse(R"(<w/>)");
    EXPECT_EQ(ui->applyNodeConditionals(plain), plain);
}

// a and c are requested, while b fails its linux guard, e fails resolution 1,1, and d fails the
// inner is="false" windows block inside the passing outer block. The request for f carries the
// window-patched width 99, and the widget is built at that width, while _data still holds the
// written width of 1. finish_load is logged last, after every request.
TEST_F(NxUIConditions, GuardsAndBlocksKeepOrDropElementsWhenLoading) {
    const auto layout = own(NxUI::create({}, &owner));
    layout->load(XmlNode::parse(R"(<data>
        <keep name="a"><load_if builddef="windows"/></keep>
        <drop name="b"><load_if builddef="linux"/></drop>
        <load_if resolution="800,600"><keep name="c"/><load_if is="false" builddef="windows"><drop name="d"/></load_if></load_if>
        <load_if resolution="1,1"><drop name="e"/></load_if>
        <sized name="f" width="1"><window name="800,600"><change width="99"/></window></sized>
    </data>)"));
    EXPECT_EQ(owner.log, (std::vector<std::string>{"request ui_get:keep", "request ui_get:keep", "request ui_get:sized",
                                                   "event finish_load"}));
    EXPECT_EQ(owner.requestData(2).get("width"), std::optional<std::string>("99"));
    EXPECT_EQ(layout->getAsset("f")->get_width(), 99);
    // The document keeps its own element as written.
    EXPECT_EQ(layout->_data.firstElement("sized").get("width"), std::optional<std::string>("1"));
    EXPECT_NE(layout->getAsset("c"), nullptr);
    EXPECT_EQ(layout->getAsset("d"), nullptr);
}

}  // namespace
}  // namespace nova
