/*
 * Tests how NxUI loads a layout document. They check the order in which its owner is asked to
 * build elements and told the load finished, and how include, inject, definition and default
 * elements are resolved. They also check how unknown elements and refused injections are traced
 * with their document, line and column, and how point size, variables, groups and the screen asset
 * are set up. Each test registers documents with addDocument, loads one through load(), and then
 * reads the RecordingOwner's log or asks the layout for assets, definitions, variables and groups.
 */
#include "uikit/core/NxUI.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingOwner.hpp"
#include "UIFixture.hpp"
#include "uikit/core/U.hpp"

namespace nova {
namespace {

using aster::XmlNode;
using test::RecordingOwner;

class NxUILoad : public test::UIFixture {
protected:
    /// A layout owned by `owner`, loaded from the text.
    std::shared_ptr<NxUI> load(const std::string& text) {
        // The layout sends its build requests and events to the fixture's RecordingOwner, whose
        // log the tests inspect.
        return own(NxUI::create(XmlNode::parse(text), &owner));
    }
    // Flattens the root's children into comparable names: an element's xml_name, or its raw tag
    // when that is empty, and "#" for each text node, so whitespace left around spliced content
    // shows up. Other node kinds are skipped.
    static std::vector<std::string> elementNames(const XmlNode& root) {
        std::vector<std::string> names;
        for (const auto& child : root.children()) {
            if (child.isElement()) names.push_back(U::xml_name(child).empty() ? child.name() : U::xml_name(child));
            else if (child.kind() == XmlNode::Kind::Text) names.push_back("#");
        }
        return names;
    }

