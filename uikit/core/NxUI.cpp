#include "uikit/core/NxUI.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/core/NxState.hpp"
#include "engine/core/NxSubState.hpp"
#include "engine/core/frontEnds/BitmapFrontEnd.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxRegex.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/app/Trace.hpp"
#include "platform/text/NumberParser.hpp"
#include "platform/text/StringTools.hpp"
#include "uikit/core/INxUIClickable.hpp"
#include "uikit/core/NxUILine.hpp"
#include "uikit/core/NxUIRegion.hpp"
#include "uikit/core/U.hpp"
#include "uikit/widgets/NxUICursor.hpp"
#include "uikit/widgets/NxUIDropDownMenu.hpp"

namespace nova {

using aster::StringTools;
using aster::XmlNode;

namespace {

/// The widget as the sprite it is; none for a widget that is no sprite.
std::shared_ptr<NxSprite> asSprite(const NxUI::WidgetPtr& widget) {
    // `dynamic_pointer_cast` gives null both for a null widget and for an object without an
    // NxSprite base; `addAsset`, `getAssetGroup` and `_sendTo` stop on that null.
    return std::dynamic_pointer_cast<NxSprite>(widget);
}

/// A request's answer as a widget: an engine object that is a sprite widget; none otherwise.
NxUI::WidgetPtr asWidget(const UIValue& value) {
    // Only the NxBasic alternative of the answer counts: any other alternative or a null object
    // gives null, and so does an object that is a widget but not a sprite, since the layout adds
    // what it builds to its sprite groups.
    const auto* object = std::get_if<std::shared_ptr<NxBasic>>(&value);
    if (!object || !*object) return nullptr;
    auto widget = std::dynamic_pointer_cast<INxUIWidget>(*object);
    return asSprite(widget) ? widget : nullptr;
}

/// Whether two objects seen through different bases are the same object.
bool sameObject(const void* a, const void* b) { return a && a == b; }

// A cast to const void* yields the address of the complete object, so one object reached through
// NxBasic and through another base gives the same address; a null pointer stays null, which
// `sameObject` counts as no match.
const void* mostDerived(const std::shared_ptr<NxBasic>& object) {
    return object ? dynamic_cast<const void*>(object.get()) : nullptr;
}

/// Marks evaluations provisional for a scope when asked to; errors leave the flag as it was.
class Provisional {
public:
    // The flag can only be raised inside the scope: an inner scope asking for false under an outer
    // true keeps it true. Example: flag false, then Provisional(flag, true) makes it true, and its
    // destructor puts back false.
    Provisional(bool& flag, bool provisional) : flag(flag), was(flag) { flag = was || provisional; }
    ~Provisional() { flag = was; }
    Provisional(const Provisional&) = delete;
    Provisional& operator=(const Provisional&) = delete;

private:
    bool& flag;
    bool was;
};

/// Whether a layout or ui element lies anywhere under `node`.
bool holdsLayout(const XmlNode& node) {
    // Walks the descendants depth first with an explicit stack, comparing names
    // case-insensitively; `node` itself is not tested, so a layout element passed in answers false
    // unless it holds another one.
    std::vector<XmlNode> pending = node.elements();
    while (!pending.empty()) {
        const auto next = pending.back();
        pending.pop_back();
        const auto kind = StringTools::toLowerCase(next.name());
        if (kind == "layout" || kind == "ui") return true;
        for (const auto& child : next.elements()) pending.push_back(child);
    }
    return false;
}

/// Runs one element's part of the load. An error that still escapes it (a size the platform
/// refuses, a widget that cannot take what it was given) is logged where the element was
/// written, and the rest of the document is built: no document ends the program.
template <class Step>
void guarded(const XmlNode& element, Step step) {
    // Only std::exception and its subclasses are caught; anything else still leaves the whole
    // load. The caller's result variable keeps the value it had, so `_loadSub` sees a null widget
    // and skips the element.
    try {
        step();
    } catch (const std::exception& error) {
        U::logAt(element, "<" + element.name() + "> is not built: " + error.what(), "not built");
    }
}

/// A parentless copy of the node and its subtree in a document of its own, whose nodes still
/// say where they were written (which `deepCopy` forgets).
XmlNode placedCopy(const XmlNode& node) {
    // Inserting into a throw-away holder copies the subtree while keeping each node's source
    // position; detaching then leaves a copy without a parent, so edits made to it do not reach
    // the layout document.
    auto holder = XmlNode::createElement("copy");
    auto copy = holder.insertChild(node, 0);
    copy.detach();
    return copy;
}

}  // namespace

NxUI::NxUI() = default;

// Order matters: the cleanup and scaled-asset lists, tongue, owner, super index and preset
// variables are all in place before `load`, which reads them. `load` makes `_variable_index` only
// when it is absent, so preset variables survive and a document variable of the same name replaces
// one. With empty `data` the layout comes back unloaded and no finish_load event is sent.
std::shared_ptr<NxUI> NxUI::create(const XmlNode& data, IEventGetter* owner, NxUI* superIndex,
                                   std::shared_ptr<ITongue> tongue, const std::string&,
                                   const std::optional<Variables>& variables) {
    std::shared_ptr<NxUI> made(new NxUI());
    made->_assetsToCleanUp.emplace();
    made->_scaledAssets.emplace();
    made->initSpriteGroup(0, 0, 0);
    made->_ptr_tongue = std::move(tongue);
    made->_ptr = owner;
    if (superIndex) made->_superIndexUI = superIndex;
    if (variables) made->_variable_index = *variables;
    if (data) made->load(data);
    return made;
}

// `shared_from_this` needs the object to be held by a shared_ptr already, which `create` does
// before any loading.
std::shared_ptr<NxBasic> NxUI::self() { return shared_from_this(); }

// --- loading ---

void NxUI::load(const XmlNode& root) {
    // Every index is started afresh except the variables, which may hold values preset by
    // `create`; the lists that `reportUnread` consumes are emptied for this load.
    _group_index.emplace();
    _asset_index.emplace();
    _tag_index.emplace();
    _definition_index.emplace();
    _mode_index.emplace();
    if (!_variable_index) _variable_index.emplace();
    _checkedElements.clear();
    _usedDefinitions.clear();
    _ownerDefinitions.clear();

    // An empty document still tells the owner that loading has finished.
    if (!root) {
        _onFinishLoad();
        return;
    }
    // Held for the whole load: an owner's answer may drop this layout's last other owner.
    const auto hold = self();
    XmlNode data = root;

    // Only a top-level layout makes the "screen" region; `screenWidth`, `screenHeight` and the
    // screen words of expressions measure against it when it is found, and against the game size
    // otherwise.
    if (!_superIndexUI) {
        auto region = NxUIRegion::create(0, 0, NxG::width, NxG::height);
        region->name = "screen";
        addAsset(region, "screen");
        // While the override is read, a percentage is taken of the region's current size, which is
        // the game size until these lines change it.
        if (const auto screenOverride = data.firstElement("screen_override"); screenOverride && _loadTest(screenOverride)) {
            _loadPosition(screenOverride, region);
            region->set_width(_loadWidth(screenOverride, NxG::width));
            region->set_height(_loadHeight(screenOverride, NxG::height));
        }
    }

    // Set before the injects are resolved because `injectChainOf` climbs each element up to a
    // direct child of `_data` to find the chain recorded for it.
    _data = data;
    _resolveInjects(data);
    // Modes without changes of their own are detached below, so the default mode is looked
    // for in this record rather than in the document; taken after the injects, whose modes
    // count as the document's own.
    _modes = data.elements("mode");
    // Includes run before this document's own definitions and defaults, so a default of the same
    // name written in this document replaces an included one.
    _loadIncludes(data);
    // Read after the includes, so this document's point size replaces one an include set.
    if (data.firstElement("point_size")) _loadPointSize(data);

    // A name holding "default:" or "include:" is refused so that a plain definition cannot take
    // the key of a default or of an included definition; a later definition of the same name
    // replaces an earlier one.
    for (const auto& definition : data.elements("definition")) {
        if (!_loadTest(definition)) continue;
        const auto name = U::xml_name(definition);
        if (StringTools::contains(name, "default:") || StringTools::contains(name, "include:")) continue;
        (*_definition_index)[name] = unparentXML(definition);
    }
    // Stored as "default:" plus the name; `_loadThingGetInfo` looks up "default:" plus an
    // element's kind, so `<default name="button">` stands behind every `<button>` element.
    for (const auto& fallback : data.elements("default")) {
        if (!_loadTest(fallback)) continue;
        (*_definition_index)["default:" + U::xml_name(fallback)] = unparentXML(fallback);
    }
    // A variable with an empty name is dropped; the value is kept as text and compared later by
    // `checkVariable`.
    for (const auto& variable : data.elements("variable")) {
        if (!_loadTest(variable)) continue;
        const auto name = U::xml_name(variable);
        if (!name.empty()) (*_variable_index)[name] = U::xml_str(variable, "value");
    }
    // Recorded before its load test, so even a mode left out here has its own attributes checked
    // for being unread.
    for (const auto& mode : data.elements("mode")) {
        // Its own attributes only: what its children say is read when the mode is set.
        _checkedElements.push_back(mode);
        if (!_loadTest(mode)) continue;
        // Conditionals are applied once, at load, to the mode's own attributes; the resolved node
        // is what `getMode` later hands to `setMode`.
        const auto resolved = unparentXML(applyNodeConditionals(mode));
        (*_mode_index)[U::xml_name(mode)] = resolved;
    }
    // A "custom" group is asked of the owner with "ui_get_group:"; an answer that is no NxUIGroup
    // falls back to a plain group at 0,0. A second group of the same name replaces the first in
    // the index, while both stay added to the layout.
    for (const auto& element : data.elements("group")) {
        if (!_loadTest(element)) continue;
        const auto custom = U::xml_str(element, "custom");
        std::shared_ptr<NxUIGroup> made;
        if (!custom.empty() && _ptr) {
            const auto answer = _ptr->getRequest("ui_get_group:", self(), custom);
            if (const auto* object = std::get_if<std::shared_ptr<NxBasic>>(&answer))
                made = std::dynamic_pointer_cast<NxUIGroup>(*object);
        }
        if (!made) made = NxUIGroup::create(0, 0);
        const auto name = U::xml_name(element);
        made->name = name;
        (*_group_index)[name] = made;
        add(made);
    }

    // Every top-level element, including those the passes above already read, goes through
    // `_loadSub` in document order and `elementKinds` decides what each becomes. An unnamed widget
    // is placed only here, so a widget it refers to must come earlier in the document.
    for (const auto& element : data.elements()) _loadSub(element);
    _postLoad(data);
}

// Loops until no inject element is left, so injects brought in by an injected document are
// resolved in the same loop, where they land. Example: the document injects B, B injects A, and A
// injects B again: B's elements carry the chain [B], A's carry [B, A], and A's inject of B finds B
// in that chain and is dropped with a log line.
void NxUI::_resolveInjects(XmlNode& data) {
    // Each injected element remembers the documents whose injects brought it here: a document
    // that would be injected again inside its own chain could only loop.
    _injectChains.clear();
    while (const auto inject = data.firstElement("inject")) {
        const auto name = U::xml_name(inject);
        auto chain = injectChainOf(inject);
        // Injecting a document again inside its own chain could only loop: it is dropped.
        const bool looping = std::find(chain.begin(), chain.end(), name) != chain.end();
        if (looping) U::logAt(inject, "inject \"" + name + "\" is already injected in this chain; it is left out", "loop");
        const auto payload = looping ? XmlNode() : documentFor(inject, name);
        // The payload goes where the inject stood, its elements in their own order, as `position`
        // counts up with each one placed.
        std::size_t position = data.indexOf(inject).value_or(0);
        data.removeChild(inject);
        // A document that is not there is dropped with its inject: looking it up again could
        // only fail again.
        if (!payload) continue;
        // The chain is extended only after the checks above, so each placed element records every
        // document that led to it, this one included.
        chain.push_back(name);
        for (const auto& element : payload.elements()) {
            const auto placed = data.insertChild(element, position++);
            _injectChains[placed.identity()] = chain;
        }
    }
}

// Climbs to the ancestor that is a direct child of `_data`, the level where `_resolveInjects`
// placed injected elements; an element with no recorded chain gets `_injectBase`, the chain a
// nested layout inherits from the layout that built it.
std::vector<std::string> NxUI::injectChainOf(const XmlNode& element) const {
    XmlNode top = element;
    while (top.parent() && top.parent() != _data) top = top.parent();
    const auto found = _injectChains.find(top.identity());
    return found != _injectChains.end() ? found->second : _injectBase;
}

// The include element itself is not load-tested, and its definitions are stored without a test
// under "include:" plus their name; its defaults are tested and share the "default:" keys with the
// document's own.
void NxUI::_loadIncludes(const XmlNode& data) {
    for (const auto& include : data.elements("include")) {
        const auto name = U::xml_name(include);
        const auto included = documentFor(include, name);
        if (!included) continue;
        for (const auto& definition : included.elements("definition")) {
            (*_definition_index)["include:" + U::xml_name(definition)] = unparentXML(definition);
        }
        if (included.firstElement("point_size")) _loadPointSize(included);
        for (const auto& fallback : included.elements("default")) {
            if (!_loadTest(fallback)) continue;
            (*_definition_index)["default:" + U::xml_name(fallback)] = unparentXML(fallback);
        }
    }
}

// A layout made this way inherits this layout's inject chain and definition chain unchanged.
std::shared_ptr<NxUI> NxUI::createUI(const XmlNode& data) {
    return createNested(data, _injectBase, _layoutDefinitions);
}

std::shared_ptr<NxUI> NxUI::createNested(const XmlNode& data, std::vector<std::string> injectBase,
                                         std::vector<std::string> definitionChain) {
    // Created empty and loaded only after the chains are set, because `load` reads `_injectBase`
    // through `injectChainOf` and `_layoutDefinitions` in `_loadLayout`.
    auto layout = create({}, this, this, _ptr_tongue, liveFilePath, std::nullopt);
    layout->_injectBase = std::move(injectBase);
    layout->_layoutDefinitions = std::move(definitionChain);
    if (data) layout->load(data);
    return layout;
}

// Position and name are read in the outer layout's terms before the nested layout exists; the
// nested layout is then loaded from the element's merged data, which `_loadThing` produced.
std::shared_ptr<NxUI> NxUI::_loadLayout(const XmlNode& data) {
    const auto name = U::xml_str(data, "name", true);
    const double layoutX = _loadWidth(data, 0, "x");
    const double layoutY = _loadHeight(data, 0, "y");
    // A definition whose layouts are built from itself would nest layouts without end.
    auto definitions = _layoutDefinitions;
    // `_resolvedLayoutDefinitions` holds the definitions behind this element that contain layouts.
    // Example: definition "panel" holds a `<layout>`; an element using it builds a nested layout
    // whose chain is ["panel"], and a layout in there that uses "panel" again finds it in the
    // chain and throws an NxError.
    for (const auto& key : _resolvedLayoutDefinitions) {
        if (std::find(definitions.begin(), definitions.end(), key) != definitions.end())
            throw NxError("NxUI.load(): definition \"" + key + "\" holds a layout built from itself");
        definitions.push_back(key);
    }
    // `_buildingInjectChain` was set by `_loadSub` for this element, so documents injected inside
    // the nested layout keep the outer chain.
    auto layout = createNested(data, _buildingInjectChain, std::move(definitions));
    layout->set_x(layoutX);
    layout->set_y(layoutY);
    layout->name = name;
    return layout;
}

// The first layout outward that holds the key answers, and that layout, not this one, records the
// key as used for `reportUnread`. Without `recursive` only this layout is searched.
XmlNode NxUI::findDefinition(const std::string& key, bool recursive) const {
    for (const NxUI* layout = this; layout; layout = recursive ? layout->_superIndexUI : nullptr) {
        if (layout->_definition_index) {
            const auto found = layout->_definition_index->find(key);
            if (found != layout->_definition_index->end()) {
                layout->_usedDefinitions.insert(key);
                return found->second;
            }
        }
    }
    return {};
}

XmlNode NxUI::getDefinition(const std::string& key, bool recursive) const {
    // A plain key is looked up before its "include:" form, so a definition written in the document
    // shadows an included one of the same name; a key that already names an include is not
    // prefixed twice.
    if (auto found = findDefinition(key, recursive)) return found;
    if (!StringTools::contains(key, "include:")) return findDefinition("include:" + key, recursive);
    return {};
}

// Three cases: with no data the definition is returned as it is, with no definition the data is
// returned unchanged, and with both a new node is built.
XmlNode NxUI::consolidateData(const XmlNode& data, const XmlNode& definition, bool combine) {
    if (!data && definition) return definition;
    if (!definition) return data;
    // A data node that is no element (a whole document, say) takes the definition's copy as its
    // base with its own attributes on top, and is named "Document".
    if (!data.isElement()) {
        auto result = definition.deepCopy();
        for (const auto& [attribute, value] : data.attributes()) result.set(attribute, value);
        result.addOrigin(data);
        result.setName("Document");
        // The name is set explicitly: empty unless the data has a name or id, so a definition's
        // own name, which is only its key, does not become the widget's name.
        result.set("name", data.has("name") || data.has("id") ? U::xml_name(data) : "");
        return result;
    }
    // Built from a copy of the element, so that the merged element is placed where the element
    // was written, and every child where it was: a mistake read from it is logged there.
    auto result = placedCopy(data);
    // The definition stands behind the merge too: its attributes read here count as read there.
    result.addOrigin(definition);
    // Every child is removed from the copy, but only elements are kept to put back, so text
    // between the element's children is dropped; the definition's children then go in first.
    std::vector<XmlNode> own;
    for (const auto& child : result.children()) {
        if (child.isElement()) own.push_back(child);
        result.removeChild(child);
    }
    // The element's attributes win: a definition attribute only fills a gap.
    for (const auto& [attribute, value] : definition.attributes()) {
        if (!result.has(attribute)) result.set(attribute, value);
    }
    result.set("name", data.has("name") || data.has("id") ? U::xml_name(data) : "");
    for (const auto& child : definition.children()) result.insertChild(child, result.childCount());
    // The element's children go before the definition's, last first; with `combine`, a child
    // that both hold once is one child, the element's attributes winning.
    for (const auto& child : own) {
        const auto childName = child.name();
        // Counts are taken from the original element and from the merged result so far. Example:
        // `<button><label color="red"/></button>` with a default holding `<label size="12"/>`
        // gives one label with size 12 and colour red; with two labels in the element, both are
        // inserted beside the default's.
        if (combine && data.elements(childName).size() == 1 && result.elements(childName).size() == 1) {
            auto target = result.firstElement(childName);
            for (const auto& [attribute, value] : child.attributes()) target.set(attribute, value);
            target.addOrigin(child);
        } else {
            result.insertChild(child, 0);
        }
    }
    return result;
}

// Layers in a fixed order: the kind's default, then the `use_def` definition, then locale,
// builddef and window changes, and last the load test on the result, so a load_if written in a
// default or definition also decides. `use_def` is read from the already merged node, so a default
// may supply it.
XmlNode NxUI::_loadThingGetInfo(const XmlNode& data) {
    _resolvedLayoutDefinitions.clear();
    const auto defaultKey = "default:" + data.name();
    const auto fallback = getDefinition(defaultKey);
    if (fallback && holdsLayout(fallback)) _resolvedLayoutDefinitions.push_back(defaultKey);
    // Defaults merge with `combine`, so a child that both hold once becomes one child; a `use_def`
    // definition does not, and its children are added beside the element's.
    XmlNode info = fallback ? consolidateData(data, fallback, true) : data;
    const auto use = U::xml_str(info, "use_def", true);
    const XmlNode definition = definitionNamedBy(data, "use_def", use);
    if (definition && holdsLayout(definition)) _resolvedLayoutDefinitions.push_back(use);
    info = consolidateData(info, definition, false);
    info = applyNodeConditionals(info);
    // An empty node means the element is left out; `_loadThing` then builds nothing.
    return _loadTest(info) ? info : XmlNode();
}

// This layout's value wins over any outer one; an unset variable gives nullopt, which
// `checkVariable` compares as an empty string.
std::optional<std::string> NxUI::getVariable(const std::string& key, bool recursive) const {
    if (_variable_index) {
        const auto found = _variable_index->find(key);
        if (found != _variable_index->end()) return found->second;
    }
    if (recursive && _superIndexUI) return _superIndexUI->getVariable(key, recursive);
    return std::nullopt;
}

void NxUI::setVariable(const std::string& key, const std::string& value) {
    if (!_variable_index) _variable_index.emplace();
    (*_variable_index)[key] = value;
}

XmlNode NxUI::unparentXML(const XmlNode& element) { return U::unparentXML(element); }

// x and y are read separately through the width and height paths, with -1 meaning unset.
void NxUI::_loadPointSize(const XmlNode& data) {
    const auto point = data.firstElement("point_size");
    double pointX = _loadWidth(point, -1, "x");
    double pointY = _loadHeight(point, -1, "y");
    // Only when neither is at least 1 is "value" read, and it sets both. Example: `<point_size
    // value="2"/>` gives 2 for x and y; a result of 0 or less keeps the previous size. Because
    // these are expressions, a "pt" written here uses the point size in force before this element.
    if (pointY < 1 && pointX < 1) {
        pointY = _loadHeight(point, -1, "value");
        pointX = pointY;
    }
    if (pointX > 0) _pointX = pointX;
    if (pointY > 0) _pointY = pointY;
}

// --- expressions ---

namespace {

bool isWidthTarget(const std::string& target) { return target == "w" || target == "width"; }
bool isHeightTarget(const std::string& target) { return target == "h" || target == "height"; }

/// Whether the first "pt" of the text closes it.
bool endsInPoints(const std::string& text) {
    // Example: "12pt" is true and "1pt2" is false; "pt" alone is true, and its empty number is
    // then refused by the caller.
    const auto found = text.find("pt");
    return found != std::string::npos && found + 2 == text.size();
}

/// What follows the number that `NumberParser::parseFloat` reads at the start of the text
/// (blanks, sign, digits with a point, exponent).
std::string afterNumber(const std::string& text) {
    // Example: " -3.5e+2px" leaves "px", and "1e" leaves "e", since an exponent without digits is
    // not part of the number; text with no digit before or after a point is returned whole.
    std::size_t at = 0;
    const auto digits = [&] {
        const auto start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        return at > start;
    };
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    bool any = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        any = digits() || any;
    }
    if (!any) return text;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        const auto mark = at++;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (!digits()) at = mark;
    }
    return text.substr(at);
}

