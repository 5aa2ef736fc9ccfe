#include "platform/xml/XmlNode.hpp"

#include <pugixml.hpp>

#include <sstream>

#include "platform/Error.hpp"

namespace aster {

/// A parsed document with a holder node for what was taken out of the tree: pugixml frees a
/// removed node at once, while a taken-out node here must stay usable (stored definitions,
/// nodes inserted again elsewhere).
struct XmlNode::Document {
    pugi::xml_document doc;
    pugi::xml_node taken;

    void makeHolder() { taken = doc.append_child(pugi::node_element); }
};

namespace {

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments;

pugi::xml_node asPugi(pugi::xml_node_struct* node) { return pugi::xml_node(node); }

}  // namespace

XmlNode XmlNode::wrap(pugi::xml_node_struct* other) const {
    if (!other) return {};
    return XmlNode(document, other);
}

XmlNode XmlNode::parse(std::string_view text) {
    auto made = std::make_shared<Document>();
    const auto result = made->doc.load_buffer(text.data(), text.size(), kParseOptions);
    if (!result && result.status != pugi::status_no_document_element) {
        throw Error(std::string("XML parse error: ") + result.description() + " at offset " +
                    std::to_string(result.offset));
    }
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
        if (attribute == a.name()) return std::string(a.value());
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

XmlNode XmlNode::deepCopy() const {
    if (!node) return {};
    auto made = std::make_shared<Document>();
    auto copy = made->doc.append_copy(asPugi(node));
    made->makeHolder();
    return XmlNode(std::move(made), copy.internal_object());
}

std::string XmlNode::toString() const {
    if (!node) return {};
    std::ostringstream out;
    asPugi(node).print(out, "", pugi::format_raw);
    return out.str();
}

}  // namespace aster