    RecordingOwner owner;
};

// shared.xml is included, so its definition is lent but its thing element is never built. The
// inject of parts.xml, by contrast, puts its Injected thing into the document in place.
TEST_F(NxUILoad, BuildsADocumentThroughItsOwnerInDocumentOrder) {
    addDocument("assets/xml/shared.xml", R"(<data><definition name="shared_def" a="1"/><thing name="ignored"/></data>)");
    addDocument("assets/xml/parts.xml", R"(<data><thing name="Injected"/></data>)");
    const auto ui = load(R"(<data>
        <include name="shared"/>
        <definition name="Big" width="40" height="30" colour="red"/>
        <default name="gadget" height="5" kind="from-default"/>
        <thing name="First" width="12"/>
        <inject name="parts"/>
        <gadget id="Second" use_def="BIG"/>
        <layout name="Inner"><probe name="deep"/></layout>
    </data>)");

    // thing is asked for twice (First, then the injected one), then gadget, then the nested
    // layout's probe. finish_load arrives twice: once from the inner layout and once from the
    // outer.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"request ui_get:thing", "request ui_get:thing", "request ui_get:gadget",
                                                   "request ui_get:probe", "event finish_load", "event finish_load"}));
    // The nested layout reports to its enclosing layout, which passes it on.
    EXPECT_NE(owner.events[0].sender, ui);
    EXPECT_EQ(owner.events[1].sender, ui);

    // The third request is the gadget. Its width 40 comes from definition Big, found through
    // use_def "BIG" looked up lower-cased. Its height 5 comes from the gadget default, even though
    // the definition says 30. Its id "Second" becomes the lower-cased name.
    const auto second = owner.requestData(2);
    EXPECT_EQ(second.get("width"), std::optional<std::string>("40"));
    EXPECT_EQ(second.get("height"), std::optional<std::string>("5"));
    EXPECT_EQ(second.get("kind"), std::optional<std::string>("from-default"));
    EXPECT_EQ(second.get("name"), std::optional<std::string>("second"));

    // Assets are stored under lower-cased names, so "First" is not found. The outer layout also
    // makes a "screen" asset.
    for (const char* name : {"first", "injected", "second", "inner", "screen"}) EXPECT_NE(ui->getAsset(name), nullptr) << name;
    EXPECT_EQ(ui->getAsset("First"), nullptr);
    EXPECT_EQ(ui->getAsset("second")->get_width(), 40);
    EXPECT_EQ(ui->getAsset("second")->name, "second");

    // getAsset on a nested layout falls back to its enclosing layout unless the second argument is
    // false, in which case only its own assets are searched.
    const auto inner = std::dynamic_pointer_cast<NxUI>(ui->getAsset("inner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getAsset("first"), ui->getAsset("first"));
    EXPECT_EQ(inner->getAsset("first", false), nullptr);
    EXPECT_NE(inner->getAsset("deep", false), nullptr);
    EXPECT_EQ(inner->getAsset("screen", false), nullptr);  // only the outermost layout has one
    EXPECT_EQ(inner->getAsset("screen"), ui->getAsset("screen"));
    EXPECT_NE(ui->getDefinition("shared_def"), XmlNode());
    EXPECT_TRUE(ui->_postLoaded);
}

// Injection is recursive: three.xml's inject of one.xml is resolved too. x, y and z take the
// inject's single place, and the text nodes on either side of it are kept.
TEST_F(NxUILoad, InjectedElementsStandWhereTheInjectStoodCountingTextNodes) {
    addDocument("assets/xml/three.xml", R"(<data><x/><inject name="one"/><z/></data>)");
    addDocument("assets/xml/one.xml", R"(<data><y/></data>)");
    const auto ui = load("<data>\n<a/>\n<inject name=\"three\"/>\n<b/>\n</data>");
    EXPECT_EQ(elementNames(ui->_data), (std::vector<std::string>{"#", "a", "#", "x", "y", "z", "#", "b", "#"}));
    EXPECT_EQ(owner.log, (std::vector<std::string>{"request ui_get:a", "request ui_get:x", "request ui_get:y",
                                                   "request ui_get:z", "request ui_get:b", "event finish_load"}));
}

// Every element the owner builds nothing for is traced with its position and document. Injected
// elements name the injected file, and elements inside load_if are checked as well. Document-level
// names such as variable, point_size, cursor, definition, mode and group produce no trace. The
// hinted request name is lower-cased ("labl").
TEST_F(NxUILoad, UnknownElementsAreLoggedWithTheirDocumentAndPlace) {
    addDocument("assets/xml/menu.xml", "<data>\n"
                                       "  <knob id=\"k\"/>\n"
                                       "  <buton id=\"b\"/>\n"
                                       "  <load_if><sliderr/></load_if>\n"
                                       "  <inject name=\"parts\"/>\n"
                                       "  <variable id=\"v\" value=\"1\"/><point_size value=\"2\"/><cursor/>\n"
                                       "  <definition name=\"default:ignored\"/><mode id=\"m\"/><group id=\"g\"/>\n"
                                       "</data>");
    addDocument("assets/xml/parts.xml", "<data>\n\n<Labl/>\n</data>");
    // An owner that makes "knob" elements and nothing else.
    owner.answer = [this](const std::string& name, const UIValue&) -> UIValue {
        if (name != "ui_get:knob") return std::monostate{};
        owner.made.push_back(test::FakeWidget::create());
        return std::shared_ptr<NxBasic>(owner.made.back());
    };
    // The shared tail of every unknown-element trace, up to the element name.
    const std::string unbuilt = "; nothing is built for it (its owner makes no \"ui_get:";
    test::TraceRecorder traces;
    own(NxUI::create(U::xml("menu"), &owner));
    EXPECT_EQ(traces.lines,
              (std::vector<std::string>{
                  "NxUI: unknown element <buton> at line 3, column 3 in assets/xml/menu.xml" + unbuilt + "buton\")",
                  "NxUI: unknown element <sliderr> at line 4, column 12 in assets/xml/menu.xml" + unbuilt + "sliderr\")",
                  "NxUI: unknown element <Labl> at line 3, column 1 in assets/xml/parts.xml" + unbuilt + "labl\")",
              }));

    // Without an owner nothing can make a custom element; a text of no name says only where.
    traces.lines.clear();
    // A layout parsed from a string and given no owner still traces the element, but without a
    // document path.
    own(NxUI::create(XmlNode::parse("<data>\n<knob/></data>")));
    EXPECT_EQ(traces.lines, std::vector<std::string>{"NxUI: unknown element <knob> at line 2, column 1" + unbuilt +
                                                     "knob\")"});
}

// An inject naming a document that is not registered disappears from the data, and the inject
// after it still splices in its elements.
TEST_F(NxUILoad, AMissingInjectIsDroppedAndTheOthersStillResolve) {
    addDocument("assets/xml/here.xml", R"(<data><h/></data>)");
    const auto ui = load(R"(<data><inject name="gone"/><inject name="here"/><w/></data>)");
    EXPECT_EQ(elementNames(ui->_data), (std::vector<std::string>{"h", "w"}));
}

// An inject is left out when its document already appears among the documents injecting it. The
// trace points at the refused inject inside the document where it stands. Names are matched
// case-insensitively, so pong's "Ping" closes the loop started by "ping".
TEST_F(NxUILoad, InjectsThatWouldLoopAreLeftOutNamingTheDocument) {
    addDocument("assets/xml/self.xml", R"(<data><s/><inject name="self"/></data>)");
    addDocument("assets/xml/ping.xml", R"(<data><inject name="pong"/></data>)");
    addDocument("assets/xml/pong.xml", R"(<data><inject name="Ping"/></data>)");
    struct Case {
        const char* text;
        std::vector<std::string> elements;
        const char* logged;
    };
    const Case cases[] = {
        {R"(<data><inject name="self"/><w/></data>)", {"s", "w"},
         "NxUI: inject \"self\" is already injected in this chain; it is left out at line 1, column 11 in assets/xml/self.xml"},
        {R"(<data><inject name="ping"/><w/></data>)", {"w"},
         "NxUI: inject \"ping\" is already injected in this chain; it is left out at line 1, column 7 in assets/xml/pong.xml"},
    };
    // Case one: self.xml is injected once, giving s, and its own inner inject is refused at column
    // 11 of self.xml. Case two: ping injects pong, pong's inject of Ping is refused, and since
    // neither holds an element only w remains.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        test::TraceRecorder traces;
        const auto ui = load(c.text);
        EXPECT_EQ(elementNames(ui->_data), c.elements);
        EXPECT_EQ(traces.lines, std::vector<std::string>{c.logged});
    }
    // The same document twice side by side is no loop.
    addDocument("assets/xml/leaf.xml", R"(<data><leaf/></data>)");
    // Only the chain of enclosing injects counts, so two sibling injects of one document both
    // splice in.
    const auto ui = load(R"(<data><inject name="leaf"/><inject name="leaf"/></data>)");
    EXPECT_EQ(elementNames(ui->_data), (std::vector<std::string>{"leaf", "leaf"}));
}