/// Keeps the first mistake an evaluation finds.
void note(std::string* mistake, const std::string& what) {
    // Later mistakes are dropped, so the logged line names the first problem met in reading order.
    if (mistake && mistake->empty()) *mistake = what;
}

constexpr const char* kUnreadable = "unreadable expression";

}  // namespace

// Forms are tried in this order, and the first that matches decides: plain number, percentage,
// "stretch:", "asset:", a word.word reference, then "pt". A percentage scales the screen's width
// or height for width and height targets and is returned as it is for scale targets; any other
// target gets the fallback.
double NxUI::_getDataSize(const std::string& target, const std::string& text, double fallback,
                          std::string* mistake) const {
    static const NxRegex kReference("[\\w]+\\.[\\w]+");
    if (U::isStrNum(text)) {
        const double value = aster::NumberParser::parseFloat(text);
        if (std::isnan(value)) note(mistake, kUnreadable);
        return value;
    }

    if (const double percent = U::perc_to_float(text); !std::isnan(percent)) {
        if (isHeightTarget(target)) return percent * screenHeight();
        if (target == "scale" || target == "scale_x" || target == "scale_y") return percent;
        if (isWidthTarget(target)) return percent * screenWidth();
        return fallback;
    }
    // Example: "stretch:title.bottom,footer.top" with title at y 10 and height 30 and footer at y
    // 500 gives 500 - 40 = 460. Without properties, index 0 takes the first widget's far edge and
    // index 1 the second's near edge, so "stretch:title,footer" also gives 460.
    if (StringTools::startsWith(text, "stretch:")) {
        const auto pieces = StringTools::split(StringTools::replace(text, "stretch:", ""), ",");
        const double a = _getStretch(0, target, pieces.empty() ? "" : pieces[0], mistake);
        const double b = _getStretch(1, target, pieces.size() > 1 ? pieces[1] : "", mistake);
        if (a == -1 || b == -1) return fallback;
        return b - a;
    }
    if (StringTools::startsWith(text, "asset:"))
        return _getStretch(1, target, StringTools::replace(text, "asset:", ""), mistake);
    if (kReference.test(text)) return _getStretch(1, target, text, mistake);
    // Example: "3pt" for a width target with `_pointX` 2 gives 6; targets other than width and
    // height get the fallback.
    if (endsInPoints(text)) {
        const auto number = text.substr(0, text.size() - 2);
        const double value = aster::NumberParser::parseFloat(number);
        if (number.empty() || std::isnan(value)) {
            note(mistake, kUnreadable);
            return fallback;
        }
        if (isHeightTarget(target)) return value * _pointY;
        if (isWidthTarget(target)) return value * _pointX;
        return fallback;
    }
    // Empty is as good as missing; anything else here is no expression at all.
    if (!text.empty()) note(mistake, kUnreadable);
    return fallback;
}

