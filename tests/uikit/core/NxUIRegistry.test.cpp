/*
 * Checks the layout's registry of widgets and the helpers around it. Element names choose a
 * built-in kind or, failing that, become a request to the owner. Definitions merge into elements,
 * and names, tags and groups are indexed and found by lookups that climb to enclosing layouts.
 * Later tests cover showing by name, reordering within groups, click suppression, text casing, the
 * safe input delay and bitmap cleanup. Most documents load through the fixture with a
 * RecordingOwner, and FakeClickable gives the fake widget the clickable interface.
 */
#include "uikit/core/NxUI.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingOwner.hpp"
#include "UIFixture.hpp"
#include "engine/core/frontEnds/BitmapFrontEnd.hpp"
#include "uikit/core/INxUIClickable.hpp"
#include "uikit/core/NxUIRegion.hpp"

namespace nova {
namespace {

using aster::XmlNode;
using test::FakeWidget;
using test::RecordingOwner;

/// A clickable widget, as buttons and menus are.
class FakeClickable : public FakeWidget, public INxUIClickable {
public:
    // The pointer is handed out only after initSprite has run at (0, 0) with no graphic.
    static std::shared_ptr<FakeClickable> create() {
        std::shared_ptr<FakeClickable> made(new FakeClickable());
        made->initSprite(0, 0, std::nullopt);
        return made;
    }
    // Stores the flag and returns it; the suppression test reads skipButtonUpdate directly.
    bool set_skipButtonUpdate(bool value) override { return skipButtonUpdate = value; }
};

class NxUIRegistry : public test::UIFixture {
protected:
    // The caller supplies the whole document, data root included.
    std::shared_ptr<NxUI> load(const std::string& text) { return own(NxUI::create(XmlNode::parse(text), &owner)); }
    // Lists member names in order, with ? for any member that is not an INxUIWidget.
    static std::vector<std::string> memberNames(const NxUIGroup& group) {
        std::vector<std::string> names;
        for (const auto& member : *group.group->members) {
            const auto widget = std::dynamic_pointer_cast<INxUIWidget>(member);
            names.push_back(widget ? widget->name : "?");
        }
        return names;
    }
    RecordingOwner owner;
};

// Element names are lower-cased before lookup, so UI reaches the layout kind and Region the region
// kind, and the widget name R is stored as r. The three finish_load entries are l1's, l2's and the
// outer layout's.
TEST_F(NxUIRegistry, KindsDispatchByLowerCasedNameWithTheirAliases) {
    const auto ui = load(R"(<data><layout name="l1" x="5"/><UI name="l2"/><Region name="R" width="30" height="20"/></data>)");
    EXPECT_NE(std::dynamic_pointer_cast<NxUI>(ui->getAsset("l1")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<NxUI>(ui->getAsset("l2")), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<NxUI>(ui->getAsset("l1"))->x, 5);
    const auto region = std::dynamic_pointer_cast<NxUIRegion>(ui->getAsset("r"));
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->width, 30);
    EXPECT_EQ(region->height, 20);
    // Nested layouts report to this one, which passes "finish_load" on; no custom widget asked.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"event finish_load", "event finish_load", "event finish_load"}));
}

TEST_F(NxUIRegistry, LayoutsAndRegionsPassTheTypeTestsOfTheirRoles) {
    // An empty document still yields a screen region.
    const std::shared_ptr<NxBasic> layout = load("<data/>");
    const std::shared_ptr<NxBasic> region = std::dynamic_pointer_cast<NxBasic>(std::dynamic_pointer_cast<NxUI>(layout)->getAsset("screen"));
    // The layout answers events and is a widget, but it is neither resizable nor a state. The
    // region is a resizable widget, neither clickable nor an event getter.
    EXPECT_NE(std::dynamic_pointer_cast<IEventGetter>(layout), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<INxUIWidget>(layout), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<IResizable>(layout), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<INxUIState>(layout), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<INxUIWidget>(region), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<IResizable>(region), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<INxUIClickable>(region), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<IEventGetter>(region), nullptr);
}

TEST_F(NxUIRegistry, RegionSizesAreWholeNumbersEvenWhenHugeOrUnreadable) {
    // 12.9 truncates to 12, a zero or unreadable height becomes 1, and a width past the 32-bit
    // range is held at 2147483647.
    const auto ui = load(R"(<data><region name="a" width="12.9" height="0"/><region name="b" width="99999999999999999999" height="-"/></data>)");
    EXPECT_EQ(ui->getAsset("a")->get_width(), 12);
    EXPECT_EQ(ui->getAsset("a")->get_height(), 1);
    EXPECT_EQ(ui->getAsset("b")->get_width(), 2147483647);
    EXPECT_EQ(ui->getAsset("b")->get_height(), 1);
}

TEST_F(NxUIRegistry, UnknownKindsGoToTheOwnerWithTheResolvedElementAndTheElementAsWritten) {
    // Widget matches no kind, so the layout sends it as a ui_get request named with the
    // lower-cased kind. The request's data is the element merged with definition d, which brings
    // extra. Its one param is the element exactly as written in _data.
    const auto ui = load(R"(<data><definition name="d" extra="1"/><Widget name="w" use_def="d"/></data>)");
    ASSERT_EQ(owner.requests.size(), 1u);
    const auto& request = owner.requests[0];
    EXPECT_EQ(request.name, "ui_get:widget");
    EXPECT_EQ(request.sender, ui);
    EXPECT_EQ(owner.requestData(0).get("extra"), std::optional<std::string>("1"));
    ASSERT_TRUE(request.params.has_value());
    ASSERT_EQ(request.params->size(), 1u);
    EXPECT_EQ(std::get<XmlNode>((*request.params)[0]), ui->_data.firstElement("Widget"));
    // A layout without an owner builds nothing for them.
    const auto orphan = own(NxUI::create(XmlNode::parse(R"(<data><widget name="w"/></data>)")));
    EXPECT_EQ(orphan->getAsset("w"), nullptr);
}

TEST_F(NxUIRegistry, AnswersThatAreNoSpriteWidgetsBuildNothing) {
    // Any answer that is not a sprite widget, here a string, leaves no asset under the name.
    owner.answer = [](const std::string&, const UIValue&) -> UIValue { return std::string("not a widget"); };
    const auto ui = load(R"(<data><thing name="a"/></data>)");
    EXPECT_EQ(ui->getAsset("a"), nullptr);
}

TEST_F(NxUIRegistry, ADefinitionCannotSupplyNameVisibilityActivityTagsGroupOrOffsets) {
    // Every attribute in d is one a definition may not pass on. So r keeps visible, active, ID 0,
    // x 0 and alpha 1, joins the layout itself rather than g, and adds no tag. The same attributes
    // written on own do apply, with num_id read into ID and tags split at the comma.
    const auto ui = load(R"(<data>
        <definition name="d" visible="false" active="false" tags="t" group="g" x="50" num_id="7" alpha="0.5"/>
        <group name="g"/>
        <region name="r" use_def="d"/>
        <region name="own" visible="false" active="false" tags="t1,t2" group="g" x="5" num_id="7" alpha="0.5"/>
    </data>)");
    const auto r = std::dynamic_pointer_cast<NxUIRegion>(ui->getAsset("r"));
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->visible);
    EXPECT_TRUE(r->active);
    EXPECT_EQ(r->ID, 0);
    EXPECT_EQ(r->x, 0);
    EXPECT_EQ(r->alpha, 1);
    EXPECT_TRUE(ui->hasThis(r));
    EXPECT_EQ(ui->_tag_index->count("t"), 0u);