// The same loop guard covers layouts: an inject of wrap inside wrap's own layout is refused. A
// definition or a layout default whose content is a layout built from that same definition is
// reported and the outer layout is not built.
TEST_F(NxUILoad, NestedLayoutsThatWouldReproduceThemselvesAreRefused) {
    addDocument("assets/xml/wrap.xml", R"(<data><layout><inject name="wrap"/></layout></data>)");
    const std::pair<const char*, const char*> cases[] = {
        {R"(<data><inject name="wrap"/></data>)",
         "NxUI: inject \"wrap\" is already injected in this chain; it is left out at line 1, column 15 in assets/xml/wrap.xml"},
        {R"(<data><definition name="x"><layout use_def="x"/></definition><layout use_def="x"/></data>)",
         "NxUI: <layout> is not built: NxUI.load(): definition \"x\" holds a layout built from itself at line 1, column 28"},
        {R"(<data><default name="layout"><layout/></default><layout/></data>)",
         "NxUI: <layout> is not built: NxUI.load(): definition \"default:layout\" holds a layout built from itself at line 1, "
         "column 30"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        test::TraceRecorder traces;
        load(text);
        EXPECT_EQ(traces.lines, std::vector<std::string>{message});
    }
}

// A definition holding a layout is copied into each element that uses it, so "one" and "two" each
// get their own "sub". Two also keeps its own child "three". The layout default carries no layout,
// so applying it to nested layouts is not refused.
TEST_F(NxUILoad, DefinitionsHoldingLayoutsServeSeveralElementsAndDefaultsServeNestedLayouts) {
    const auto ui = load(R"(<data>
        <default name="layout" x="1"/>
        <definition name="panel"><layout name="sub"><thing name="leaf"/></layout></definition>
        <layout name="one" use_def="panel"/>
        <layout name="two" use_def="panel"><layout name="three"/></layout>
    </data>)");
    const auto two = std::dynamic_pointer_cast<NxUI>(ui->getAsset("two"));
    ASSERT_NE(two, nullptr);
    EXPECT_NE(two->getAsset("three", false), nullptr);
    EXPECT_NE(two->getAsset("sub", false), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<NxUI>(ui->getAsset("one"))->getAsset("sub", false), nullptr);
    // Two requests: one leaf in each copy of the panel.
    EXPECT_EQ(owner.requests.size(), 2u);  // one leaf in each copy of the panel
}

// From an included document only definitions, defaults and point_size carry over: its variable,
// mode, group and thing are not taken. An include naming an unregistered document is passed over.
TEST_F(NxUILoad, IncludesLendOnlyDefinitionsPassingDefaultsAndPointSize) {
    addDocument("assets/xml/shared.xml", R"(<data>
        <point_size x="2"/>
        <definition name="Def" a="inc"><load_if builddef="linux"/></definition>
        <default name="thing" d="inc"/>
        <default name="gadget" d="never"><load_if builddef="linux"/></default>
        <variable name="v" value="1"/>
        <mode name="m"/>
        <group name="g"/>
        <thing name="fromInclude"/>
    </data>)");
    // The first request is the thing: the included default gives it d "inc". The second is the
    // gadget: the included default that carries a load_if is not kept, so it gets no d.
    const auto ui = load(R"(<data><include name="missing"/><include name="shared"/><thing name="t"/><gadget name="g"/></data>)");
    EXPECT_NE(ui->getDefinition("include:def"), XmlNode());  // definitions of includes are not tested
    EXPECT_EQ(ui->getDefinition("default:gadget"), XmlNode());
    EXPECT_EQ(ui->getVariable("v"), std::nullopt);
    EXPECT_EQ(ui->getMode("m"), XmlNode());
    EXPECT_EQ(ui->getGroup("g"), nullptr);
    EXPECT_EQ(owner.requests.size(), 2u);
    EXPECT_EQ(owner.requestData(0).get("d"), std::optional<std::string>("inc"));
    EXPECT_EQ(owner.requestData(1).get("d"), std::nullopt);
    // The included point_size sets x to 2 and leaves y at 1.
    EXPECT_EQ(ui->_pointX, 2);
    EXPECT_EQ(ui->_pointY, 1);
}

// The document's own point_size wins even though it comes before the include: value 3 sets both
// axes, overriding the included 2 and 4.
TEST_F(NxUILoad, TheDocumentsOwnPointSizeIsReadAfterItsIncludes) {
    addDocument("assets/xml/shared.xml", R"(<data><point_size x="2" y="4"/></data>)");
    const auto ui = load(R"(<data><point_size value="3"/><include name="shared"/></data>)");
    EXPECT_EQ(ui->_pointX, 3);
    EXPECT_EQ(ui->_pointY, 3);
}

// A given x or y of 1 or more is used as is, and the other axis stays 1. value fills both axes
// only when neither is 1 or more, so x 0.5 alone falls back to 1 x 1.
TEST_F(NxUILoad, PointSizeTakesValueOnlyWhenNeitherAxisIsOneOrMore) {
    struct Case {
        const char* point;
        double x;
        double y;
    };
    const Case cases[] = {
        {R"(<point_size x="2"/>)", 2, 1},
        {R"(<point_size value="1.5"/>)", 1.5, 1.5},
        {R"(<point_size x="0.5"/>)", 1, 1},
        {R"(<point_size x="0.5" value="2"/>)", 2, 2},
        {R"(<point_size x="3" value="2"/>)", 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        const auto ui = load(std::string("<data>") + c.point + "</data>");
        EXPECT_EQ(ui->_pointX, c.x);
        EXPECT_EQ(ui->_pointY, c.y);
    }
}

// Definition names are stored lower-cased. Names beginning "default:" or "include:" are not stored
// as definitions at all, so those elements stay in the document and are requested from the owner
// as "definition".
TEST_F(NxUILoad, KeysAreLowerCasedAndReservedDefinitionNamesAreIgnored) {
    const auto ui = load(R"(<data>
        <definition name="BigOne" w="1"/>
        <definition name="default:thing" bad="1"/>
        <definition name="include:x" bad="1"/>
        <default name="Thing" d="1"/>
        <thing name="a" use_def="BIGONE"/>
        <Thing name="b"/>
    </data>)");
    EXPECT_NE(ui->getDefinition("bigone"), XmlNode());
    EXPECT_EQ(ui->getDefinition("BigOne"), XmlNode());
    EXPECT_EQ(ui->getDefinition("include:x"), XmlNode());
    EXPECT_EQ(ui->getDefinition("default:thing").get("bad"), std::nullopt);
    // The ignored definitions stay in the document, where they are no known element.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"request ui_get:definition", "request ui_get:definition",
                                                   "request ui_get:thing", "request ui_get:thing", "event finish_load"}));
    // The lower-case thing gets w from definition BIGONE (looked up as "bigone") and d from the
    // Thing default.
    const auto a = owner.requestData(2);
    EXPECT_EQ(a.get("w"), std::optional<std::string>("1"));
    EXPECT_EQ(a.get("d"), std::optional<std::string>("1"));
    // The default is looked up by the name as written; dispatch uses it lower-cased.
    EXPECT_EQ(owner.requestData(3).get("d"), std::nullopt);
}