// Each attribute gets its own mistake text, so one bad attribute does not hide another's report.
double NxUI::_readExpression(const XmlNode& data, const std::string& att, const std::string& target,
                             const std::string& text, double fallback) const {
    std::string mistake;
    const double value = _getDataSize(target, text, fallback, &mistake);
    reportExpression(data, att, mistake);
    return value;
}

void NxUI::reportExpression(const XmlNode& data, const std::string& att, const std::string& mistake) const {
    // Positions are evaluated again once every widget exists: only that evaluation may tell.
    if (mistake.empty() || _expressionsProvisional) return;
    U::logAt(data, mistake + " for " + att + "=\"" + U::xml_str(data, att) + "\" on <" + data.name() + ">",
             "expression:" + att);
}

// Splits off one operation, reads the reference through `getAssetProperty` and applies the
// operation. Example: "panel.right+4pt" for a width target, with `_pointX` 2 and panel at x 10 and
// width 100, gives 110 + 8 = 118. A "pt" operand uses `_pointY` for any target that is not a
// width.
double NxUI::_getStretch(int32_t index, const std::string& target, const std::string& str,
                         std::string* mistake) const {
    std::string reference = str;
    std::string op;
    double operand = 0;
    if (const auto split = _getOperation(str, mistake)) {
        reference = split->left;
        op = split->op;
        operand = split->operand;
        if (split->point) operand *= isWidthTarget(target) ? _pointX : _pointY;
    }
    const double value = getAssetProperty(index, target, reference, mistake);
    // -1 is the lookup's no-widget answer and is passed up unchanged, so `_getDataSize` can use
    // its fallback.
    if (value == -1) return -1;
    if (op.empty()) return value;
    return _doOperation(value, op, operand);
}

// The earliest of the five operator characters splits the text, so an id written here must hold
// none of them.
std::optional<NxUI::Operation> NxUI::_getOperation(const std::string& str, std::string* mistake) const {
    std::size_t at = std::string::npos;
    for (const char candidate : {'+', '-', '*', '/', '^'}) at = std::min(at, str.find(candidate));
    if (at == std::string::npos) return std::nullopt;
    // A trailing operator, as in "a.x+", is a mistake, and the whole text is then taken as a plain
    // reference.
    if (at + 1 == str.size()) {
        note(mistake, kUnreadable);
        return std::nullopt;
    }

    Operation split;
    split.left = str.substr(0, at);
    split.op = str.substr(at, 1);
    const auto right = str.substr(at + 1);
    std::string number = right;
    if (endsInPoints(right)) {
        number = StringTools::replace(right, "pt", "");
        split.point = true;
    }
    // An operand that is no number is read as a reference with an empty target: "a.x+b.width" adds
    // b's width, while a bare id of an existing widget, as in "a.x+b", reads 0 and is refused
    // below.
    split.operand = aster::NumberParser::parseFloat(number);
    if (std::isnan(split.operand)) {
        split.operand = getAssetProperty(1, "", right, mistake);
    } else if (const auto rest = afterNumber(number); rest.find_first_not_of(" \t\r\n") != std::string::npos) {
        // One operation only: "a.x-5+2" subtracts 5 and drops the rest.
        note(mistake, "\"" + rest + "\" left after the operation");
    }
    // A zero operand must be written "0": anything else reading as 0 is no operand.
    if (split.operand == 0 && right != "0") {
        note(mistake, kUnreadable);
        return std::nullopt;
    }
    return split;
}

// Only the operators `_getOperation` finds reach here; any other gives `a` unchanged. Division by
// zero follows double arithmetic and yields an infinity or NaN.
double NxUI::_doOperation(double a, const std::string& op, double b) {
    if (op == "*") return a * b;
    if (op == "+") return a + b;
    if (op == "-") return a - b;
    if (op == "/") return a / b;
    if (op == "^") return std::pow(a, b);
    return a;
}

// Returns -1 only when no widget, screen word or number matches the id; an unknown property gives
// 0 with a mistake. Only the first two dot-separated pieces count.
double NxUI::getAssetProperty(int32_t index, const std::string& target, const std::string& str,
                              std::string* mistake) const {
    std::string id = str;
    std::string property;
    if (StringTools::contains(str, ".")) {
        const auto pieces = StringTools::split(str, ".");
        id = pieces[0];
        property = pieces.size() > 1 ? pieces[1] : "";
    }
    const auto widget = getAsset(id, true);
    if (!widget) {
        // These words are tried only after the widget lookup, so a widget named "bottom" or
        // "right" is measured instead of the screen.
        if (id == "bottom" || id == "down") return screenHeight();
        if (id == "right") return screenWidth();
        if (id == "left" || id == "top" || id == "up") return 0;
        if (U::isStrNum(id)) return aster::NumberParser::parseFloat(id);
        note(mistake, id.empty() ? std::string(kUnreadable) : "no widget \"" + id + "\"");
        return -1;
    }
    const double x = widget->get_x();
    const double y = widget->get_y();
    const double width = widget->get_width();
    const double height = widget->get_height();
    const bool horizontal = isWidthTarget(target);
    const bool vertical = isHeightTarget(target);

    // With no property the target picks the axis and `index` the edge. Example: title at y 10 with
    // height 30 and target "h": index 0 gives 40 and index 1 gives 10; a target that is neither
    // axis gives 0.
    if (property.empty()) {
        const double start = horizontal ? x : vertical ? y : 0;
        const double size = horizontal ? width : vertical ? height : 0;
        if (!horizontal && !vertical) return 0;
        if (index == 0) return start + size;
        if (index == 1) return start;
        return 0;
    }
    // "center" follows the target's axis, while "centerx" and "centery" give a value only for a
    // target that is neither axis, such as the empty one an operand lookup passes; on a width or
    // height target they give 0.
    if (property == "center") return horizontal ? x + width * 0.5 : vertical ? y + height * 0.5 : 0;
    if (property == "centerx") return horizontal || vertical ? 0 : x + width * 0.5;
    if (property == "centery") return horizontal || vertical ? 0 : y + height * 0.5;
    if (property == "bottom" || property == "down") return y + height;
    if (property == "halfheight") return height * 0.5;
    if (property == "halfwidth") return width * 0.5;
    if (property == "height") return height;
    if (property == "right") return x + width;
    if (property == "width") return width;
    if (property == "left" || property == "x") return x;
    if (property == "top" || property == "up" || property == "y") return y;
    note(mistake, "no property \"" + property + "\"");
    return 0;
}

// The "screen" region's width when it is found, else the game width; `intPart` drops any fraction.
int32_t NxUI::screenWidth() const {
    if (const auto screen = getAsset("screen")) return U::intPart(screen->get_width());
    return NxG::width;
}

int32_t NxUI::screenHeight() const {
    if (const auto screen = getAsset("screen")) return U::intPart(screen->get_height());
    return NxG::height;
}

// Maps "1", "ceil", "ceiling" and "up" to Ceil, "-1", "down" and "floor" to Floor, and "0",
// "round" and "true" to Round; every other word, "false" and "none" included, gives None.
Rounding NxUI::getRound(const XmlNode& node, const std::string& fallback) {
    const auto word = U::xml_word(node, "round", {"1", "ceil", "ceiling", "up", "-1", "down", "floor", "0", "round", "true", "false", "none"},
                                  "rounding", "none is used", fallback);
    if (word == "1" || word == "ceil" || word == "ceiling" || word == "up") return Rounding::Ceil;
    if (word == "-1" || word == "down" || word == "floor") return Rounding::Floor;
    if (word == "0" || word == "round" || word == "true") return Rounding::Round;
    return Rounding::None;
}

// Round adds 0.5 and floors, so halves go up: 2.5 gives 3 and -2.5 gives -2.
double NxUI::doRound(double value, Rounding round) {
    switch (round) {
        case Rounding::Floor: return U::intPart(std::floor(value));
        case Rounding::Ceil: return U::intPart(std::ceil(value));
        case Rounding::Round: return U::intPart(std::floor(value + 0.5));
        case Rounding::None: break;
    }
    return value;
}

// A missing attribute gives the fallback, which is still rounded by the node's "round" attribute.
// Example: x="10.2" with round="ceil" gives 11.
double NxUI::_loadWidth(const XmlNode& data, double fallback, const std::string& str, const std::string& round) {
    const double value = data.has(str) ? _readExpression(data, str, "w", U::xml_str(data, str, true), fallback) : fallback;
    return doRound(value, getRound(data, round));
}

