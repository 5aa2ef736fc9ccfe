/*
 * Exercises XmlNode, a handle on a parsed or built XML tree: parsing text with an optional source
 * name, reading and setting attributes, inserting, moving, copying and removing children, and
 * reporting where each node was written. Handles are compared with ==, and a node taken out of its
 * tree keeps working after every other handle on its document is gone. Copies remember the node
 * they were made from, so reading an attribute through a copy marks it read on that original,
 * which is what unreadAttributes lists.
 */
#include "platform/xml/XmlNode.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Error.hpp"

namespace aster {
namespace {

// Names the children in order for comparison: elements by tag name, every other node (text or
// comment) as "#" followed by its value, so "<!--c-->" lists as "#c".
std::vector<std::string> childNames(const XmlNode& node) {
    std::vector<std::string> names;
    for (const auto& child : node.children()) names.push_back(child.isElement() ? child.name() : "#" + child.value());
    return names;
}

TEST(XmlNode, KeepsAttributesInDocumentOrderAndEmptyValuesAsPresent) {
    // Attributes come back in written order, not sorted, and an empty value still counts as
    // present: get returns an empty string for "a" but nullopt for a name that is absent.
    const auto root = XmlNode::parse(R"(<e z="1" a="" m="x"/>)");
    const std::vector<std::pair<std::string, std::string>> expected{{"z", "1"}, {"a", ""}, {"m", "x"}};
    EXPECT_EQ(root.attributes(), expected);
    EXPECT_EQ(root.get("a"), std::optional<std::string>(""));
    EXPECT_EQ(root.get("missing"), std::nullopt);
}

TEST(XmlNode, SettingAnExistingAttributeKeepsItsPlace) {
    auto root = XmlNode::parse(R"(<e a="1" b="2"/>)");
    // Setting "a" again replaces its value where it stands; "c" is new and goes to the end, giving
    // a, b, c.
    root.set("a", "9");
    root.set("c", "3");
    const std::vector<std::pair<std::string, std::string>> expected{{"a", "9"}, {"b", "2"}, {"c", "3"}};
    EXPECT_EQ(root.attributes(), expected);
}

TEST(XmlNode, WhitespaceOnlyTextsAndCommentsCountAmongChildren) {
    // The children are the "\n  " text, a, the comment, b and the "  " text, so b sits at index 3
    // and only two of the five are elements.
    const auto root = XmlNode::parse("<r>\n  <a/><!--c--><b/>  </r>");
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"#\n  ", "a", "#c", "b", "#  "}));
    EXPECT_EQ(root.indexOf(root.firstElement("b")), 3u);
    EXPECT_EQ(root.elements().size(), 2u);
}

TEST(XmlNode, ATakenOutNodeStaysUsableAndHasNoParent) {
    auto root = XmlNode::parse(R"(<r><def name="d"><child/></def><w/></r>)");
    auto def = root.firstElement("def");
    // removeChild returns true when the node was a child and false otherwise, as the second call
    // below shows.
    EXPECT_TRUE(root.removeChild(def));
    EXPECT_TRUE(def.parent().empty());
    EXPECT_EQ(def.get("name"), std::optional<std::string>("d"));
    EXPECT_EQ(def.elements().size(), 1u);
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"w"}));
    EXPECT_FALSE(root.removeChild(def));
    // And it can go back in, anywhere.
    root.insertChild(def, 5);
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"w", "def"}));
    EXPECT_EQ(def.parent(), root);
}

TEST(XmlNode, TakenOutNodesOutliveEveryOtherHandleOnTheirDocument) {
    XmlNode kept;
    {
        auto root = XmlNode::parse(R"(<r><keep a="1"/></r>)");
        kept = root.firstElement("keep");
        // detach takes the node out of its tree; the handle kept outside the block must still read
        // the attribute after root is destroyed.
        kept.detach();
    }
    EXPECT_EQ(kept.get("a"), std::optional<std::string>("1"));
}

TEST(XmlNode, InsertingAtAnIndexCountsTextNodes) {
    auto root = XmlNode::parse("<r> <a/> <b/></r>");
    auto other = XmlNode::parse(R"(<p><x/><y/></p>)");
    // Root's children are " ", a, " ", b; x goes in at 2, before the second space, and y at 3
    // right after x, so text nodes count toward the index like elements.
    std::size_t at = 2;
    for (const auto& element : other.elements()) root.insertChild(element, at++);
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"# ", "a", "x", "y", "# ", "b"}));
    // Nodes of another document are copied: the source keeps its children.
    EXPECT_EQ(other.elements().size(), 2u);
}

TEST(XmlNode, MovingAChildWithinItsParentCountsTheIndexWithoutIt) {
    auto root = XmlNode::parse("<r><a/><b/><c/></r>");
    // c moves from index 2 to 0; the index is counted among the children without c, so a and b
    // each shift right by one.
    root.insertChild(root.firstElement("c"), 0);
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"c", "a", "b"}));
}