// Variables handed to create survive every later load. Loaded variable names are lower-cased,
// their values are kept untrimmed, and a variable with no name stores nothing.
TEST_F(NxUILoad, VariablesGivenAtCreationSurviveLoadsAndEmptyNamesStoreNothing) {
    const auto ui = own(NxUI::create({}, &owner, nullptr, nullptr, "", NxUI::Variables{{"kept", "yes"}}));
    ui->load(XmlNode::parse(R"(<data><variable name="Level" value=" 3 "/><variable value="x"/></data>)"));
    EXPECT_EQ(ui->getVariable("kept"), std::optional<std::string>("yes"));
    EXPECT_EQ(ui->getVariable("level"), std::optional<std::string>(" 3 "));
    EXPECT_EQ(ui->getVariable(""), std::nullopt);
    // Reloading an empty document keeps the variable loaded earlier.
    ui->load(XmlNode::parse("<data/>"));
    EXPECT_EQ(ui->getVariable("level"), std::optional<std::string>(" 3 "));
    EXPECT_EQ(ui->getAsset("nothing"), nullptr);
}

// Loading an empty node sends only finish_load; it neither runs the post-load step nor creates the
// screen asset.
TEST_F(NxUILoad, WithoutADocumentOnlyFinishLoadIsSent) {
    const auto ui = own(NxUI::create({}, &owner));
    ui->load({});
    EXPECT_EQ(owner.log, (std::vector<std::string>{"event finish_load"}));
    EXPECT_FALSE(ui->_postLoaded);
    EXPECT_EQ(ui->getAsset("screen"), nullptr);
}