double NxUI::_loadHeight(const XmlNode& data, double fallback, const std::string& str, const std::string& round) {
    const double value = data.has(str) ? _readExpression(data, str, "h", U::xml_str(data, str, true), fallback) : fallback;
    return doRound(value, getRound(data, round));
}

// Scale values go through the height path and are not rounded.
double NxUI::_loadScale(const XmlNode& data, double fallback, const std::string& str) {
    return _loadHeight(data, fallback, str, "none");
}

double NxUI::_loadScaleX(const XmlNode& data, double fallback) { return _loadWidth(data, fallback, "scale_x", "none"); }

double NxUI::_loadScaleY(const XmlNode& data, double fallback) { return _loadHeight(data, fallback, "scale_y", "none"); }

// --- size limits ---

std::optional<NxUI::SizeLimits> NxUI::calcMaxMinSize(const XmlNode& data, std::optional<double> width,
                                                     std::optional<double> height) const {
    // Only one kind of child counts, in priority exact_size, min_size, max_size. Several
    // exact_size children leave the last one's sizes, several min_size children keep the largest
    // and several max_size children keep the smallest, a missing max reading as infinity.
    constexpr double kNone = std::numeric_limits<double>::infinity();
    SizeLimits limits;
    const auto read = [&](const XmlNode& child, double fallback) {
        const auto round = getRound(child, "");
        return std::pair{doRound(_readExpression(child, "width", "w", U::xml_str(child, "width"), fallback), round),
                         doRound(_readExpression(child, "height", "h", U::xml_str(child, "height"), fallback), round)};
    };
    if (const auto exact = data.elements("exact_size"); !exact.empty()) {
        for (const auto& child : exact) {
            const auto [w, h] = read(child, 0);
            limits.min_width = limits.max_width = w;
            limits.min_height = limits.max_height = h;
        }
    } else if (const auto least = data.elements("min_size"); !least.empty()) {
        for (const auto& child : least) {
            const auto [w, h] = read(child, 0);
            limits.min_width = std::max(limits.min_width, w);
            limits.min_height = std::max(limits.min_height, h);
        }
    } else if (const auto most = data.elements("max_size"); !most.empty()) {
        for (const auto& child : most) {
            const auto [w, h] = read(child, kNone);
            limits.max_width = std::min(limits.max_width, w);
            limits.max_height = std::min(limits.max_height, h);
        }
    } else {
        return std::nullopt;
    }
    // A given size raises the minimum to it and lowers the maximum to it. Example: min_size width
    // 50 with width 80 gives min 80 and max 80; with width 30 the minimum stays 50 and any larger
    // maximum drops to 30.
    if (width) {
        if (*width > limits.min_width) limits.min_width = *width;
        if (limits.max_width > *width) limits.max_width = *width;
    }
    if (height) {
        if (*height > limits.min_height) limits.min_height = *height;
        if (limits.max_height > *height) limits.max_height = *height;
    }
    // A maximum of 0 or less means no limit.
    if (limits.max_width <= 0) limits.max_width = kNone;
    if (limits.max_height <= 0) limits.max_height = kNone;
    return limits;
}

// Each axis is clamped on its own, the minimum checked first, and `resize` is called only when
// some axis changed, so a widget already inside its bounds is left alone.
void NxUI::_resizeThing(const std::shared_ptr<IResizable>& widget, const SizeLimits& bounds) const {
    if (!widget) return;
    double w = widget->get_width();
    double h = widget->get_height();
    bool changed = false;
    if (w < bounds.min_width) {
        w = bounds.min_width;
        changed = true;
    } else if (w > bounds.max_width) {
        w = bounds.max_width;
        changed = true;
    }
    if (h < bounds.min_height) {
        h = bounds.min_height;
        changed = true;
    } else if (h > bounds.max_height) {
        h = bounds.max_height;
        changed = true;
    }
    if (changed) widget->resize(w, h);
}

// Returns fractions of the widget's width and height. Example: "se" gives (1, 1) and "n" gives
// (0.5, 0); "nw", "ul" and any other word keep (0, 0).
std::shared_ptr<NxPoint> NxUI::_loadCompass(const XmlNode& data, const std::string& str) {
    const auto word = U::xml_word(data, str, {"nw", "ul", "c", "center", "m", "mid", "n", "u", "ne", "ur", "e", "r", "se", "lr", "s", "sw", "ll", "w"},
                                  "resize point", "nw is used", "nw");
    auto point = NxPoint::get(0, 0);
    if (word == "c" || word == "center" || word == "m" || word == "mid") point->set(0.5, 0.5);
    else if (word == "n" || word == "u") point->set(0.5, 0);
    else if (word == "ne" || word == "ur") point->set(1, 0);
    else if (word == "e" || word == "r") point->set(1, 0.5);
    else if (word == "se" || word == "lr") point->set(1, 1);
    else if (word == "s") point->set(0.5, 1);
    else if (word == "sw" || word == "ll") point->set(0, 1);
    else if (word == "w") point->set(0, 0.5);
    return point;
}

// x carries the ratio and y the axis: 0 for resize_ratio_x, 1 for resize_ratio_y and `defAxis` for
// plain resize_ratio; resize_ratio_x wins when both named attributes are set.
std::shared_ptr<NxPoint> NxUI::getResizeRatio(const XmlNode& data, int32_t defAxis) {
    if (!U::xml_str(data, "resize_ratio_x").empty()) return NxPoint::get(U::xml_f(data, "resize_ratio_x", -1), 0);
    if (!U::xml_str(data, "resize_ratio_y").empty()) return NxPoint::get(U::xml_f(data, "resize_ratio_y", -1), 1);
    return NxPoint::get(U::xml_f(data, "resize_ratio", -1), defAxis);
}

// Steps run in a fixed order: anchor, center_x and center_y on the game size, center_on or
// center_on_x and center_on_y on another widget, and last the x and y offsets, which are added to
// wherever the widget then stands. That addition is why `_postLoadThing` zeroes a widget's
// position before placing it again.
void NxUI::_loadPosition(const XmlNode& data, const WidgetPtr& widget) {
    if (!widget) return;
    const double offsetX = _loadWidth(data, 0, "x");
    const double offsetY = _loadHeight(data, 0, "y");
    const bool centerX = U::xml_bool(data, "center_x");
    const bool centerY = U::xml_bool(data, "center_y");
    const auto centerOn = U::xml_str(data, "center_on");
    const auto centerOnX = U::xml_str(data, "center_on_x");
    const auto centerOnY = U::xml_str(data, "center_on_y");

    std::string anchorXText;
    std::string anchorYText;
    double anchorX = 0;
    double anchorY = 0;
    std::string flushX;
    std::string flushY;
    if (const auto anchor = data.firstElement("anchor")) {
        anchorXText = U::xml_str(anchor, "x");
        anchorYText = U::xml_str(anchor, "y");
        const auto round = getRound(anchor, "");
        std::string mistakeX;
        std::string mistakeY;
        anchorX = doRound(_getAnchorPos("x", anchorXText, &mistakeX), round);
        anchorY = doRound(_getAnchorPos("y", anchorYText, &mistakeY), round);
        reportExpression(anchor, "x", mistakeX);
        reportExpression(anchor, "y", mistakeY);
        flushX = U::xml_word(anchor, "x-flush", {"left", "center", "right"}, "flush side", "left is used");
        flushY = U::xml_word(anchor, "y-flush", {"top", "up", "center", "bottom", "down"}, "flush side", "top is used");
    }
    // Flush shifts apply only when an anchor coordinate was written, and each axis moves only if
    // its own text is set. Example: x="right" with x-flush="right", screen width 800 and widget
    // width 100 places x at 700.
    if (!anchorXText.empty() || !anchorYText.empty()) {
        if (flushX == "center") anchorX -= widget->get_width() * 0.5;
        else if (flushX == "right") anchorX -= widget->get_width();
        if (flushY == "bottom" || flushY == "down") anchorY -= widget->get_height();
        else if (flushY == "center") anchorY -= widget->get_height() * 0.5;
        if (!anchorXText.empty()) widget->set_x(anchorX);
        if (!anchorYText.empty()) widget->set_y(anchorY);
    }

    // These centre on the game size, not on the "screen" region.
    if (centerX) widget->set_x((NxG::width - widget->get_width()) * 0.5);
    if (centerY) widget->set_y((NxG::height - widget->get_height()) * 0.5);

    // Centring measures both as the engine objects they are.
    const auto object = std::dynamic_pointer_cast<NxObject>(widget);
    const auto otherOf = [&](const std::string& att, const std::string& id) {
        return std::dynamic_pointer_cast<NxObject>(widgetNamedBy(data, att, id));
    };
    // center_on sets both axes, and center_on_x and center_on_y are then ignored. Example: other
    // at x 100 with width 200 and widget width 50 gives x = 100 + 75 = 175.
    if (object && !centerOn.empty()) {
        if (const auto other = otherOf("center_on", centerOn)) {
            widget->set_x(other->x + (other->width - object->width) * 0.5);
            widget->set_y(other->y + (other->height - object->height) * 0.5);
        }
    } else if (object) {
        if (const auto other = centerOnX.empty() ? nullptr : otherOf("center_on_x", centerOnX))
            widget->set_x(other->x + (other->width - object->width) * 0.5);
        if (const auto other = centerOnY.empty() ? nullptr : otherOf("center_on_y", centerOnY))
            widget->set_y(other->y + (other->height - object->height) * 0.5);
    }

    widget->set_x(widget->get_x() + offsetX);
    widget->set_y(widget->get_y() + offsetY);
}

// Tries, in order, empty (0, no mistake), "center", the screen edge words, a percentage of the
// screen along the axis, then a word.word reference read as a start edge; anything else is a
// mistake and places at 0.
double NxUI::_getAnchorPos(const std::string& axis, const std::string& str, std::string* mistake) const {
    static const NxRegex kReference("[\\w]+\\.[\\w]+");
    if (str.empty()) return 0;
    if (str == "center") return axis == "x" ? screenWidth() * 0.5 : axis == "y" ? screenHeight() * 0.5 : 0;
    if (str == "bottom" || str == "down") return screenHeight();
    if (str == "right") return screenWidth();
    if (str == "left" || str == "top" || str == "up") return 0;
    if (const double percent = U::perc_to_float(str); !std::isnan(percent))
        return axis == "x" ? percent * screenWidth() : axis == "y" ? percent * screenHeight() : 0;
    if (kReference.test(str)) return _getStretch(1, axis == "x" ? "w" : axis == "y" ? "h" : "", str, mistake);
    note(mistake, kUnreadable);
    return 0;
}

// Offsets are read even when no anchor child exists, in which case null is returned; unlike
// `_loadPosition`, nothing is moved here, and the words are kept in an Anchor for the caller.
std::shared_ptr<Anchor> NxUI::_loadAnchor(const XmlNode& data) {
    const double offsetX = _loadWidth(data, 0, "x");
    const double offsetY = _loadHeight(data, 0, "y");
    const auto anchor = data.firstElement("anchor");
    if (!anchor) return nullptr;
    // An anchor keeps the words as written: a word it does not know places like "left" or "top".
    const std::initializer_list<std::string_view> across = {"left", "center", "right"};
    const std::initializer_list<std::string_view> down = {"top", "center", "bottom"};
    return std::make_shared<Anchor>(offsetX, offsetY, U::xml_word(anchor, "x", across, "side", "left is used", "right"),
                                    U::xml_word(anchor, "y", down, "side", "top is used", "top"),
                                    U::xml_word(anchor, "x-flush", across, "flush side", "left is used", "left"),
                                    U::xml_word(anchor, "y-flush", down, "flush side", "top is used", "top"));
}

