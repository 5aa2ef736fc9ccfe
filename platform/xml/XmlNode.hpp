#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

namespace aster {

/// A handle on one node of a parsed XML document: an element, a text or a comment. Handles are
/// cheap values; each keeps its document alive, and two handles are equal when they name the
/// same node. Attribute values are strings, kept in document order; whitespace-only texts and
/// comments stay as nodes, so positions among a parent's children count them.
///
/// A node taken out of its parent (`removeChild`, `detach`) stays readable and writable and can
/// be inserted again; it belongs to its document until that document goes.
class XmlNode {
public:
    enum class Kind { None, Element, Text, Comment, Other };

    /// Where a node was written: the name its text was parsed under (empty when none was
    /// given), and its line and column there, both counted from 1, columns in characters.
    struct Location {
        std::string source;
        std::size_t line = 0;
        std::size_t column = 0;
    };

    XmlNode() = default;

    /// The first element of the document in `text`; an empty handle when it holds none.
    /// `source` names the text in locations and errors (a file path, say). Throws aster::Error
    /// "XML parse error: <reason> at line <l>, column <c>" (followed by " in <source>" when
    /// named) for text that is not XML.
    [[nodiscard]] static XmlNode parse(std::string_view text, std::string source = {});
    /// A new, parentless element named `name` in a document of its own.
    [[nodiscard]] static XmlNode createElement(const std::string& name);

    [[nodiscard]] bool empty() const { return node == nullptr; }
    explicit operator bool() const { return node != nullptr; }
    [[nodiscard]] Kind kind() const;
    [[nodiscard]] bool isElement() const { return kind() == Kind::Element; }

    /// The element's name; empty for other nodes.
    [[nodiscard]] std::string name() const;
    void setName(const std::string& name);
    /// The text of a text or comment node; empty for elements.
    [[nodiscard]] std::string value() const;

    /// The attribute's value (empty when written empty), or nullopt when it is missing. Asking
    /// counts the attribute as read (see `unreadAttributes`).
    [[nodiscard]] std::optional<std::string> get(std::string_view attribute) const;
    [[nodiscard]] bool has(std::string_view attribute) const;
    /// Replaces the value in place, or appends the attribute.
    void set(const std::string& attribute, const std::string& value);
    /// Every attribute as (name, value), in document order.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> attributes() const;

    /// Every child node (texts and comments included), in document order.
    [[nodiscard]] std::vector<XmlNode> children() const;
    [[nodiscard]] std::size_t childCount() const;
    [[nodiscard]] bool hasChildNodes() const;
    /// The element children, in document order; with a name, only those of that name.
    [[nodiscard]] std::vector<XmlNode> elements() const;
    [[nodiscard]] std::vector<XmlNode> elements(std::string_view name) const;
    /// The first element child (of that name); empty when there is none.
    [[nodiscard]] XmlNode firstElement() const;
    [[nodiscard]] XmlNode firstElement(std::string_view name) const;
    /// The position of `child` among all child nodes, or nullopt when it is not a child.
    [[nodiscard]] std::optional<std::size_t> indexOf(const XmlNode& child) const;
    /// The parent element; empty for a document's root and for a node taken out.
    [[nodiscard]] XmlNode parent() const;

    /// Puts `child` among the children at `index` (past the end: last). A node of this document
    /// moves here from wherever it stands; a node of another document is copied with its whole
    /// subtree. Returns the node as it now stands here. Throws aster::Error for an empty handle,
    /// a non-element parent, or a node that would end up inside itself.
    XmlNode insertChild(const XmlNode& child, std::size_t index);
    /// Takes `child` out of this node's children; false when it is not one of them.
    bool removeChild(const XmlNode& child);
    /// Takes this node out of its parent, if it has one.
    void detach();

    /// A copy of this node and its subtree, as the root of a document of its own.
    [[nodiscard]] XmlNode deepCopy() const;
    /// The node and its subtree as XML text, without added indentation.
    [[nodiscard]] std::string toString() const;

    /// Where the node was written: its place in the text its document was parsed from, or, for
    /// a node `insertChild` copied in from another document, the place of the original. None
    /// for nodes made otherwise (`createElement`, `deepCopy`) and for renamed elements.
    [[nodiscard]] std::optional<Location> location() const;

    /// The names of the attributes that no `get` or `has` has asked for, here or on a node made
    /// from this one (see `origin`), in document order: what nothing read.
    [[nodiscard]] std::vector<std::string> unreadAttributes() const;
    /// The node this one was made from while that node's document lives: the original of a copy
    /// (`deepCopy`, `insertChild` from another document), else the last node given to
    /// `addOrigin`; empty otherwise. Reading an attribute of a node reads its origins' attribute
    /// of that name too.
    [[nodiscard]] XmlNode origin() const;
    /// Records that this element was merged from `other`: reads of an attribute here count for
    /// `other`'s attribute of that name, and `origin` gives `other`.
    void addOrigin(const XmlNode& other);

    /// True the first time it is asked for this node and `key`, false ever after while the
    /// document lives: lets a reader report a mistake once however often the node is read.
    [[nodiscard]] bool firstTime(std::string_view key) const;

    /// Identity of the node, for keying maps; nullptr for an empty handle.
    [[nodiscard]] const void* identity() const { return node; }
    bool operator==(const XmlNode& other) const { return node == other.node; }

private:
    struct Document;
    XmlNode(std::shared_ptr<Document> document, pugi::xml_node_struct* node)
        : document(std::move(document)), node(node) {}
    [[nodiscard]] XmlNode wrap(pugi::xml_node_struct* other) const;

    std::shared_ptr<Document> document;
    pugi::xml_node_struct* node = nullptr;
};

}  // namespace aster