// definition, variable, group and mode are read only as direct children of the root. Inside
// load_if, definition and variable are instead requested from the owner as custom widgets, while
// group and mode build nothing.
TEST_F(NxUILoad, DocumentLevelElementsCountOnlyAsDirectChildrenOfTheRoot) {
    const auto ui = load(R"(<data>
        <load_if><definition name="hidden"/><variable name="v" value="1"/><group name="g"/><mode name="m"/></load_if>
        <screen_override width="100"/>
    </data>)");
    EXPECT_EQ(ui->getDefinition("hidden"), XmlNode());
    EXPECT_EQ(ui->getVariable("v"), std::nullopt);
    EXPECT_EQ(ui->getGroup("g"), nullptr);
    // Non-building names go to the owner as custom widgets; the others build nothing.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"request ui_get:definition", "request ui_get:variable",
                                                   "request ui_get:screen_override", "event finish_load"}));
    // screen_override sets the screen's width to 100 and leaves its height at 600. It is also
    // requested from the owner.
    EXPECT_EQ(ui->getAsset("screen")->get_width(), 100);
    EXPECT_EQ(ui->getAsset("screen")->get_height(), 600);
}

// A group with a custom attribute is requested from the owner as "ui_get_group:" with that value
// as data. The returned group is stored and renamed to the lower-cased group name.
TEST_F(NxUILoad, GroupsComeAfterTheScreenAndBeforeEveryWidgetAndMayComeFromTheOwner) {
    auto custom = own(NxUIGroup::create(0, 0));
    owner.answer = [&](const std::string& name, const UIValue& data) -> UIValue {
        if (name == "ui_get_group:" && std::get<std::string>(data) == "Mine") return std::shared_ptr<NxBasic>(custom);
        if (name == "ui_get_group:") return std::shared_ptr<NxBasic>(test::FakeWidget::create());
        return std::monostate{};
    };
    const auto ui = load(R"(<data><region name="r"/><group name="A" custom="Mine"/><group name="b" custom="other"/></data>)");
    EXPECT_EQ(ui->getGroup("a"), custom);
    EXPECT_EQ(custom->name, "a");
    ASSERT_NE(ui->getGroup("b"), nullptr);
    EXPECT_NE(ui->getGroup("b"), custom);
    // The layout's members run screen, then group a, then group b, then the region, so groups
    // stand before every widget.
    const auto& members = *ui->group->members;
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members[0], std::dynamic_pointer_cast<NxSprite>(ui->getAsset("screen")));
    EXPECT_EQ(members[1], custom);
    EXPECT_EQ(members[3], std::dynamic_pointer_cast<NxSprite>(ui->getAsset("r")));
}

}  // namespace
}  // namespace nova