TEST(XmlNode, RefusesToPutANodeInsideItself) {
    auto root = XmlNode::parse("<r><a><b/></a></r>");
    auto a = root.firstElement("a");
    auto b = a.firstElement("b");
    // Inserting an ancestor into its descendant, or a node into itself, throws Error and leaves
    // the tree as it was, so b is still a's child.
    EXPECT_THROW(b.insertChild(a, 0), Error);
    EXPECT_THROW(a.insertChild(a, 0), Error);
    EXPECT_EQ(b.parent(), a);
}

TEST(XmlNode, DeepCopiesAreIndependentOfTheirSource) {
    auto root = XmlNode::parse(R"(<r k="v"><c x="1">t</c></r>)");
    // The copy has no parent and shares nothing with root: renaming it and changing attributes on
    // it or its child leaves root's text unchanged.
    auto copy = root.deepCopy();
    copy.set("k", "changed");
    copy.firstElement("c").set("x", "2");
    copy.setName("other");
    EXPECT_EQ(root.toString(), R"(<r k="v"><c x="1">t</c></r>)");
    EXPECT_EQ(copy.toString(), R"(<other k="changed"><c x="2">t</c></other>)");
    EXPECT_TRUE(copy.parent().empty());
}

TEST(XmlNode, ParseFailuresBecomeErrorsAndEmptyTextIsNoDocument) {
    try {
        (void)XmlNode::parse("<a><b></a>");
        FAIL() << "no error";
    } catch (const Error& e) {
        // rfind from position 0 only matches at the start, so this checks that the message begins
        // with the prefix.
        EXPECT_EQ(std::string(e.what()).rfind("XML parse error: ", 0), 0u) << e.what();
    }
    // Empty text, or text holding only whitespace and a comment, parses to an empty node instead
    // of throwing.
    EXPECT_TRUE(XmlNode::parse("").empty());
    EXPECT_TRUE(XmlNode::parse("  <!-- only a comment -->  ").empty());
}

