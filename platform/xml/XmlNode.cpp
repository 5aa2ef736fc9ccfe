#include "platform/xml/XmlNode.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "platform/Error.hpp"

namespace aster {

/// A parsed document with a holder node for what was taken out of the tree: pugixml frees a
/// removed node at once, while a taken-out node here must stay usable (stored definitions,
/// nodes inserted again elsewhere).
struct XmlNode::Document {
    pugi::xml_document doc;
    pugi::xml_node taken;
    /// The text the document was parsed from and the name it was given; empty for documents
    /// made otherwise.
    std::string text;
    std::string source;
    /// Where the nodes that were copied in from other documents were written. Node addresses
    /// stay valid: nothing is freed before the document goes.
    std::unordered_map<const pugi::xml_node_struct*, Location> copied;
    /// What `firstTime` has been asked, node by node.
    std::unordered_map<const pugi::xml_node_struct*, std::unordered_set<std::string>> asked;
    /// The attributes that have been asked for.
    std::unordered_set<const pugi::xml_attribute_struct*> read;
    /// Nodes of other documents that nodes here were made from, the latest last. Weak: a copy
    /// must not keep its original's document, which may hold copies of its own.
    struct Origin {
        std::weak_ptr<Document> document;
        pugi::xml_node_struct* node = nullptr;
    };
    std::unordered_map<const pugi::xml_node_struct*, std::vector<Origin>> origins;

