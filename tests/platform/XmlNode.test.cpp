#include "platform/xml/XmlNode.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Error.hpp"

namespace aster {
namespace {

std::vector<std::string> childNames(const XmlNode& node) {
    std::vector<std::string> names;
    for (const auto& child : node.children()) names.push_back(child.isElement() ? child.name() : "#" + child.value());
    return names;
}

TEST(XmlNode, KeepsAttributesInDocumentOrderAndEmptyValuesAsPresent) {
    const auto root = XmlNode::parse(R"(<e z="1" a="" m="x"/>)");
    const std::vector<std::pair<std::string, std::string>> expected{{"z", "1"}, {"a", ""}, {"m", "x"}};
    EXPECT_EQ(root.attributes(), expected);
    EXPECT_EQ(root.get("a"), std::optional<std::string>(""));
    EXPECT_EQ(root.get("missing"), std::nullopt);
}

TEST(XmlNode, SettingAnExistingAttributeKeepsItsPlace) {
    auto root = XmlNode::parse(R"(<e a="1" b="2"/>)");
    root.set("a", "9");
    root.set("c", "3");
    const std::vector<std::pair<std::string, std::string>> expected{{"a", "9"}, {"b", "2"}, {"c", "3"}};
    EXPECT_EQ(root.attributes(), expected);
}

TEST(XmlNode, WhitespaceOnlyTextsAndCommentsCountAmongChildren) {
    const auto root = XmlNode::parse("<r>\n  <a/><!--c--><b/>  </r>");
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"#\n  ", "a", "#c", "b", "#  "}));
    EXPECT_EQ(root.indexOf(root.firstElement("b")), 3u);
    EXPECT_EQ(root.elements().size(), 2u);
}

TEST(XmlNode, ATakenOutNodeStaysUsableAndHasNoParent) {
    auto root = XmlNode::parse(R"(<r><def name="d"><child/></def><w/></r>)");
    auto def = root.firstElement("def");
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
        kept.detach();
    }
    EXPECT_EQ(kept.get("a"), std::optional<std::string>("1"));
}

TEST(XmlNode, InsertingAtAnIndexCountsTextNodes) {
    auto root = XmlNode::parse("<r> <a/> <b/></r>");
    auto other = XmlNode::parse(R"(<p><x/><y/></p>)");
    std::size_t at = 2;
    for (const auto& element : other.elements()) root.insertChild(element, at++);
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"# ", "a", "x", "y", "# ", "b"}));
    // Nodes of another document are copied: the source keeps its children.
    EXPECT_EQ(other.elements().size(), 2u);
}

TEST(XmlNode, MovingAChildWithinItsParentCountsTheIndexWithoutIt) {
    auto root = XmlNode::parse("<r><a/><b/><c/></r>");
    root.insertChild(root.firstElement("c"), 0);
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"c", "a", "b"}));
}

TEST(XmlNode, RefusesToPutANodeInsideItself) {
    auto root = XmlNode::parse("<r><a><b/></a></r>");
    auto a = root.firstElement("a");
    auto b = a.firstElement("b");
    EXPECT_THROW(b.insertChild(a, 0), Error);
    EXPECT_THROW(a.insertChild(a, 0), Error);
    EXPECT_EQ(b.parent(), a);
}

TEST(XmlNode, DeepCopiesAreIndependentOfTheirSource) {
    auto root = XmlNode::parse(R"(<r k="v"><c x="1">t</c></r>)");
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
        EXPECT_EQ(std::string(e.what()).rfind("XML parse error: ", 0), 0u) << e.what();
    }
    EXPECT_TRUE(XmlNode::parse("").empty());
    EXPECT_TRUE(XmlNode::parse("  <!-- only a comment -->  ").empty());
}

}  // namespace
}  // namespace aster