    const auto own = std::dynamic_pointer_cast<NxUIRegion>(ui->getAsset("own"));
    EXPECT_FALSE(own->visible);
    EXPECT_FALSE(own->active);
    EXPECT_EQ(own->ID, 7);
    EXPECT_EQ(own->x, 5);
    EXPECT_EQ(own->alpha, 0.5);
    EXPECT_EQ(ui->getAssetGroup("own"), ui->getGroup("g"));
    EXPECT_EQ(ui->_tag_index->at("t1"), (std::vector<std::string>{"own"}));
    EXPECT_EQ(ui->_tag_index->at("t2"), (std::vector<std::string>{"own"}));
}

TEST_F(NxUIRegistry, ALaterWidgetOfTheSameNameTakesTheEntryAndBothStay) {
    // twin and Twin fold to the same key. The later one, width 2, answers lookups, both stay
    // members, and the tag index lists the name once. Group g sits before the widgets in the
    // member list even though it is written last.
    const auto ui = load(R"(<data><region name="twin" width="1" tags="t"/><region name="Twin" width="2" tags="t"/>
                                 <region name="x" group="G"/><group name="g"/></data>)");
    EXPECT_EQ(ui->getAsset("twin")->get_width(), 2);
    EXPECT_EQ(memberNames(*ui), (std::vector<std::string>{"screen", "g", "twin", "twin", "x"}));
    EXPECT_EQ(ui->_tag_index->at("t"), (std::vector<std::string>{"twin"}));
    // A group named with capitals is not found: the widget joins the layout itself.
    EXPECT_EQ(ui->getAssetGroup("x"), nullptr);
}

// addAsset returns false and adds nothing when the key, here the built-in screen, is already
// taken.
TEST_F(NxUIRegistry, AddAssetRefusesATakenKey) {
    const auto ui = load("<data/>");
    const auto widget = FakeWidget::create();
    EXPECT_FALSE(ui->addAsset(widget, "screen"));
    EXPECT_FALSE(ui->hasThis(widget));
    EXPECT_TRUE(ui->addAsset(widget, "fresh"));
    EXPECT_TRUE(ui->hasThis(widget));
}

// Lookups search this layout and then enclosing ones by default. Passing false keeps them to this
// layout, where a missing mode comes back as an empty XmlNode. An outer layout never sees an inner
// layout's widgets.
TEST_F(NxUIRegistry, LookupsContinueInEnclosingLayoutsUnlessTold) {
    const auto outer = load(R"(<data><group name="g"/><mode name="m"/><variable name="v" value="1"/><region name="a"/>
                                    <layout name="inner"><region name="b"/></layout></data>)");
    const auto inner = std::dynamic_pointer_cast<NxUI>(outer->getAsset("inner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getAsset("a"), outer->getAsset("a"));
    EXPECT_EQ(inner->getGroup("g"), outer->getGroup("g"));
    EXPECT_EQ(inner->getMode("m"), outer->getMode("m"));
    EXPECT_EQ(inner->getVariable("v"), std::optional<std::string>("1"));
    EXPECT_EQ(inner->getAsset("a", false), nullptr);
    EXPECT_EQ(inner->getGroup("g", false), nullptr);
    EXPECT_EQ(inner->getMode("m", false), XmlNode());
    EXPECT_EQ(inner->getVariable("v", false), std::nullopt);
    EXPECT_EQ(outer->getAsset("b"), nullptr);
    EXPECT_FALSE(inner->hasAsset("nothing"));
}

// The third create argument makes outer the enclosing layout, and load on an empty node sets up
// the indexes written below. The steps trace the precedence: inner plain key, then outer plain
// key, then inner include: key, then outer include: key. With false only the inner index is read,
// plain key before include:. An unknown key gives a node without from.
TEST_F(NxUIRegistry, DefinitionsAreSearchedByKeyOutwardsBeforeIncludedOnes) {
    const auto outer = own(NxUI::create());
    outer->load({});
    const auto inner = own(NxUI::create({}, nullptr, outer.get()));
    inner->load({});
    const auto def = [](const char* from) { return XmlNode::parse(std::string("<definition from=\"") + from + "\"/>"); };
    auto& here = *inner->_definition_index;
    auto& there = *outer->_definition_index;
    const auto from = [&](const char* key) {
        return inner->getDefinition(key).get("from").value_or("none");
    };
    there["include:k"] = def("outer include");
    EXPECT_EQ(from("k"), "outer include");
    here["include:k"] = def("inner include");
    EXPECT_EQ(from("k"), "inner include");
    there["k"] = def("outer");
    EXPECT_EQ(from("k"), "outer");
    here["k"] = def("inner");
    EXPECT_EQ(from("k"), "inner");
    EXPECT_EQ(inner->getDefinition("k", false).get("from"), std::optional<std::string>("inner"));
    here.erase("k");
    EXPECT_EQ(inner->getDefinition("k", false).get("from"), std::optional<std::string>("inner include"));
    EXPECT_EQ(from("include:none"), "none");
}

// The merged node takes data's name and attributes and fills the gaps from the definition; its
// name attribute is data's id lower-cased. Its children are data's in reverse order, then the
// definition's in order. With combining on, an element that appears once on each side is merged
// into the definition's place, with data's attributes winning. Two anchors in data are not merged.
TEST_F(NxUIRegistry, ConsolidateKeepsDataFirstAndMergesSingleChildrenOnlyWhenCombining) {
    const auto definition = XmlNode::parse(
        R"(<definition name="def" a="def" b="def"><A1/><A2/><anchor x="def" y="def"/></definition>)");
    const auto data = XmlNode::parse(R"(<button id="Ok" a="own"><B1/><B2/><anchor x="own"/></button>)");
    const auto names = [](const XmlNode& node) {
        std::vector<std::string> out;
        for (const auto& child : node.elements()) out.push_back(child.name());
        return out;
    };

    const auto merged = NxUI::consolidateData(data, definition, false);
    EXPECT_EQ(merged.name(), "button");
    EXPECT_EQ(merged.get("a"), std::optional<std::string>("own"));
    EXPECT_EQ(merged.get("b"), std::optional<std::string>("def"));
    EXPECT_EQ(merged.get("name"), std::optional<std::string>("ok"));
    EXPECT_EQ(names(merged), (std::vector<std::string>{"anchor", "B2", "B1", "A1", "A2", "anchor"}));

    const auto combined = NxUI::consolidateData(data, definition, true);
    EXPECT_EQ(names(combined), (std::vector<std::string>{"B2", "B1", "A1", "A2", "anchor"}));
    const auto anchor = combined.firstElement("anchor");
    EXPECT_EQ(anchor.get("x"), std::optional<std::string>("own"));
    EXPECT_EQ(anchor.get("y"), std::optional<std::string>("def"));

    const auto twoAnchors = XmlNode::parse(R"(<button><anchor x="1"/><anchor x="2"/></button>)");
    EXPECT_EQ(names(NxUI::consolidateData(twoAnchors, definition, true)),
              (std::vector<std::string>{"anchor", "anchor", "A1", "A2", "anchor"}));

    // Without a name or id the result's name is empty: the definition's never passes on.
    EXPECT_EQ(NxUI::consolidateData(XmlNode::parse("<x/>"), definition).get("name"), std::optional<std::string>(""));
    // The sources stay as they were.
    EXPECT_EQ(definition.elements().size(), 3u);
    EXPECT_EQ(data.elements().size(), 3u);
    // An empty node on either side gives back the other unchanged.
    EXPECT_EQ(NxUI::consolidateData(data, XmlNode()), data);
    EXPECT_EQ(NxUI::consolidateData(XmlNode(), definition), definition);
}

// showThing takes a comma list: unknown names are skipped, and activity changes only when its
// argument is given. * reaches every named widget, including the screen and the nested layout, but
// not groups, which are reached only by their own name. With no flag the thing is shown.
TEST_F(NxUIRegistry, ShowThingSetsListedWildcardOrSingleNames) {
    const auto ui = load(R"(<data><group name="g"/><region name="a"/><region name="b"/><layout name="l"/></data>)");
    const auto visible = [&](const char* name) { return std::dynamic_pointer_cast<NxBasic>(ui->getAsset(name))->visible; };
    const auto active = [&](const char* name) { return std::dynamic_pointer_cast<NxBasic>(ui->getAsset(name))->active; };

    ui->showThing("missing,b", false);
    EXPECT_FALSE(visible("b"));
    EXPECT_TRUE(visible("a"));
    EXPECT_TRUE(active("b"));  // activity left alone when not given

    ui->showThing("a,g", false, false);
    EXPECT_FALSE(visible("a"));
    EXPECT_FALSE(active("a"));
    EXPECT_FALSE(ui->getGroup("g")->visible);

    ui->showThing("*", false);
    for (const char* name : {"a", "b", "l", "screen"}) EXPECT_FALSE(visible(name)) << name;
    ui->showThing("*", true, true);
    for (const char* name : {"a", "b", "l", "screen"}) EXPECT_TRUE(visible(name) && active(name)) << name;
    EXPECT_FALSE(ui->getGroup("g")->visible);  // groups are not named widgets

    ui->showThing("g");
    EXPECT_TRUE(ui->getGroup("g")->visible);
}

// _sendTo moves a member within the group holding it: -1 to the front of the list, 1 to the end,
// and 0 nowhere. Positions such as c's x of 3 do not change. A widget outside any group moves
// within the layout's own list, and one the layout does not hold leaves every list as it was.
TEST_F(NxUIRegistry, SendToReordersOnlyWithinTheHoldingGroupWithoutMovingAnything) {
    const auto ui = load(R"(<data><group name="g" x="0"/>
        <region name="a" group="g" x="1"/><region name="b" group="g" x="2"/><region name="c" group="g" x="3"/>
        <region name="top" x="4"/></data>)");
    const auto g = ui->getGroup("g");
    ui->_sendTo(ui->getAsset("c"), -1);
    EXPECT_EQ(memberNames(*g), (std::vector<std::string>{"c", "a", "b"}));
    ui->_sendTo(ui->getAsset("c"), 1);
    EXPECT_EQ(memberNames(*g), (std::vector<std::string>{"a", "b", "c"}));
    ui->_sendTo(ui->getAsset("a"), 0);
    EXPECT_EQ(memberNames(*g), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(ui->getAsset("c")->get_x(), 3);

    ui->_sendTo(ui->getAsset("top"), -1);
    EXPECT_EQ(memberNames(*ui), (std::vector<std::string>{"top", "screen", "g"}));
    const auto stranger = FakeWidget::create();
    ui->_sendTo(stranger, 1);
    EXPECT_EQ(memberNames(*ui), (std::vector<std::string>{"top", "screen", "g"}));
}

// setWidgetSuppression walks from the given root into nested groups and sets skipButtonUpdate on
// every clickable except the exception. Passing false clears it again.
TEST_F(NxUIRegistry, SuppressionReachesClickablesInNestedGroupsButTheException) {
    const auto ui = load("<data/>");
    const auto inner = NxUIGroup::create();
    const auto deep = FakeClickable::create();
    const auto kept = FakeClickable::create();
    inner->add(deep);
    ui->add(inner);
    ui->add(kept);
    ui->setWidgetSuppression(ui, kept, true);
    EXPECT_TRUE(deep->skipButtonUpdate);
    EXPECT_FALSE(kept->skipButtonUpdate);
    ui->setWidgetSuppression(ui, nullptr, false);
    EXPECT_FALSE(deep->skipButtonUpdate);
}

// With no getTextFallback set, the flag comes back untouched, with no casing applied. Once a
// fallback is set, its result is cased by the code: fu_ capitalises each word and l lower-cases.
// In formatFromCode, fu capitalises the first letter and u upper-cases; codes are case-sensitive,
// so FU and an empty code leave the text as it is.
TEST_F(NxUIRegistry, TextGoesThroughTongueThenFallbackThenStaysTheFlag) {
    const auto ui = load("<data/>");
    EXPECT_EQ(ui->getText("title", "data", true, "u"), "title");
    ui->getTextFallback = [](const std::string& flag, const std::string& context, bool) { return flag + " " + context; };
    EXPECT_EQ(ui->getText("hello world", "data", true, "fu_"), "Hello World Data");
    EXPECT_EQ(ui->getText("Title", "x", true, "l"), "title x");
    const std::pair<const char*, const char*> codes[] = {
        {"fu", "Hello world"}, {"fu_", "Hello World"}, {"l", "hello world"}, {"u", "HELLO WORLD"}, {"FU", "hello world"},
        {"", "hello world"},
    };
    for (const auto& [code, text] : codes) EXPECT_EQ(NxUI::formatFromCode("hello world", code), text) << code;
}

TEST_F(NxUIRegistry, TheSafeInputDelaySkipsUpdatesOnlyUntilItHasPassed) {
    const std::pair<double, bool> cases[] = {{1.0 / 60, false}, {1.0 / 144, true}};
    // With a 1/60 s frame the first update already moves the member. With a 1/144 s frame the
    // first update is skipped and only the second moves it. Either way the delay flag is cleared
    // by then.
    for (const auto& [frame, skipsFirst] : cases) {
        SCOPED_TRACE(frame);
        const auto ui = load("<data/>");
        const auto member = FakeWidget::create();
        member->velocity->set(60, 0);
        ui->add(member);
        // NxG::elapsed is set to match the frame passed to update.
        NxG::elapsed = frame;
        ui->update(frame);
        EXPECT_EQ(member->x == 0, skipsFirst);
        ui->update(frame);
        EXPECT_GT(member->x, 0);
        EXPECT_FALSE(ui->do_safe_input_delay);
    }
}

// Both lists ignore a repeated key. cleanup drops the keys listed for cleanup from the bitmap
// cache, leaves the scaled ones, and resets the list. A later cleanup after adding kept still
// leaves kept cached. destroy then clears the asset index and _ptr.
TEST_F(NxUIRegistry, CleanupDropsEachRegisteredBitmapOnceAndLeavesNothingForDestroy) {
    const auto ui = load("<data/>");
    NxG::bitmap->create(4, 4, 0xFF00FF00, false, std::string("kept"));
    NxG::bitmap->create(4, 4, 0xFFFF0000, false, std::string("dropped"));
    ui->addToCleanup("dropped");
    ui->addToCleanup("dropped");
    ui->addToScaledAssets("kept");
    ui->addToScaledAssets("kept");
    EXPECT_EQ(ui->_assetsToCleanUp->size(), 1u);
    EXPECT_EQ(ui->_scaledAssets->size(), 1u);
    ui->cleanup();
    EXPECT_EQ(NxG::bitmap->_cache.count("dropped"), 0u);
    EXPECT_EQ(NxG::bitmap->_cache.count("kept"), 1u);
    EXPECT_FALSE(ui->_assetsToCleanUp.has_value());
    ui->addToCleanup("kept");
    ui->cleanup();
    EXPECT_EQ(NxG::bitmap->_cache.count("kept"), 1u);
    ui->destroy();
    EXPECT_FALSE(ui->_asset_index.has_value());
    EXPECT_EQ(ui->_ptr, nullptr);
}

}  // namespace
}  // namespace nova