    void makeHolder() { taken = doc.append_child(pugi::node_element); }
    [[nodiscard]] std::optional<Location> locate(pugi::xml_node_struct* node) const;
    /// Records, for a copy and its subtree, where the original's nodes were written (a copy has
    /// the original's shape, node for node).
    void takeLocations(const Document& from, pugi::xml_node original, pugi::xml_node copy);
    /// Records, node for node, that a copy and its subtree were made from the original's.
    void takeOrigins(const std::shared_ptr<Document>& from, pugi::xml_node original, pugi::xml_node copy);
    /// Counts the attribute as read, and the attribute of that name of each origin of its node.
    void markRead(pugi::xml_node_struct* node, pugi::xml_attribute_struct* attribute);
};

namespace {

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments;

pugi::xml_node asPugi(pugi::xml_node_struct* node) { return pugi::xml_node(node); }

/// Line and column (from 1; columns in UTF-8 characters) of a byte offset into `text`.
XmlNode::Location locationAt(std::string_view text, const std::string& source, std::size_t offset) {
    offset = std::min(offset, text.size());
    const auto before = text.substr(0, offset);
    const auto lineStart = before.rfind('\n');
    const auto line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
    const auto lineText = lineStart == std::string_view::npos ? before : before.substr(lineStart + 1);
    // Continuation bytes (10xxxxxx) belong to the character before them.
    const auto column = static_cast<std::size_t>(std::count_if(lineText.begin(), lineText.end(), [](char c) {
                            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                        })) +
                        1;
    return {source, line, column};
}

}  // namespace

std::optional<XmlNode::Location> XmlNode::Document::locate(pugi::xml_node_struct* node) const {
    if (const auto found = copied.find(node); found != copied.end()) return found->second;
    if (text.empty()) return std::nullopt;
    const auto handle = asPugi(node);
    auto offset = handle.offset_debug();
    if (offset < 0) return std::nullopt;
    // An element is found by its name; it begins at the '<' before it.
    if (handle.type() == pugi::node_element && offset > 0) --offset;
    return locationAt(text, source, static_cast<std::size_t>(offset));
}

void XmlNode::Document::takeLocations(const Document& from, pugi::xml_node original, pugi::xml_node copy) {
    if (from.text.empty() && from.copied.empty()) return;
    if (auto where = from.locate(original.internal_object())) copied[copy.internal_object()] = std::move(*where);
    for (auto o = original.first_child(), c = copy.first_child(); o && c; o = o.next_sibling(), c = c.next_sibling())
        takeLocations(from, o, c);
}

void XmlNode::Document::takeOrigins(const std::shared_ptr<Document>& from, pugi::xml_node original,
                                    pugi::xml_node copy) {
    auto& mine = origins[copy.internal_object()];
    // The original's own origins come along: a copy made through a passing copy still reaches
    // the node first written.
    if (const auto further = from->origins.find(original.internal_object()); further != from->origins.end())
        mine.insert(mine.end(), further->second.begin(), further->second.end());
    mine.push_back({from, original.internal_object()});
    for (auto o = original.first_child(), c = copy.first_child(); o && c; o = o.next_sibling(), c = c.next_sibling())
        takeOrigins(from, o, c);
}

void XmlNode::Document::markRead(pugi::xml_node_struct* node, pugi::xml_attribute_struct* attribute) {
    // Once is enough: the origins were told the first time (and a loop of origins ends here).
    if (!read.insert(attribute).second) return;
    const auto found = origins.find(node);
    if (found == origins.end()) return;
    const auto name = pugi::xml_attribute(attribute).name();
    for (const auto& origin : found->second) {
        const auto owner = origin.document.lock();
        if (!owner) continue;
        if (auto same = pugi::xml_node(origin.node).attribute(name)) owner->markRead(origin.node, same.internal_object());
    }
}

XmlNode XmlNode::wrap(pugi::xml_node_struct* other) const {
    if (!other) return {};
    return XmlNode(document, other);
}

XmlNode XmlNode::parse(std::string_view text, std::string source) {
    auto made = std::make_shared<Document>();
    const auto result = made->doc.load_buffer(text.data(), text.size(), kParseOptions);
    if (!result && result.status != pugi::status_no_document_element) {
        const auto where = locationAt(text, source, result.offset < 0 ? 0 : static_cast<std::size_t>(result.offset));
        throw Error(std::string("XML parse error: ") + result.description() + " at line " +
                    std::to_string(where.line) + ", column " + std::to_string(where.column) +
                    (source.empty() ? "" : " in " + source));
    }
    made->text = text;
    made->source = std::move(source);
    pugi::xml_node root;
    for (auto child : made->doc.children()) {
        if (child.type() == pugi::node_element) {
            root = child;
            break;
        }
    }
    made->makeHolder();
    if (!root) return {};
    return XmlNode(std::move(made), root.internal_object());
}

XmlNode XmlNode::createElement(const std::string& name) {
    auto made = std::make_shared<Document>();
    auto root = made->doc.append_child(name.c_str());
    made->makeHolder();
    return XmlNode(std::move(made), root.internal_object());
}

XmlNode::Kind XmlNode::kind() const {
    if (!node) return Kind::None;
    switch (asPugi(node).type()) {
        case pugi::node_element: return Kind::Element;
        case pugi::node_pcdata:
        case pugi::node_cdata: return Kind::Text;
        case pugi::node_comment: return Kind::Comment;
        default: return Kind::Other;
    }
}

std::string XmlNode::name() const { return isElement() ? asPugi(node).name() : std::string(); }

void XmlNode::setName(const std::string& name) {
    if (!isElement()) throw Error("XmlNode.setName: not an element");
    asPugi(node).set_name(name.c_str());
}

std::string XmlNode::value() const {
    if (!node || isElement()) return {};
    return asPugi(node).value();
}

std::optional<std::string> XmlNode::get(std::string_view attribute) const {
    if (!isElement()) return std::nullopt;
    for (auto a : asPugi(node).attributes()) {
        if (attribute == a.name()) {
            document->markRead(node, a.internal_object());
            return std::string(a.value());
        }
    }
    return std::nullopt;
}

bool XmlNode::has(std::string_view attribute) const { return get(attribute).has_value(); }

void XmlNode::set(const std::string& attribute, const std::string& value) {
    if (!isElement()) throw Error("XmlNode.set: not an element");
    auto n = asPugi(node);
    auto a = n.attribute(attribute.c_str());
    if (!a) a = n.append_attribute(attribute.c_str());
    a.set_value(value.c_str());
}

std::vector<std::pair<std::string, std::string>> XmlNode::attributes() const {
    std::vector<std::pair<std::string, std::string>> out;
    if (!isElement()) return out;
    for (auto a : asPugi(node).attributes()) out.emplace_back(a.name(), a.value());
    return out;
}

std::vector<XmlNode> XmlNode::children() const {
    std::vector<XmlNode> out;
    if (!node) return out;
    for (auto c : asPugi(node).children()) out.push_back(wrap(c.internal_object()));
    return out;
}

std::size_t XmlNode::childCount() const {
    std::size_t count = 0;
    if (node) {
        for ([[maybe_unused]] auto c : asPugi(node).children()) ++count;
    }
    return count;
}

bool XmlNode::hasChildNodes() const { return node && asPugi(node).first_child(); }

std::vector<XmlNode> XmlNode::elements() const {
    std::vector<XmlNode> out;
    if (!node) return out;
    for (auto c : asPugi(node).children()) {
        if (c.type() == pugi::node_element) out.push_back(wrap(c.internal_object()));
    }
    return out;
}

std::vector<XmlNode> XmlNode::elements(std::string_view name) const {
    std::vector<XmlNode> out;
    if (!node) return out;
    for (auto c : asPugi(node).children()) {
        if (c.type() == pugi::node_element && name == c.name()) out.push_back(wrap(c.internal_object()));
    }
    return out;
}

XmlNode XmlNode::firstElement() const {
    if (!node) return {};
    for (auto c : asPugi(node).children()) {
        if (c.type() == pugi::node_element) return wrap(c.internal_object());
    }
    return {};
}

XmlNode XmlNode::firstElement(std::string_view name) const {
    if (!node) return {};
    for (auto c : asPugi(node).children()) {
        if (c.type() == pugi::node_element && name == c.name()) return wrap(c.internal_object());
    }
    return {};
}

std::optional<std::size_t> XmlNode::indexOf(const XmlNode& child) const {
    if (!node || !child.node) return std::nullopt;
    std::size_t index = 0;
    for (auto c : asPugi(node).children()) {
        if (c.internal_object() == child.node) return index;
        ++index;
    }
    return std::nullopt;
}

XmlNode XmlNode::parent() const {
    if (!node) return {};
    const auto p = asPugi(node).parent();
    if (!p || p.type() != pugi::node_element || p == document->taken) return {};
    return wrap(p.internal_object());
}

XmlNode XmlNode::insertChild(const XmlNode& child, std::size_t index) {
    if (!isElement()) throw Error("XmlNode.insertChild: the parent is not an element");
    if (!child.node) throw Error("XmlNode.insertChild: no node to insert");
    auto self = asPugi(node);
    pugi::xml_node placed;
    if (child.document == document) {
        // Taken out first, so that the index counts the children without it.
        for (auto up = self; up; up = up.parent()) {
            if (up.internal_object() == child.node)
                throw Error("XmlNode.insertChild: a node cannot be put inside itself");
        }
        document->taken.append_move(asPugi(child.node));
        std::size_t at = 0;
        pugi::xml_node before;
        for (auto c : self.children()) {
            if (at++ == index) {
                before = c;
                break;
            }
        }
        placed = before ? self.insert_move_before(asPugi(child.node), before) : self.append_move(asPugi(child.node));
    } else {
        std::size_t at = 0;
        pugi::xml_node before;
        for (auto c : self.children()) {
            if (at++ == index) {
                before = c;
                break;
            }
        }
        placed = before ? self.insert_copy_before(asPugi(child.node), before) : self.append_copy(asPugi(child.node));
        if (placed) {
            document->takeLocations(*child.document, asPugi(child.node), placed);
            document->takeOrigins(child.document, asPugi(child.node), placed);
        }
    }
    if (!placed) throw Error("XmlNode.insertChild: the node cannot be placed here");
    return wrap(placed.internal_object());
}

bool XmlNode::removeChild(const XmlNode& child) {
    if (!node || !child.node || child.document != document) return false;
    if (asPugi(child.node).parent().internal_object() != node) return false;
    document->taken.append_move(asPugi(child.node));
    return true;
}

void XmlNode::detach() {
    if (!node) return;
    const auto p = asPugi(node).parent();
    if (!p || p.type() != pugi::node_element || p == document->taken) return;
    document->taken.append_move(asPugi(node));
}

std::optional<XmlNode::Location> XmlNode::location() const {
    if (!node) return std::nullopt;
    return document->locate(node);
}

std::vector<std::string> XmlNode::unreadAttributes() const {
    std::vector<std::string> out;
    if (!isElement()) return out;
    for (auto a : asPugi(node).attributes()) {
        if (!document->read.count(a.internal_object())) out.emplace_back(a.name());
    }
    return out;
}

XmlNode XmlNode::origin() const {
    if (!node) return {};
    const auto found = document->origins.find(node);
    if (found == document->origins.end()) return {};
    for (auto it = found->second.rbegin(); it != found->second.rend(); ++it) {
        if (auto owner = it->document.lock()) return XmlNode(std::move(owner), it->node);
    }
    return {};
}

void XmlNode::addOrigin(const XmlNode& other) {
    if (!node || !other.node || other.node == node) return;
    document->origins[node].push_back({other.document, other.node});
}

bool XmlNode::firstTime(std::string_view key) const {
    if (!node) return false;
    return document->asked[node].emplace(key).second;
}

XmlNode XmlNode::deepCopy() const {
    if (!node) return {};
    auto made = std::make_shared<Document>();
    auto copy = made->doc.append_copy(asPugi(node));
    made->makeHolder();
    made->takeOrigins(document, asPugi(node), copy);
    return XmlNode(std::move(made), copy.internal_object());
}

std::string XmlNode::toString() const {
    if (!node) return {};
    std::ostringstream out;
    asPugi(node).print(out, "", pugi::format_raw);
    return out.str();
}

}  // namespace aster