TEST(XmlNode, ParseFailuresSayWhereByLineAndColumn) {
    struct Case {
        const char* text;
        const char* source;
        const char* message;
    };
    const Case cases[] = {
        {"<a><b></a>", "", "XML parse error: Start-end tags mismatch at line 1, column 9"},
        {"<data>\n  <b></data>", "", "XML parse error: Start-end tags mismatch at line 2, column 8"},
        {"<data>\r\n  <b x=\"1></b>\r\n</data>", "assets/xml/menu.xml",
         "XML parse error: Error parsing element attribute at line 2, column 9 in assets/xml/menu.xml"},
        // Columns count characters, not bytes: the second '<' is the 15th character, the 17th byte.
        {"<data t=\"\xC3\xA9\xC3\xA9\"><</data>", "", "XML parse error: Could not determine tag type at line 1, column 15"},
    };
    for (const auto& c : cases) {
        try {
            (void)XmlNode::parse(c.text, c.source);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(XmlNode, NodesKnowWhereTheyWereWritten) {
    auto root = XmlNode::parse("<data>\n  <a/>\n\t<b t=\"\xC3\xA9\"><c/></b>\n</data>", "doc.xml");
    struct Case {
        XmlNode node;
        std::size_t line, column;
    };
    auto b = root.firstElement("b");
    const Case cases[] = {
        {root, 1, 1}, {root.firstElement("a"), 2, 3}, {b, 3, 2}, {b.firstElement("c"), 3, 11},
    };
    for (const auto& c : cases) {
        const auto where = c.node.location();
        ASSERT_TRUE(where) << c.node.name();
        EXPECT_EQ(where->source, "doc.xml");
        EXPECT_EQ(where->line, c.line) << c.node.name();
        EXPECT_EQ(where->column, c.column) << c.node.name();
    }
    // Taken out or moved within its document, a node still knows its place.
    auto a = root.firstElement("a");
    root.removeChild(a);
    EXPECT_EQ(a.location()->line, 2u);
    // insertChild returns the node as placed, which a now holds.
    a = b.insertChild(a, 0);
    EXPECT_EQ(a.location()->line, 2u);
    // Parsed without a source name, the location exists but its source is empty.
    EXPECT_FALSE(XmlNode::parse("<x/>").location()->source.size()) << "an unnamed text";
}

TEST(XmlNode, CopiesIntoAnotherDocumentKeepTheOriginalsPlaceAndOthersHaveNone) {
    auto host = XmlNode::parse("<host>\n<first/>\n</host>", "host.xml");
    const auto payload = XmlNode::parse("<data>\n\n  <p>\n    <q/>\n  </p>\n</data>", "parts.xml");
    const auto placed = host.insertChild(payload.firstElement("p"), 1);
    ASSERT_TRUE(placed.location());
    EXPECT_EQ(placed.location()->source, "parts.xml");
    EXPECT_EQ(placed.location()->line, 3u);
    EXPECT_EQ(placed.location()->column, 3u);
    EXPECT_EQ(placed.firstElement("q").location()->line, 4u);
    EXPECT_EQ(host.firstElement("first").location()->source, "host.xml");
    // A copy of a copy still points at the first original.
    auto third = XmlNode::parse("<t/>", "t.xml");
    // placed is itself a copy, yet copying it again still reports parts.xml.
    EXPECT_EQ(third.insertChild(placed, 0).location()->source, "parts.xml");

    // Nodes built in code, deep copies and copies of built nodes have no location.
    EXPECT_FALSE(XmlNode::createElement("made").location());
    EXPECT_FALSE(host.deepCopy().location());
    auto made = XmlNode::createElement("made");
    EXPECT_FALSE(made.insertChild(XmlNode::createElement("inner"), 0).location());
}

TEST(XmlNode, AttributesThatNothingAskedForAreUnread) {
    const auto root = XmlNode::parse(R"(<e a="1" b="" c="x"><child d="2"/></e>)");
    // Nothing has been read yet, so all three of e's attributes are listed, in written order; the
    // child's are tracked on the child.
    EXPECT_EQ(root.unreadAttributes(), (std::vector<std::string>{"a", "b", "c"}));
    (void)root.get("a");
    (void)root.has("b");
    (void)root.has("missing");
    (void)root.attributes();
    (void)root.toString();
    // get and has mark an attribute read, has on an absent name marks nothing, and attributes()
    // and toString() leave c unread.
    EXPECT_EQ(root.unreadAttributes(), std::vector<std::string>{"c"}) << "listing or printing reads nothing";
    EXPECT_EQ(root.firstElement("child").unreadAttributes(), std::vector<std::string>{"d"});
}

TEST(XmlNode, ReadingACopyReadsTheOriginalItWasMadeFrom) {
    const auto root = XmlNode::parse("<data>\n  <e a=\"1\" b=\"2\"><c d=\"3\" f=\"4\"/></e>\n</data>", "doc.xml");
    const auto e = root.firstElement("e");
    const auto c = e.firstElement("c");
    {
        // A copy of a passing copy (gone by now) still reaches the node as written.
        const auto copy = e.deepCopy().deepCopy();
        EXPECT_EQ(copy.origin(), e);
        (void)copy.get("a");
        (void)copy.firstElement("c").get("d");
    }
    // The reads of a and d through the copies were marked on e and c themselves.
    EXPECT_EQ(e.unreadAttributes(), std::vector<std::string>{"b"});
    EXPECT_EQ(c.unreadAttributes(), std::vector<std::string>{"f"});

    auto host = XmlNode::parse("<host/>");
    // A node copied into another document has the copied node as origin, so reading f on it marks
    // c's last unread attribute.
    const auto placed = host.insertChild(c, 0);
    EXPECT_EQ(placed.origin(), c);
    (void)placed.get("f");
    EXPECT_TRUE(c.unreadAttributes().empty());
    // origin() of a parsed node converts to false.
    EXPECT_FALSE(root.origin()) << "a parsed node is made from nothing";
}

TEST(XmlNode, AMergedElementReadsThroughToWhatItWasMergedFrom) {
    const auto root = XmlNode::parse(R"(<data><definition w="1" h="2"/><button label="x" w="3"/></data>)");
    const auto definition = root.firstElement("definition");
    const auto button = root.firstElement("button");
    auto merged = definition.deepCopy();
    // merged starts as a copy of definition, so definition is its origin, then takes button's
    // attributes, overwriting w.
    for (const auto& [name, value] : button.attributes()) merged.set(name, value);
    merged.addOrigin(button);
    EXPECT_EQ(merged.origin(), button) << "the last origin added";
    (void)merged.get("w");
    (void)merged.get("label");
    // Reading w and label through merged marked them on every origin that has them: button has
    // nothing left unread, definition only h.
    EXPECT_TRUE(button.unreadAttributes().empty());
    EXPECT_EQ(definition.unreadAttributes(), std::vector<std::string>{"h"});

    // Origins that go round end where the read began.
    auto a = XmlNode::parse(R"(<a x="1"/>)");
    auto b = XmlNode::parse(R"(<b x="1"/>)");
    a.addOrigin(b);
    // a and b now name each other as origins; the read stops instead of looping and still reaches
    // b.
    b.addOrigin(a);
    (void)a.get("x");
    EXPECT_TRUE(b.unreadAttributes().empty());
}

}  // namespace
}  // namespace aster