// --- conditions ---

bool NxUI::_loadTest(const XmlNode& data) {
    // An element that is itself a load_if must pass, and then every childless load_if child is a
    // guard that must pass too. A load_if with children is a block that `_loadSub` builds, not a
    // guard.
    if (StringTools::toLowerCase(data.name()) == "load_if" && !_loadTestSub(data)) return false;
    for (const auto& guard : data.elements("load_if")) {
        if (!guard.hasChildNodes() && !_loadTestSub(guard)) return false;
    }
    return true;
}

bool NxUI::_loadTestSub(const XmlNode& data) {
    // Each test present must agree with "is", which defaults to true, so is="false" inverts every
    // test of the element; the variable test, when written, ends the check and its result decides.
    const bool match = U::xml_bool(data, "is", true);
    const double gameWidth = NxG::width;
    const double gameHeight = NxG::height;

    double aspectRatio = -1;
    if (const auto text = data.get("aspect_ratio")) {
        // Such a ratio decides nothing itself; the line says so, since only "is" is left to judge.
        if (text->empty() || !std::isnan(aster::NumberParser::parseFloat(*text))) {
            aspectRatio = U::xml_f(data, "aspect_ratio", -1);
        } else {
            aspectRatio = std::numeric_limits<double>::quiet_NaN();
            U::logBadValue(data, "aspect_ratio", "number", "NaN is used, which passes the aspect-ratio test");
        }
    }
    // Example: a game of 1280 by 720 gives 1.7778, and aspect_ratio="1.78" with tolerance="0.01"
    // has a difference of 0.0022 and passes. tolerance_plus bounds only a wider screen and
    // tolerance_minus only a narrower one, and with no tolerance attribute at all the ratio
    // passes.
    if (aspectRatio != -1) {
        const double ratio = gameWidth / gameHeight;
        const double diff = std::abs(ratio - aspectRatio);
        bool ok = true;
        if (data.has("tolerance")) {
            ok = diff <= U::xml_f(data, "tolerance");
        } else if (data.has("tolerance_plus") || data.has("tolerance_minus")) {
            const double plus = U::xml_f(data, "tolerance_plus", -1);
            const double minus = U::xml_f(data, "tolerance_minus", -1);
            if (ratio > aspectRatio && plus != -1 && diff > plus) ok = false;
            if (aspectRatio > ratio && minus != -1 && diff > minus) ok = false;
        }
        // A ratio that is no number passes under every tolerance rule; "is" still judges it.
        if (std::isnan(aspectRatio)) ok = true;
        if (ok != match) return false;
    }

    // Without a tolerance the resolution must match the game size exactly; both points are handed
    // back with `put` once compared.
    if (const auto resolution = U::xml_pt(data, "resolution")) {
        auto tolerance = U::xml_pt(data, "tolerance");
        const double tolX = tolerance ? tolerance->x : 0;
        const double tolY = tolerance ? tolerance->y : 0;
        const bool ok = std::abs(resolution->x - gameWidth) <= tolX && std::abs(resolution->y - gameHeight) <= tolY;
        resolution->put();
        if (tolerance) tolerance->put();
        if (ok != match) return false;
    }

    // Passes when the build flag's state equals "value", which defaults to true, so builddef="X"
    // value="false" passes while X is off.
    const auto flag = U::xml_str(data, "builddef", true);
    if (!flag.empty()) {
        const bool ok = U::checkBuildFlag(flag) == U::xml_bool(data, "value", true);
        if (ok != match) return false;
    }

    // A variable text that no operator splits into two parts passes the comparison, leaving the
    // result to "is".
    const auto variable = U::xml_str(data, "variable");
    if (!variable.empty()) {
        const auto parsed = parseVarValue(variable);
        const bool ok = parsed ? checkVariable(parsed->variable, parsed->value, U::xml_word(data, "type", {"string", "int", "float", "bool"}, "type", "the comparison is false", "string"),
                                               parsed->op, true)
                               : true;
        return ok == match;
    }
    return true;
}

std::optional<NxUI::VarValue> NxUI::parseVarValue(const std::string& text) {
    // Longer operators first, so that none is cut by a shorter one it contains.
    static constexpr std::string_view kOperators[] = {"!==", "==", "!=", "<=", ">=", "=", "<", ">"};
    // Example: "lives>=3" passes over "!==", "==", "!=" and "<=" and splits at ">=" into "lives"
    // and "3"; "a=b=c" splits into three parts at "=", no later operator fits, and nullopt is
    // returned.
    for (const auto op : kOperators) {
        if (!StringTools::contains(text, op)) continue;
        const auto parts = StringTools::split(text, op);
        if (parts.size() == 2) return VarValue{parts[0], std::string(op), parts[1]};
    }
    return std::nullopt;
}

bool NxUI::checkVariable(const std::string& name, const std::string& value, const std::string& type,
                         const std::string& op, bool recursive) {
    // An unset variable compares as an empty string; the lookup goes outward only when `recursive`
    // is set.
    const auto current = getVariable(name, recursive).value_or("");
    return U::compareStringVars(current, value, type, op);
}

// Applied in a fixed order, locale, builddef, window, so a window change overrides a locale change
// to the same attribute.
XmlNode NxUI::applyNodeConditionals(XmlNode info) {
    if (!info) return info;
    if (info.firstElement("locale") || info.firstElement("builddef") || info.firstElement("window")) {
        // A copy: the document's own element is never changed.
        info = placedCopy(info);
        if (info.firstElement("locale")) applyNodeChanges(info, "locale");
        if (info.firstElement("builddef")) applyNodeChanges(info, "builddef");
        if (info.firstElement("window")) applyNodeChanges(info, "window");
    }
    return info;
}

// Each matching child's `change` elements copy their attributes onto `data` in document order,
// later ones winning. A locale child matches the tongue's locale lower-cased, so its name must be
// written in lower case, and without a tongue locale children are skipped; a window child matches
// the game size written as width, comma, height by std::to_string; a builddef child matches while
// its flag is on.
XmlNode NxUI::applyNodeChanges(XmlNode data, const std::string& kind) {
    std::string current;
    if (kind == "locale") {
        if (!_ptr_tongue) return data;
        current = StringTools::toLowerCase(_ptr_tongue->locale);
    } else if (kind == "window") {
        current = std::to_string(NxG::width) + "," + std::to_string(NxG::height);
    }
    for (const auto& child : data.elements(kind)) {
        const auto name = U::xml_name(child);
        if (kind == "builddef") current = U::checkBuildFlag(name) ? name : "";
        if (name != current) continue;
        for (const auto& change : child.elements("change")) {
            for (const auto& [attribute, value] : change.attributes()) data.set(attribute, value);
        }
    }
    return data;
}

// --- building ---

void NxUI::_loadSub(const XmlNode& element, int32_t depth) {
    // A load_if block is recorded for the unread check, and its children are built only when its
    // test passes.
    const auto type = StringTools::toLowerCase(element.name());
    if (type == "load_if") {
        _checkedElements.push_back(element);
        if (_loadTest(element)) {
            for (const auto& child : element.elements()) _loadSub(child, depth + 1);
        }
        return;
    }
    const auto name = U::xml_name(element);
    std::shared_ptr<NxUIGroup> group;
    // The group is found when the element is read; when no group of that name is found the widget
    // goes to the layout itself.
    if (const auto groupName = element.get("group")) group = getGroup(*groupName);

    // Set before building, so a nested layout made from this element inherits the chain of the
    // documents that injected it.
    _buildingInjectChain = injectChainOf(element);
    WidgetPtr widget;
    // A null widget (a rule, a left-out element, an owner that built nothing, or a thrown error)
    // ends the element here: it gets no globals, name, tags or position.
    guarded(element, [&] { widget = _loadThing(type, element); });
    if (!widget) return;
    _loadGlobals(element, widget);
    // A second widget of the same name replaces the first in the index, while both stay added to
    // the layout; tags are split on commas as written.
    if (!name.empty()) {
        if (_asset_index) (*_asset_index)[name] = widget;
        widget->name = name;
        const auto tags = U::xml_str(element, "tags");
        if (!tags.empty()) _addTags(StringTools::split(tags, ","), name);
    }
    _loadTooltip(widget, element);
    if (group) {
        group->add(asSprite(widget));
    } else {
        add(asSprite(widget));
    }
    // A named widget is placed again after the building pass, when every widget it may refer to
    // exists.
    const Provisional provisional(_expressionsProvisional, !name.empty());
    _loadPosition(element, widget);
}

// The table is built once, on the first call, and its keys are lower case because `_loadSub`
// lowers element names. A null loader sends the element to the owner, while `nothing` swallows it
// without a request.
const std::unordered_map<std::string_view, NxUI::ElementLoader>& NxUI::elementKinds() {
    const auto nothing = [](NxUI&, const XmlNode&) -> WidgetPtr { return nullptr; };
    const auto nineSlice = [](NxUI& ui, const XmlNode& info) { return ui._load9SliceSprite(info); };
    const auto stepper = [](NxUI& ui, const XmlNode& info) { return ui._loadNumericStepper(info); };
    const auto dropDown = [](NxUI& ui, const XmlNode& info) { return ui._loadDropDownMenu(info); };
    const auto layout = [](NxUI& ui, const XmlNode& info) -> WidgetPtr { return ui._loadLayout(info); };
    static const std::unordered_map<std::string_view, ElementLoader> kinds = {
        // Read by the document passes or the post-load pass; the building pass asks the owner
        // for them as for any custom element.
        {"definition", nullptr},
        {"variable", nullptr},
        {"point_size", nullptr},
        {"screen_override", nullptr},
        {"cursor", nullptr},
        // Read by the document passes; the building pass makes nothing of them.
        {"default", nothing},
        {"group", nothing},
        {"include", nothing},
        {"inject", nothing},
        {"load_if", nothing},
        {"mode", nothing},
        // Rules.
        {"align",
         [](NxUI& ui, const XmlNode& info) -> WidgetPtr {
             // Applied once now and again in the post-load pass, when every widget exists.
             ui._alignThing(info);
             return nullptr;
         }},
        {"change",
         [](NxUI& ui, const XmlNode& info) -> WidgetPtr {
             ui._changeThing(info);
             return nullptr;
         }},
        {"failure",
         [](NxUI& ui, const XmlNode& info) -> WidgetPtr {
             // Kept for `_postLoad`, which runs the checks once building is over.
             if (!ui._failure_checks) ui._failure_checks.emplace();
             ui._failure_checks->push_back(ui.unparentXML(info));
             return nullptr;
         }},
        {"position",
         [](NxUI& ui, const XmlNode& info) -> WidgetPtr {
             // Looked up with `getAsset`, so a missing name is not reported here; the post-load
             // pass reports it.
             if (const auto widget = ui.getAsset(U::xml_name(info))) ui._loadPosition(info, widget);
             return nullptr;
         }},
        // Widgets.
        {"region", [](NxUI& ui, const XmlNode& info) { return ui._loadRegion(info); }},
        {"line", [](NxUI& ui, const XmlNode& info) { return ui._loadLine(info); }},
        {"layout", layout},
        {"ui", layout},
        {"text", [](NxUI& ui, const XmlNode& info) { return ui._loadText(info); }},
        {"input_text", [](NxUI& ui, const XmlNode& info) { return ui._loadInputText(info); }},
        {"sprite", [](NxUI& ui, const XmlNode& info) { return ui._loadSprite(info); }},
        {"box", [](NxUI& ui, const XmlNode& info) { return ui._loadBox(info); }},
        {"chrome", nineSlice},
        {"nine_slice", nineSlice},
        {"nine_slice_sprite", nineSlice},
        {"nineslice", nineSlice},
        {"nineslicesprite", nineSlice},
        {"tile_test", [](NxUI& ui, const XmlNode& info) { return ui._loadTileTest(info); }},
        {"bar", [](NxUI& ui, const XmlNode& info) { return ui._loadBar(info); }},
        {"checkbox", [](NxUI& ui, const XmlNode& info) { return ui._loadCheckBox(info); }},
        {"radio_group", [](NxUI& ui, const XmlNode& info) { return ui._loadRadioGroup(info); }},
        {"num_stepper", stepper},
        {"numeric_stepper", stepper},
        {"numstepper", stepper},
        {"dropdown", dropDown},
        {"dropdown_menu", dropDown},
        {"pulldown", dropDown},
        {"pulldown_menu", dropDown},
        {"tab_menu", [](NxUI& ui, const XmlNode& info) { return ui._loadTabMenu(info); }},
        {"button", [](NxUI& ui, const XmlNode& info) { return ui._loadButton(info); }},
        {"button_toggle", [](NxUI& ui, const XmlNode& info) { return ui._loadButton(info, true, true); }},
    };
    return kinds;
}

NxUI::WidgetPtr NxUI::_loadThing(const std::string& type, const XmlNode& element) {
    // Merged info is built first, and an empty result (load test failed) builds nothing; only
    // after that is the element recorded for the unread check, so a left-out element is not
    // reported.
    const auto info = _loadThingGetInfo(element);
    if (!info) return nullptr;
    const auto& kinds = elementKinds();
    const auto kind = kinds.find(type);
    // Only kinds the builder knows are checked for unread attributes: an element that the owner
    // builds reads its own.
    if (kind != kinds.end()) _checkedElements.push_back(element);
    if (kind != kinds.end() && kind->second) {
        // Rules are applied again after the building pass.
        const Provisional provisional(_expressionsProvisional, type == "align" || type == "change" || type == "position");
        return kind->second(*this, info);
    }

    // The owner reads the definitions of the elements it builds, as it reads the elements;
    // they may be held by an enclosing layout.
    for (NxUI* layout = this; layout; layout = layout->_superIndexUI) {
        // Marks the element's default and `use_def` keys, plain and with "include:", as read by
        // the owner in this and every outer layout, so `reportUnread` does not report their
        // attributes.
        for (const auto& key : {"default:" + element.name(), U::xml_str(info, "use_def", true)}) {
            layout->_ownerDefinitions.insert(key);
            layout->_ownerDefinitions.insert("include:" + key);
        }
    }
    WidgetPtr widget;
    // The owner gets the merged info as data and the raw element in the params. With no owner or
    // no usable answer the result is null; only an element whose kind is missing from the table is
    // reported as unknown.
    if (_ptr) widget = asWidget(_ptr->getRequest("ui_get:" + type, self(), info, UIList{element}));
    if (!widget && kind == kinds.end()) reportUnknownElement(element);
    return widget;
}

// Returns an empty node when the document is absent or fails with an NxError, logging each case on
// the element; other exceptions pass through.
XmlNode NxUI::documentFor(const XmlNode& element, const std::string& name) {
    const auto what = " for <" + element.name() + ">";
    try {
        if (auto document = U::xml(name)) return document;
        U::logAt(element, "no layout document \"" + name + "\"" + what, "document");
    } catch (const NxError& error) {
        // A listed file that is not there, or not XML: the rest of the layout still loads.
        U::logAt(element, "the layout document \"" + name + "\"" + what + " is not loaded: " + error.what(), "document");
    }
    return {};
}

XmlNode NxUI::definitionNamedBy(const XmlNode& element, const std::string& att, const std::string& name) {
    // An empty name is no request and is not logged.
    if (name.empty()) return {};
    auto found = getDefinition(name);
    if (!found)
        U::logAt(element, "no definition \"" + name + "\" for " + att + " on <" + element.name() + ">",
                 "definition:" + att);
    return found;
}

NxUI::WidgetPtr NxUI::widgetNamedBy(const XmlNode& element, const std::string& att,
                                    const std::string& name) const {
    auto found = getAsset(name);
    if (!found) reportNoWidget(element, att, name);
    return found;
}

NxUI::WidgetPtr NxUI::widgetNamedBy(const XmlNode& element) const {
    // Reports under "name" or "id", as `nameAttribute` picks.
    return widgetNamedBy(element, nameAttribute(element), U::xml_name(element));
}

std::string NxUI::nameAttribute(const XmlNode& element) {
    // "name" when it is present and non-empty, else "id".
    return element.get("name").value_or("").empty() ? "id" : "name";
}

void NxUI::reportNoWidget(const XmlNode& element, const std::string& att, const std::string& name) const {
    // Rules are applied again once every widget exists: only then may a name be missing.
    if (name.empty() || _expressionsProvisional) return;
    U::logAt(element, "no widget \"" + name + "\" for " + att + " on <" + element.name() + ">",
             "widget:" + att + ":" + name);
}

namespace {

/// Children whose attributes are no mistake when nothing read them: alternatives that hold only
/// under conditions or for some screen shapes, and what a mode does when it is set.
bool readOnlyWhenChosen(const std::string& kind) {
    return kind == "locale" || kind == "builddef" || kind == "window" || kind == "mode" || kind == "scale" ||
           kind == "scale_src";
}

/// Children that are the documents of nested layouts, which report their own elements.
bool holdsNestedElements(const std::string& kind, const std::string& parentKind) {
    return kind == "layout" || kind == "ui" || (kind == "group" && parentKind == "tab_menu");
}

/// The element's own attributes that nothing read, each logged once.
void reportUnreadAttributes(const XmlNode& element) {
    for (const auto& attribute : element.unreadAttributes())
        U::logAt(element, "unread attribute \"" + attribute + "\" on <" + element.name() + ">", "unread:" + attribute);
}

// Reports the element's own unread attributes, then descends into its children, skipping nested
// layouts' documents, load_if blocks and conditional or mode children; `parentKind` lets a
// tab_menu's groups count as nested documents.
void reportUnreadOf(const XmlNode& element, const std::string& parentKind) {
    const auto kind = StringTools::toLowerCase(element.name());
    reportUnreadAttributes(element);
    if (holdsNestedElements(kind, parentKind)) return;
    for (const auto& child : element.elements()) {
        const auto childKind = StringTools::toLowerCase(child.name());
        // A block of a condition: its elements are built (and checked) each on its own.
        if (childKind == "load_if" && child.hasChildNodes()) continue;
        if (readOnlyWhenChosen(childKind)) continue;
        reportUnreadOf(child, kind);
    }
}

}  // namespace

void NxUI::reportUnread() {
    // std::move leaves the vector valid but unspecified, so the clear below makes it empty for the
    // next load.
    const auto elements = std::move(_checkedElements);
    _checkedElements.clear();
    for (const auto& element : elements) {
        const auto kind = StringTools::toLowerCase(element.name());
        // A mode's children are read only when it is set and a block's children are built and
        // checked each on its own, so only their own attributes are checked here.
        if (kind == "mode" || (kind == "load_if" && element.hasChildNodes())) {
            reportUnreadAttributes(element);
            continue;
        }
        reportUnreadOf(element, "");
    }
    // A definition is checked only when the builder used it and the owner did not read it: an
    // unused definition had nothing to read it, and an owner-read one reads its own attributes.
    if (!_definition_index) return;
    for (const auto& [key, definition] : *_definition_index) {
        if (_usedDefinitions.count(key) && !_ownerDefinitions.count(key)) reportUnreadOf(definition, "");
    }
}

void NxUI::reportUnknownElement(const XmlNode& element) {
    // A misspelt element would otherwise leave a gap on the screen and no word why.
    aster::Trace::trace("NxUI: unknown element <" + element.name() + ">" + U::whereIn(element) +
                        "; nothing is built for it (its owner makes no \"ui_get:" +
                        StringTools::toLowerCase(element.name()) + "\")");
}

// Every widget with an NxBasic base gets visible and active from the element (true when absent)
// and an ID from num_id (0 when absent), and a sprite gets an alpha (1 when absent); these
// overwrite what the loader set.
void NxUI::_loadGlobals(const XmlNode& element, const WidgetPtr& widget) {
    const auto basic = std::dynamic_pointer_cast<NxBasic>(widget);
    if (!basic) return;
    basic->set_visible(U::xml_bool(element, "visible", true));
    basic->set_active(U::xml_bool(element, "active", true));
    basic->ID = U::xml_i(element, "num_id", 0);
    if (const auto sprite = std::dynamic_pointer_cast<NxSprite>(basic)) sprite->set_alpha(U::xml_f(element, "alpha", 1));
}

// Each tag lists widget names once; a name added again under the same tag is skipped.
void NxUI::_addTags(const std::vector<std::string>& tags, const std::string& name) {
    if (!_tag_index) return;
    for (const auto& tag : tags) {
        auto& names = (*_tag_index)[tag];
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
}

NxUI::WidgetPtr NxUI::_loadRegion(const XmlNode& data) {
    // Width and height lose their fractions, are conformed to any size limits, then lose fractions
    // again.
    const auto limits = calcMaxMinSize(data);
    double w = U::intPart(_loadWidth(data));
    double h = U::intPart(_loadHeight(data));
    if (limits) {
        const auto size = U::conformToBounds(
            NxPoint::get(w, h), U::Bounds{limits->min_width, limits->min_height, limits->max_width, limits->max_height});
        w = U::intPart(size->x);
        h = U::intPart(size->y);
    }
    auto region = NxUIRegion::create(0, 0, w, h);
    region->set_visible(U::xml_bool(data, "visible", true));
    return region;
}

NxUI::WidgetPtr NxUI::_loadLine(const XmlNode& data) {
    // The axis word chooses the line's direction; the cross axis is pinned to the thickness, so a
    // horizontal line's height limits become the thickness.
    const auto word = U::xml_word(data, "axis", {"h", "horizontal", "horz", "v", "vert", "vertical"}, "axis",
                                  "vertical is used", "horizontal");
    const bool horizontal = word == "h" || word == "horizontal" || word == "horz";
    const bool vertical = word == "v" || word == "vert" || word == "vertical";
    // Thickness is read through the width path for either axis; -1 means none was written, and the
    // line's cross size is then used.
    double thickness = U::intPart(_loadWidth(data, -1, "thickness"));
    auto limits = calcMaxMinSize(data).value_or(SizeLimits{1, 1, std::numeric_limits<double>::infinity(),
                                                           std::numeric_limits<double>::infinity()});
    if (horizontal) limits.min_height = limits.max_height = thickness;
    if (vertical) limits.min_width = limits.max_width = thickness;

    double w = U::intPart(_loadWidth(data));
    double h = U::intPart(_loadHeight(data));
    if (limits.min_width > w) {
        w = U::intPart(limits.min_width);
    } else if (limits.max_width < w) {
        w = U::intPart(limits.max_width);
    }
    if (limits.min_height > h) {
        h = U::intPart(limits.min_height);
    } else if (limits.max_height < h) {
        h = U::intPart(limits.max_height);
    }

    const auto black = NxColor(0xFF000000u);
    // An empty color attribute gives colour 0; a missing one takes the `black` default.
    const NxColor color = data.get("color") == "" ? NxColor(0) : *U::xml_color(data, "color", black);
    const LineAxis axis = horizontal ? LineAxis::HORIZONTAL : LineAxis::VERTICAL;
    const double length = axis == LineAxis::HORIZONTAL ? w : h;
    if (thickness == -1) thickness = axis == LineAxis::HORIZONTAL ? h : w;
    return NxUILine::create(0, 0, axis, length, thickness, color);
}

// --- post-load ---

void NxUI::_postLoad(const XmlNode& data) {
    // Steps run in this order: each element's post-load pass, the default mode, failure checks,
    // the unread report and the finish_load event, so the owner hears of the load only after all
    // of them.
    _postLoaded = true;
    for (const auto& child : data.elements())
        guarded(child, [&] { _postLoadThing(StringTools::toLowerCase(child.name()), child); });
    const auto modes = std::move(_modes);
    _modes.clear();
    XmlNode chosen;
    // Every mode's flag is read, so that none after the first default is taken for unread.
    for (const auto& mode : modes) {
        // The first mode with is_default wins.
        if (U::xml_bool(mode, "is_default", false) && !chosen) chosen = mode;
    }
    if (chosen) setMode(U::xml_name(chosen));
    // `_checkFailure` may change `failed_by`; for every holding check after the first it is put
    // back, so `failed_by` keeps the first holding check's value, and `failed` is set only when
    // some check holds.
    if (_failure_checks) {
        // Every check is read, so that none is taken for unread; the first that holds counts.
        bool found = false;
        for (const auto& check : *_failure_checks) {
            const double before = failed_by;
            if (!_checkFailure(check)) continue;
            if (found) {
                failed_by = before;
            } else {
                found = true;
                failed = true;
            }
        }
    }
    _failure_checks.reset();
    reportUnread();
    _onFinishLoad();
}

void NxUI::_postLoadThing(const std::string& type, const XmlNode& data) {
    // A load_if block is tested again and its children passed through; any other element is tested
    // itself, so what the building pass left out is skipped here too.
    if (type == "load_if") {
        if (_loadTest(data)) {
            for (const auto& child : data.elements()) _postLoadThing(StringTools::toLowerCase(child.name()), child);
        }
        return;
    }
    if (!_loadTest(data)) return;
    const auto id = U::xml_name(data);
    // A group element looks up its group, any other element its widget by name, which may be
    // missing.
    const WidgetPtr thing = type == "group" ? WidgetPtr(getGroup(id)) : getAsset(id);
    if (type == "align") _alignThing(data);
    if (type == "change") _changeThing(data);
    if (type == "position") {
        if (thing) _loadPosition(data, thing);
        else reportNoWidget(data, nameAttribute(data), id);
        return;
    }
    if (type == "cursor") _loadCursor(data);
    if (thing) {
        const auto resizable = std::dynamic_pointer_cast<IResizable>(thing);
        if (type != "group" && resizable) {
            double width = _loadWidth(data, 0);
            double height = _loadHeight(data, 0);
            // A width or height equal to the current one counts as unchanged (0). Resizing happens
            // only when the element also has exact_size, min_size or max_size: a width attribute
            // alone does not resize here.
            if (width == resizable->get_width()) width = 0;
            if (height == resizable->get_height()) height = 0;
            // A written size is clamped into the limits and then pins both of them. Example: width
            // 120 with min_size width 150 gives 150 for min and max, so `_resizeThing` makes the
            // widget 150 wide.
            if (auto bounds = calcMaxMinSize(data)) {
                if (width != 0) {
                    width = std::min(std::max(width, bounds->min_width), bounds->max_width);
                    bounds->min_width = bounds->max_width = width;
                }
                if (height != 0) {
                    height = std::min(std::max(height, bounds->min_height), bounds->max_height);
                    bounds->min_height = bounds->max_height = height;
                }
                _resizeThing(resizable, *bounds);
            }
        }
        // Placed afresh now that every widget it may refer to exists.
        thing->set_x(0);
        thing->set_y(0);
        // The position is zeroed just before because `_loadPosition` adds the offsets to the
        // current position; placing without it would add x and y a second time.
        _loadPosition(data, thing);
    }
    // With no thing found, `_sendTo` returns at once.
    const auto sendTo = U::xml_word(data, "send_to", {"back", "bottom", "front", "top"}, "drawing order",
                                    "it is not moved");
    if (sendTo == "back" || sendTo == "bottom") _sendTo(thing, -1);
    if (sendTo == "front" || sendTo == "top") _sendTo(thing, 1);
    if (type == "group") return;
    // A nested layout that has not finished its own post-load is told to run it.
    if (const auto nested = std::dynamic_pointer_cast<NxUI>(thing); nested && !nested->_postLoaded)
        nested->getEvent("post_load", self(), std::monostate{});
}

void NxUI::_loadCursor(const XmlNode& data) {
    // Each `list` child becomes one list of widgets, appended to those that earlier cursor
    // elements gave. A missing id is reported and dropped; a widget the cursor cannot stop on is
    // logged but still kept in the list.
    const auto lists = data.elements("list");
    if (lists.empty()) return;
    if (!cursorLists) cursorLists.emplace();
    for (const auto& list : lists) {
        std::vector<WidgetPtr> widgets;
        // Ids are matched as written: only lower-case ids can name a widget.
        for (const auto& id : StringTools::split(U::xml_str(list, "ids"), ",")) {
            WidgetPtr widget;
            if (_asset_index) {
                const auto found = _asset_index->find(id);
                if (found != _asset_index->end()) widget = found->second;
            }
            if (!widget && _superIndexUI) widget = _superIndexUI->getAsset(id, true);
            if (!widget) {
                reportNoWidget(list, "ids", id);
                continue;
            }
            if (!NxUICursor::canStopOn(widget))
                U::logAt(list,
                         "widget \"" + id + "\" for ids on <" + list.name() +
                             "> is skipped: the cursor stops only on buttons and check boxes",
                         "unpointable:" + id);
            widgets.push_back(std::move(widget));
        }
        cursorLists->push_back(std::move(widgets));
    }
}

void NxUI::setMode(const std::string& mode, const std::string& target) {
    // Setting the current mode again does nothing, and `_curr_mode` changes even when no such mode
    // exists. With a target, the mode is passed to that nested layout and this layout's own mode
    // node is not applied.
    if (mode == _curr_mode) return;
    const auto node = getMode(mode);
    _curr_mode = mode;
    if (!target.empty()) {
        if (const auto nested = std::dynamic_pointer_cast<NxUI>(getAsset(target))) nested->setMode(mode);
        return;
    }
    if (!node) return;
    for (const auto& element : node.elements()) {
        const auto child = applyNodeConditionals(element);
        std::optional<bool> active;
        // "active" is read before the load test, so it counts as read even when the child is
        // skipped; an absent or empty value leaves the widget's active state as it is.
        if (const auto word = child.get("active"); word && !word->empty()) active = U::xml_bool(child, "active");
        if (!_loadTest(child)) continue;
        const auto kind = StringTools::toLowerCase(child.name());
        guarded(child, [&] {
            if (kind == "align") {
                _alignThing(child);
            } else if (kind == "change") {
                _changeThing(child);
            } else if (kind == "hide") {
                reportNoneShown(child);
                showThing(U::xml_name(child), false, active);
            } else if (kind == "show") {
                reportNoneShown(child);
                showThing(U::xml_name(child), true, active);
            } else if (kind == "position") {
                if (const auto widget = widgetNamedBy(child)) _loadPosition(child, widget);
            }
        });
    }
}

void NxUI::reportNoneShown(const XmlNode& element) const {
    const auto key = U::xml_name(element);
    // "*" names every widget and is not checked.
    if (key == "*") return;
    // As `showThing` finds them: a widget here or outwards, else a group.
    for (const auto& name : StringTools::split(key, ",")) {
        if (!getAsset(name) && !getGroup(name)) reportNoWidget(element, nameAttribute(element), name);
    }
}

void NxUI::_onFinishLoad() {
    if (_ptr) _ptr->getEvent("finish_load", self(), std::monostate{});
}

// --- registry ---

bool NxUI::addAsset(const WidgetPtr& widget, const std::string& key, const std::string& groupName, bool recursive) {
    // Refuses a key already present and a widget that is no sprite, returning false; otherwise
    // adds it to the named group when one is found, else to the layout itself, and indexes it.
    if (!_asset_index) _asset_index.emplace();
    if (_asset_index->count(key) > 0) return false;
    const auto sprite = asSprite(widget);
    if (!sprite) return false;
    if (const auto group = getGroup(groupName, recursive)) {
        group->add(sprite);
    } else {
        add(sprite);
    }
    (*_asset_index)[key] = widget;
    return true;
}

void NxUI::addToCleanup(const std::string& key) {
    // Keeps each key once; after `cleanup` or `destroy` reset the list, keys are no longer taken.
    if (!_assetsToCleanUp) return;
    if (std::find(_assetsToCleanUp->begin(), _assetsToCleanUp->end(), key) == _assetsToCleanUp->end())
        _assetsToCleanUp->push_back(key);
}

void NxUI::addToScaledAssets(const std::string& key) {
    if (!_scaledAssets) return;
    if (std::find(_scaledAssets->begin(), _scaledAssets->end(), key) == _scaledAssets->end())
        _scaledAssets->push_back(key);
}

NxUI::WidgetPtr NxUI::getAsset(const std::string& key, bool recursive) const {
    // This layout's entry wins; with `recursive`, the search goes outward through enclosing
    // layouts until one holds the key.
    if (_asset_index) {
        const auto found = _asset_index->find(key);
        if (found != _asset_index->end()) return found->second;
    }
    if (recursive && _superIndexUI) return _superIndexUI->getAsset(key, recursive);
    return nullptr;
}

bool NxUI::hasAsset(const std::string& key, bool recursive) const { return getAsset(key, recursive) != nullptr; }

std::shared_ptr<NxUIGroup> NxUI::getGroup(const std::string& key, bool recursive) const {
    if (_group_index) {
        const auto found = _group_index->find(key);
        if (found != _group_index->end()) return found->second;
    }
    if (recursive && _superIndexUI) return _superIndexUI->getGroup(key, recursive);
    return nullptr;
}

XmlNode NxUI::getMode(const std::string& key, bool recursive) const {
    if (_mode_index) {
        const auto found = _mode_index->find(key);
        if (found != _mode_index->end()) return found->second;
    }
    if (recursive && _superIndexUI) return _superIndexUI->getMode(key, recursive);
    return {};
}

std::shared_ptr<NxUIGroup> NxUI::getAssetGroup(const std::string& key, const WidgetPtr& widget) const {
    // A given widget takes precedence over the key. Returns the first group of this layout found
    // holding it, in index iteration order; a widget held directly by the layout gives null.
    WidgetPtr wanted = widget;
    if (!wanted && key.empty()) return nullptr;
    if (!wanted) wanted = getAsset(key);
    if (!wanted || !_group_index) return nullptr;
    const auto sprite = asSprite(wanted);
    if (!sprite) return nullptr;
    for (const auto& [name, group] : *_group_index) {
        if (group && group->hasThis(sprite)) return group;
    }
    return nullptr;
}

// A plain pointer: the enclosing layout is not kept alive by this one.
void NxUI::setSuperIndex(NxUI* layout) { _superIndexUI = layout; }

// --- showing, ordering, focus ---

namespace {

void showOne(INxBasic& thing, bool show, std::optional<bool> active) {
    thing.set_visible(show);
    if (active) thing.set_active(*active);
}

}  // namespace

void NxUI::showThing(const std::string& key, bool show, std::optional<bool> active) {
    // A comma list looks each part up here and outward, then among groups; "*" applies to every
    // key in this layout's own index, each through a fresh call; a single key looks for a widget,
    // then a group.
    if (StringTools::contains(key, ",")) {
        for (const auto& part : StringTools::split(key, ",")) {
            WidgetPtr widget;
            if (_asset_index) {
                const auto found = _asset_index->find(part);
                if (found != _asset_index->end()) widget = found->second;
            }
            if (!widget && _superIndexUI) widget = _superIndexUI->getAsset(part, true);
            if (widget) {
                showOne(*widget, show, active);
            } else if (const auto group = getGroup(part)) {
                showOne(*group, show, active);
            }
        }
        return;
    }
    if (key == "*") {
        if (!_asset_index) return;
        std::vector<std::string> keys;
        for (const auto& [name, widget] : *_asset_index) {
            // A key named "*" is skipped, since passing it back here would recurse without end.
            if (name != "*") keys.push_back(name);
        }
        for (const auto& name : keys) showThing(name, show, active);
        return;
    }
    if (const auto widget = getAsset(key)) {
        showOne(*widget, show, active);
    } else if (const auto group = getGroup(key)) {
        showOne(*group, show, active);
    }
}

void NxUI::_sendTo(const WidgetPtr& widget, int32_t direction) {
    // The holder is the group of this layout that holds the widget, else the layout itself when it
    // holds the widget directly; any other widget is left alone.
    const auto sprite = asSprite(widget);
    if (!sprite) return;
    std::shared_ptr<NxUIGroup> holder = getAssetGroup("", widget);
    if (!holder) {
        if (!hasThis(sprite)) return;
        holder = std::dynamic_pointer_cast<NxUIGroup>(self());
    }
    if (direction != -1 && direction != 1) return;
    if (!holder->group || !holder->group->members) return;
    // Straight in the list: no add or remove, so nothing moves and no bounds are measured.
    auto& members = *holder->group->members;
    const auto found = std::find(members.begin(), members.end(), sprite);
    if (found == members.end()) return;
    members.erase(found);
    // -1 moves the sprite to the list's start and 1 to its end; "back" and "front" in
    // `_postLoadThing` map to these.
    if (direction == -1) {
        members.insert(members.begin(), sprite);
    } else {
        members.push_back(sprite);
    }
}

NxUI::WidgetPtr NxUI::set_focus(const WidgetPtr& widget) {
    // The old focus is released before the new one is taken, so passing the focused widget again
    // releases and suppresses anew; null only clears.
    if (focus) onFocusLost(focus);
    focus = widget;
    if (widget) onFocus(widget);
    return widget;
}

// Focus changes matter only for drop-down menus: while one is open every other clickable widget
// of the layout skips its button updates.
void NxUI::onFocus(const WidgetPtr& widget) {
    // Only a drop-down menu gaining focus acts: every clickable widget of the layout, into groups
    // at any depth, skips its button updates, the menu itself excepted.
    const auto menu = std::dynamic_pointer_cast<NxUIDropDownMenu>(widget);
    if (!menu || !group || !group->members) return;
    const auto members = *group->members;  // a copy: the list may change meanwhile
    for (const auto& member : members) setWidgetSuppression(member, menu, true);
}

void NxUI::onFocusLost(const WidgetPtr& widget) {
    // Lifts the suppression from every clickable widget, the menu's included, when a drop-down
    // menu loses focus.
    if (!std::dynamic_pointer_cast<NxUIDropDownMenu>(widget) || !group || !group->members) return;
    const auto members = *group->members;
    for (const auto& member : members) setWidgetSuppression(member, nullptr, false);
}

void NxUI::setWidgetSuppression(const std::shared_ptr<NxBasic>& widget, const std::shared_ptr<NxBasic>& exception,
                                bool suppressed) {
    // A clickable widget is handled before the group test, so a clickable group's members are not
    // visited. The exception is matched by complete-object address, so it is spared whichever base
    // pointer it came through.
    if (!widget) return;
    if (auto* clickable = dynamic_cast<INxUIClickable*>(widget.get())) {
        if (sameObject(mostDerived(widget), mostDerived(exception))) return;
        clickable->set_skipButtonUpdate(suppressed);
        return;
    }
    if (const auto group = std::dynamic_pointer_cast<NxUIGroup>(widget)) {
        if (!group->group || !group->group->members) return;
        const auto members = *group->group->members;  // a copy: the list may change meanwhile
        for (const auto& member : members) setWidgetSuppression(member, exception, suppressed);
    }
}

// --- events ---

void NxUI::getEvent(const std::string& name, const std::shared_ptr<NxBasic>& sender, const UIValue& data,
                    const std::optional<UIList>& params) {
    // While a post_load is being relayed, another post_load reaching this layout is dropped, which
    // stops the relay from coming back through the owner or a nested layout. The Relay object
    // clears the flag on every exit, including an exception.
    const bool postLoad = name == "post_load";
    if (postLoad && _relayingPostLoad) return;
    if (!_ptr) return;
    // Held so that the owner's handler cannot destroy this layout while it runs.
    const auto hold = self();
    struct Relay {
        bool& flag;
        bool active;
        ~Relay() {
            if (active) flag = false;
        }
    } relay{_relayingPostLoad, postLoad};
    if (postLoad) _relayingPostLoad = true;

    _ptr->getEvent(name, sender, data, params);
    // After the owner, each nested layout in this layout's index gets post_load; they are
    // collected first, so the index is not being iterated while their handlers run.
    if (!postLoad || !_asset_index) return;
    std::vector<std::shared_ptr<NxUI>> nested;
    for (const auto& [key, widget] : *_asset_index) {
        if (auto layout = std::dynamic_pointer_cast<NxUI>(widget)) nested.push_back(std::move(layout));
    }
    for (const auto& layout : nested) layout->getEvent("post_load", sender, data, std::nullopt);
}

UIValue NxUI::getRequest(const std::string& name, const std::shared_ptr<NxBasic>& sender, const UIValue& data,
                         const std::optional<UIList>& params) {
    // With no owner the answer is monostate.
    if (!_ptr) return std::monostate{};
    return _ptr->getRequest(name, sender, data, params);
}

std::shared_ptr<INxUIState> NxUI::getLeafUIState() {
    // Follows sub-states to the deepest one; null when there is no game or the deepest state is no
    // UI state.
    if (!NxG::game) return nullptr;
    std::shared_ptr<NxState> state = NxG::game->_state;
    while (state && state->subState) state = state->subState;
    return std::dynamic_pointer_cast<INxUIState>(state);
}

void NxUI::event(const std::string& name, const std::shared_ptr<NxBasic>& sender, const UIValue& data,
                 const std::optional<UIList>& params) {
    // Events and forced focus go to the leaf state, not to the owner `_ptr`.
    if (const auto leaf = getLeafUIState()) leaf->getEvent(name, sender, data, params);
}

void NxUI::forceFocus(bool grab, const WidgetPtr& widget) {
    if (const auto leaf = getLeafUIState()) leaf->forceFocus(grab, widget);
}

// --- text ---

std::string NxUI::getText(const std::string& flag, const std::string& context, bool safe,
                          const std::string& code) const {
    // The layout's tongue is asked first, then `getTextFallback`; with neither, the flag comes
    // back as written and `code` is not applied.
    if (_ptr_tongue) return formatFromCode(_ptr_tongue->get(flag, context, safe), code);
    if (getTextFallback) return formatFromCode(getTextFallback(flag, context, safe), code);
    return flag;
}

std::string NxUI::formatFromCode(const std::string& text, const std::string& code) {
    // "fu" and "fu_" go to U::FU and U::FU_, "l" lowers and "u" raises case; any other code leaves
    // the text.
    if (code == "fu") return U::FU(text);
    if (code == "fu_") return U::FU_(text);
    if (code == "l") return StringTools::toLowerCase(text);
    if (code == "u") return StringTools::toUpperCase(text);
    return text;
}

std::string NxUI::font(const std::string& name, const std::string& style, const std::string& extension) {
    // Fonts and sizes use the leaf state's tongue, not this layout's `_ptr_tongue`; without one
    // the name or size is used as given.
    const auto leaf = getLeafUIState();
    const auto mapped = leaf && leaf->_tongue ? leaf->_tongue->getFont(name) : name;
    return U::font(mapped, style, extension);
}

int32_t NxUI::fontSize(const std::string& name, int32_t size) {
    const auto leaf = getLeafUIState();
    if (leaf && leaf->_tongue) return leaf->_tongue->getFontSize(name, size);
    return size;
}

// --- life ---

void NxUI::update(double elapsed) {
    // While the delay runs the whole group update is skipped, children included, and the time
    // counts NxG::elapsed, not `elapsed`. Example: a delay of 0.5 with frames of 0.2: 0.2 and 0.4
    // skip, and 0.6 updates and ends the delay.
    if (do_safe_input_delay) {
        _safe_input_delay_elapsed += NxG::elapsed;
        if (_safe_input_delay_elapsed > safe_input_delay_time) {
            do_safe_input_delay = false;
        } else {
            return;
        }
    }
    NxUIGroup::update(elapsed);
}

void NxUI::destroy() {
    // Drops every index and the references to owner, enclosing layout and tongue before the group
    // is destroyed; cached graphics are not released here, which is what `cleanup` does.
    _group_index.reset();
    _asset_index.reset();
    _tag_index.reset();
    _definition_index.reset();
    _variable_index.reset();
    _mode_index.reset();
    _ptr = nullptr;
    _superIndexUI = nullptr;
    _ptr_tongue = nullptr;
    cursorLists.reset();
    _failure_checks.reset();
    _assetsToCleanUp.reset();
    _scaledAssets.reset();
    NxUIGroup::destroy();
}

void NxUI::cleanup() {
    if (_assetsToCleanUp && NxG::bitmap) {
        for (const auto& key : *_assetsToCleanUp) {
            // A key not cached, or cached as null, is skipped.
            const auto found = NxG::bitmap->_cache.find(key);
            if (found == NxG::bitmap->_cache.end() || !found->second) continue;
            const auto graphic = found->second;
            // A graphic no one uses is removed at once.
            if (graphic->get_useCount() <= 0) {
                NxG::bitmap->removeByKey(key);
            } else {
                // Still shown (by a sprite of another layout, say): it leaves with its last user.
                graphic->persist = false;
                graphic->set_destroyOnNoUse(true);
            }
        }
    }
    // Reset after the walk, so a second call does nothing and later keys are not taken.
    _assetsToCleanUp.reset();
    _scaledAssets.reset();
}

}  // namespace nova
