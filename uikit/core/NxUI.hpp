#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/xml/XmlNode.hpp"
#include "uikit/core/Anchor.hpp"
#include "uikit/core/BorderDef.hpp"
#include "uikit/core/FontDef.hpp"
#include "uikit/core/IEventGetter.hpp"
#include "uikit/core/INxUIState.hpp"
#include "uikit/core/INxUIWidget.hpp"
#include "uikit/core/IResizable.hpp"
#include "uikit/core/ITongue.hpp"
#include "uikit/core/NxUIGroup.hpp"
#include "uikit/core/Rounding.hpp"
#include "uikit/core/UIValue.hpp"
#include "uikit/widgets/TooltipDef.hpp"

namespace nova {

class NxText;

/// The layout builder: reads a layout document (definitions, per-kind defaults, includes,
/// injects, variables, modes, groups, conditions) and builds its widgets as members of itself;
/// names them for lookups that continue in the enclosing layouts; relays events and requests
/// to its owner and widget events to the top-most UI state.
///
/// Every name read from a document is lower-cased, so every index key is lower case. Make one
/// with `create`; it loads the document given to it at once.
class NxUI : public NxUIGroup, public IEventGetter {
public:
    using Variables = std::map<std::string, std::string>;
    using TextFallback = std::function<std::string(const std::string& flag, const std::string& context, bool safe)>;
    using WidgetPtr = std::shared_ptr<INxUIWidget>;

    /// A variable test split at its operator: `variable` `op` `value`, blanks kept.
    struct VarValue {
        std::string variable;
        std::string op;
        std::string value;
        bool operator==(const VarValue&) const = default;
    };

    /// The owner receives this layout's events and requests; the enclosing layout is searched
    /// when a lookup misses here. Variables given here survive loads. `liveFilePath` is accepted
    /// and not stored.
    [[nodiscard]] static std::shared_ptr<NxUI> create(const aster::XmlNode& data = {}, IEventGetter* owner = nullptr,
                                                      NxUI* superIndex = nullptr,
                                                      std::shared_ptr<ITongue> tongue = nullptr,
                                                      const std::string& liveFilePath = "",
                                                      const std::optional<Variables>& variables = std::nullopt);
    ~NxUI() override = default;

    // --- loading ---
    /// Loads the document whose root element is `data`: new indexes (variables stay), the
    /// "screen" region of an outermost layout, the document-level elements, then every element
    /// built in document order, then the post-load pass and "finish_load" to the owner. With no
    /// document, only the indexes and "finish_load". Errors of loaders leave at once.
    void load(const aster::XmlNode& data);
    /// A nested layout of document `data`, owned and enclosed by this one; it loads at once.
    std::shared_ptr<NxUI> createUI(const aster::XmlNode& data);
    /// The definition under `key`: here, then in the enclosing layouts; then the same for
    /// "include:" + key (unless key holds "include:").
    [[nodiscard]] aster::XmlNode getDefinition(const std::string& key, bool recursive = true) const;
    /// `data` over a copy of `definition`: data's attributes win and its name is taken; data's
    /// children go in front (each at position 0). With `combine`, a child that both sides hold
    /// exactly once by that name is merged into the definition's instead.
    [[nodiscard]] static aster::XmlNode consolidateData(const aster::XmlNode& data, const aster::XmlNode& definition,
                                                        bool combine = false);
    [[nodiscard]] std::optional<std::string> getVariable(const std::string& key, bool recursive = true) const;
    void setVariable(const std::string& key, const std::string& value);
    aster::XmlNode unparentXML(const aster::XmlNode& element);

    // --- conditions ---
    /// Whether the element counts: its own "load_if" test when it is one, and the test of
    /// every empty "load_if" child (a child with content is a block, not a guard).
    bool _loadTest(const aster::XmlNode& data);
    bool _loadTestSub(const aster::XmlNode& data);
    [[nodiscard]] static std::optional<VarValue> parseVarValue(const std::string& text);
    bool checkVariable(const std::string& name, const std::string& value, const std::string& type,
                       const std::string& op = "==", bool recursive = true);
    /// A changed copy when the element has "locale", "builddef" or "window" children (applied
    /// in that order, later kinds winning); the element itself otherwise.
    aster::XmlNode applyNodeConditionals(aster::XmlNode info);
    aster::XmlNode applyNodeChanges(aster::XmlNode data, const std::string& kind);

    // --- registry ---
    /// Adds and indexes `widget` under `key` (in the named group when there is one); false,
    /// changing nothing, when the key is taken.
    bool addAsset(const WidgetPtr& widget, const std::string& key, const std::string& groupName = "",
                  bool recursive = false);
    void addToCleanup(const std::string& key);
    void addToScaledAssets(const std::string& key);
    [[nodiscard]] WidgetPtr getAsset(const std::string& key, bool recursive = true) const;
    [[nodiscard]] bool hasAsset(const std::string& key, bool recursive = true) const;
    [[nodiscard]] std::shared_ptr<NxUIGroup> getGroup(const std::string& key, bool recursive = true) const;
    [[nodiscard]] aster::XmlNode getMode(const std::string& key, bool recursive = true) const;
    /// The group of this layout (not the enclosing ones) that holds the widget, or the named one.
    [[nodiscard]] std::shared_ptr<NxUIGroup> getAssetGroup(const std::string& key = "",
                                                           const WidgetPtr& widget = nullptr) const;
    void setSuperIndex(NxUI* layout);

    // --- showing, ordering, focus ---
    /// Visibility (and activity, when given) of the named widgets or groups: "a,b" names several,
    /// "*" every widget of this layout.
    void showThing(const std::string& key, bool show = true, std::optional<bool> active = std::nullopt);
    /// -1: to the front of its group's list (drawn behind the others); 1: to the end.
    void _sendTo(const WidgetPtr& widget, int32_t direction);
    WidgetPtr set_focus(const WidgetPtr& widget);
    void onFocus(const WidgetPtr& widget);
    void onFocusLost(const WidgetPtr& widget);
    /// Sets `skipButtonUpdate` of the clickable widget, or of every clickable inside the group,
    /// leaving out `exception`.
    void setWidgetSuppression(const std::shared_ptr<NxBasic>& widget, const std::shared_ptr<NxBasic>& exception,
                              bool suppressed = true);

    // --- events ---
    /// To the owner; a "post_load" is then passed in to every nested layout of the index, once
    /// per layout however the owners and nested layouts relay it among themselves.
    void getEvent(const std::string& name, const std::shared_ptr<NxBasic>& sender, const UIValue& data,
                  const std::optional<UIList>& params = std::nullopt) override;
    UIValue getRequest(const std::string& name, const std::shared_ptr<NxBasic>& sender, const UIValue& data,
                       const std::optional<UIList>& params = std::nullopt) override;
    /// To the deepest open state, when it is a UI state; walked again at every call.
    static void event(const std::string& name, const std::shared_ptr<NxBasic>& sender, const UIValue& data,
                      const std::optional<UIList>& params = std::nullopt);
    static void forceFocus(bool grab, const WidgetPtr& widget);
    [[nodiscard]] static std::shared_ptr<INxUIState> getLeafUIState();

    // --- text ---
    /// Through the tongue, else the fallback, then formatted by `code`; the flag unchanged
    /// with neither.
    [[nodiscard]] std::string getText(const std::string& flag, const std::string& context = "data",
                                      bool safe = true, const std::string& code = "") const;
    /// "fu", "fu_", "l", "u"; any other code leaves the text.
    [[nodiscard]] static std::string formatFromCode(const std::string& text, const std::string& code);
    /// `U::font` of the name as the leaf UI state's tongue maps it (unmapped without one).
    [[nodiscard]] static std::string font(const std::string& name, const std::string& style = "",
                                          const std::string& extension = ".ttf");
    /// The leaf UI state's tongue's size for the font, else `size`.
    [[nodiscard]] static int32_t fontSize(const std::string& name, int32_t size);

    // --- life ---
    /// The safe-input delay, then the members.
    void update(double elapsed) override;
    void destroy() override;
    /// Drops the bitmaps registered for clean-up from the graphics cache (one still shown leaves
    /// with its last user), then both key lists.
    void cleanup();

    // --- building ---
    /// Builds one element of the building pass (its name lower-cased in `type`).
    using ElementLoader = WidgetPtr (*)(NxUI& ui, const aster::XmlNode& info);
    /// Every element name the builder knows, with what the building pass does with it; no
    /// loader: read by another pass, and asked of the owner as a custom element.
    [[nodiscard]] static const std::unordered_map<std::string_view, ElementLoader>& elementKinds();

    void _loadSub(const aster::XmlNode& element, int32_t depth = 0);
    /// The element built by its kind's loader, else asked of the owner ("ui_get:" + type); a
    /// name that neither knows is logged with where the element was written.
    WidgetPtr _loadThing(const std::string& type, const aster::XmlNode& element);
    aster::XmlNode _loadThingGetInfo(const aster::XmlNode& data);
    void _loadGlobals(const aster::XmlNode& element, const WidgetPtr& widget);
    void _addTags(const std::vector<std::string>& tags, const std::string& name);
    std::shared_ptr<NxUI> _loadLayout(const aster::XmlNode& data);
    /// A region sized by its expressions, clamped by its size limits.
    WidgetPtr _loadRegion(const aster::XmlNode& data);
    /// A line whose box is clamped to its size limits and, across its axis, to its thickness.
    WidgetPtr _loadLine(const aster::XmlNode& data);
    void _loadPointSize(const aster::XmlNode& data);

    // --- shared widget readers ---
    /// One parameter while the list is read: its sort key and its value.
    struct SortedParam {
        int32_t sort = -1;
        UIValue value;
    };
    /// The attribute as a colour; with the attribute empty, an element named like the attribute
    /// gives its "value". The default for an empty text; a text that is no colour throws.
    uint32_t _loadColor(const aster::XmlNode& data, const std::string& colorName = "color",
                        uint32_t defaultColor = 0xFFFFFFFF);
    /// The complete "param" children as typed values ordered by "sort" (stable); none without
    /// any "param" child. Colours are held as their 32-bit pattern.
    std::optional<UIList> _loadParams(const aster::XmlNode& data);
    [[nodiscard]] static int32_t sortParams(const SortedParam& a, const SortedParam& b);
    /// `FontDef::fromXML` with "size" read as a height expression (default 8).
    std::shared_ptr<FontDef> _loadFontDef(const aster::XmlNode& data);
    /// The font path of "font" and "style"; none when "font" is empty.
    std::optional<std::string> _loadFontFace(const aster::XmlNode& data);
    /// `BorderDef::fromXML` with "border_size" read as a height expression (default 1) and
    /// rounded down unless "round" says otherwise.
    std::shared_ptr<BorderDef> _loadBorder(const aster::XmlNode& data);
    /// The attribute's text through `getText` in the element's "context" (default "ui") with its
    /// "code".
    std::string _loadString(const aster::XmlNode& data, const std::string& att);
    /// A static text: format, border, params, the fitted height, then the text set anew.
    WidgetPtr _loadText(const aster::XmlNode& data);

    // --- tooltips ---
    /// Registers the widget with the leaf UI state's tooltip manager when the element has a
    /// "tooltip" child (the first one counts).
    void _loadTooltip(const WidgetPtr& widget, const aster::XmlNode& data);
    /// A new tooltip record from a "tooltip" element over the "default:tooltip" definition and
    /// its "use_def"; with no element, from that definition alone. Style fields left unread
    /// stay unset.
    std::shared_ptr<TooltipDef> _loadTooltipData(const aster::XmlNode& tt);
    /// Title or body text, offset, font, border and width of a "title", "body" or "tooltip"
    /// element into the record; other elements change nothing.
    void _loadTooltipText(const aster::XmlNode& node, const std::string& att, TooltipDef& data);
    /// Background, border, arrow, auto-size flags and paddings of the tooltip element.
    void _loadTooltipStyle(const aster::XmlNode& node, TooltipDef& data);
    /// A text-entry field with its background, password, case and filter modes.
    WidgetPtr _loadInputText(const aster::XmlNode& data);

    // --- widget elements (NxUIWidgetLoaders.cpp) ---
    /// A value bar, 100 x 10 unless sized (a side left at -1 keeps its default), full unless
    /// "value" says otherwise, red unless it has colours or an image.
    WidgetPtr _loadBar(const aster::XmlNode& data);
    /// A check box: box and mark from "box_src"/"check_src" or "box"/"check" children, label
    /// through the text lookup, params, label offsets, then the checked state.
    WidgetPtr _loadCheckBox(const aster::XmlNode& data);
    /// The "box"-like child as an image: a 9-slice sprite with "slice9", else a sprite; none
    /// without the child or when nothing is made.
    WidgetPtr _loadBoxImage(const aster::XmlNode& data, const std::string& child);
    /// Radio choices in reverse document order, each radio paired with its own element for its
    /// tooltip; the first formatted label gives the active style.
    WidgetPtr _loadRadioGroup(const aster::XmlNode& data);
    /// A stepper over its "text", "plus" and "minus" children; parts of the wrong kind are none.
    WidgetPtr _loadNumericStepper(const aster::XmlNode& data, bool setParams = true);
    /// A drop-down whose header parts come from named definitions; items from "data" children,
    /// else ready buttons from "asset" children. A part naming no definition is left to the header.
    WidgetPtr _loadDropDownMenu(const aster::XmlNode& data);
    /// A back panel, toggle tabs over one tab definition and one nested layout page per "group",
    /// moved below the tabs.
    WidgetPtr _loadTabMenu(const aster::XmlNode& data);

    // --- picture elements ---
    /// An image (a variant chosen by screen shape, or a scaled copy at the given size), else a
    /// plain rectangle in "color"; sized within its limits, keeping a ratio when one is given.
    WidgetPtr _loadSprite(const aster::XmlNode& data);
    /// A frame "thickness" pixels wide; equal boxes share one bitmap.
    WidgetPtr _loadBox(const aster::XmlNode& data);
    /// A 9-slice panel; none when its width or height comes out as 0. The load code "tab_menu"
    /// makes the flat chrome the default image.
    WidgetPtr _load9SliceSprite(const aster::XmlNode& data, const std::string& loadCode = "");
    /// A checkerboard of square tiles that fit the size within its limits, 2 pixels at least.
    WidgetPtr _loadTileTest(const aster::XmlNode& data);
    /// The image key for an image attribute: a scaled copy for the first child of `scaleNode`
    /// that fits the screen's ratio (registered as a scaled asset), else the attribute's image
    /// path, else the empty text.
    std::string loadScaledSrc(const aster::XmlNode& data, const std::string& att = "src",
                              const std::string& scaleNode = "scale", int32_t tilesWide = 1, int32_t tilesTall = 1);
    /// A slice grid for the unscaled image, rescaled in place to fit the scaled copy.
    std::optional<std::vector<int32_t>> load9SliceSprite_scaleSub(const aster::XmlNode& data,
                                                                  std::optional<std::vector<int32_t>>& slice9,
                                                                  const std::string& scaledKey,
                                                                  const std::string& att = "src");
    /// "smooth", or "antialias" when "smooth" is present and empty: "true" or "1".
    static bool loadSmooth(const aster::XmlNode& data, bool defaultValue);
    /// The "tile" word as 9-slice tile flags (`NxUI9SliceSprite::TILE_*`); 0 for none.
    static int32_t loadTile(const aster::XmlNode& data);

    // --- expressions ---
    /// An expression split at its one operator: `left` `op` `operand`, `point` when the operand
    /// was written in "pt".
    struct Operation {
        std::string left;
        std::string op;
        double operand = 0;
        bool point = false;
    };

    /// The attribute (lower-cased) evaluated for `target` ("w" or "h"), else the fallback; then
    /// rounded by the element's "round", else by `round`.
    double _loadWidth(const aster::XmlNode& data, double fallback = 10, const std::string& str = "width",
                      const std::string& round = "");
    double _loadHeight(const aster::XmlNode& data, double fallback = 10, const std::string& str = "height",
                       const std::string& round = "");
    /// Scales: vertical for "scale" and "scale_y", horizontal for "scale_x"; not rounded unless
    /// the element says so.
    double _loadScale(const aster::XmlNode& data, double fallback = 1, const std::string& str = "scale");
    double _loadScaleX(const aster::XmlNode& data, double fallback = 1);
    double _loadScaleY(const aster::XmlNode& data, double fallback = 1);
    /// A number, a percentage of the screen, "stretch:a,b", "asset:ref", "id.property" with one
    /// operator, or points; anything else the fallback. Unresolved references give -1.
    /// The evaluators below put the first mistake they meet into `mistake` when given one (a
    /// reference to no widget, an unknown property, text left after the operation, text that is
    /// no expression), for the caller to report where the text was written.
    [[nodiscard]] double _getDataSize(const std::string& target, const std::string& text, double fallback = 0,
                                      std::string* mistake = nullptr) const;
    /// One reference with an optional operator; -1 when the reference is unresolved.
    [[nodiscard]] double _getStretch(int32_t index, const std::string& target, const std::string& str,
                                     std::string* mistake = nullptr) const;
    /// The split at the first operator of "+-*/^" in the text; none without a usable operand.
    [[nodiscard]] std::optional<Operation> _getOperation(const std::string& str, std::string* mistake = nullptr) const;
    [[nodiscard]] static double _doOperation(double a, const std::string& op, double b);
    /// A coordinate or size of the widget "id" (edge 0: far edge, 1: near edge) or of
    /// "id.property"; screen words and numbers for ids without a widget; -1 otherwise.
    [[nodiscard]] double getAssetProperty(int32_t index, const std::string& target, const std::string& str,
                                          std::string* mistake = nullptr) const;
    /// `_getDataSize` of the attribute's text, a mistake in it logged once where it was written.
    double _readExpression(const aster::XmlNode& data, const std::string& att, const std::string& target,
                           const std::string& text, double fallback) const;
    /// The "screen" widget's size when there is one, else the game's.
    [[nodiscard]] int32_t screenWidth() const;
    [[nodiscard]] int32_t screenHeight() const;
    [[nodiscard]] static Rounding getRound(const aster::XmlNode& node, const std::string& fallback = "");
    /// Floor, ceiling or halves up (also below 0), each through `U::intPart`.
    [[nodiscard]] static double doRound(double value, Rounding round);
    /// Anchor, centring on the game, centring on a widget, then the "x"/"y" offsets.
    void _loadPosition(const aster::XmlNode& data, const WidgetPtr& widget);
    /// A coordinate on the screen: "center", screen edge words, a percentage or a reference.
    [[nodiscard]] double _getAnchorPos(const std::string& axis, const std::string& str,
                                       std::string* mistake = nullptr) const;
    /// The node's first "anchor" child as side words, offset by the node's "x" and "y"; none
    /// without that child.
    std::shared_ptr<Anchor> _loadAnchor(const aster::XmlNode& data);

    // --- size limits ---
    /// The smallest and largest size a widget may take; without a limit 0 and infinity.
    struct SizeLimits {
        double min_width = 0;
        double min_height = 0;
        double max_width = std::numeric_limits<double>::infinity();
        double max_height = std::numeric_limits<double>::infinity();
    };
    /// From the first family of "exact_size", "min_size" and "max_size" children present; a
    /// given width or height pins its axis; a maximum of 0 or less means none. None without
    /// any of the three children.
    [[nodiscard]] std::optional<SizeLimits> calcMaxMinSize(const aster::XmlNode& data,
                                                           std::optional<double> width = std::nullopt,
                                                           std::optional<double> height = std::nullopt) const;
    /// Resizes the widget only when its size lies outside the limits (the minimum tested first).
    void _resizeThing(const std::shared_ptr<IResizable>& widget, const SizeLimits& bounds) const;
    /// The compass word of the attribute as fractions of a widget's size (a pooled point).
    [[nodiscard]] static std::shared_ptr<NxPoint> _loadCompass(const aster::XmlNode& data,
                                                               const std::string& str = "resize_point");
    /// (ratio, axis): "resize_ratio_x" gives axis 0, "resize_ratio_y" axis 1, "resize_ratio"
    /// (default -1) the default axis (a pooled point).
    [[nodiscard]] static std::shared_ptr<NxPoint> getResizeRatio(const aster::XmlNode& data, int32_t defAxis = 1);
    void _postLoad(const aster::XmlNode& data);
    void _postLoadThing(const std::string& type, const aster::XmlNode& data);
    void _onFinishLoad();
    /// A "cursor" element's "list" children as widget lists appended to `cursorLists`.
    void _loadCursor(const aster::XmlNode& data);
    /// Shows, hides, aligns, changes and re-positions by the mode's children; a nested layout
    /// named by `target` takes the mode instead. Setting the current mode again does nothing.
    void setMode(const std::string& mode, const std::string& target = "");

    // --- buttons ---
    /// A text button, or a sprite button when a "sprite" child yields a sprite (grouped with a
    /// text when there is a label too); its skin from the "graphic" children, label format,
    /// label offsets, and its skin images registered for clean-up. `attachParams` false reads
    /// the params without giving them; the load code "tab_menu" gives tabs their skin and colours.
    WidgetPtr _loadButton(const aster::XmlNode& data, bool attachParams = true, bool toggle = false,
                          const std::string& loadCode = "");
    /// The element's first "text" child (over its "use_def") applied to the button's label and
    /// to its per-state label colours and visibility (a check box's: its inner button's, always
    /// left-aligned). The label formatted, or none.
    std::shared_ptr<NxText> formatButtonText(const aster::XmlNode& data, const std::shared_ptr<NxBasic>& button);

    // --- alignment, changes, failure checks ---
    /// Where a row or column starts and ends along its axis.
    struct AlignBounds {
        double start = -1;
        double end = -1;
    };
    /// Each "objects" list of the element spread between its bounds (none when they are missing
    /// or inverted), then positioned by the element's anchor or offsets when it has any.
    void _alignThing(const aster::XmlNode& data);
    /// With `resize`, equal sizes that share the span with `spacing` between them (a widget only
    /// grows or shrinks when allowed); without it, gaps that make the row fill the span exactly.
    /// Ids without a widget are skipped.
    void _doAlign(const std::vector<std::string>& ids, const std::string& axis, double spacing, bool resize,
                  const AlignBounds& bounds, bool grow = true, bool shrink = true);
    /// Text, label, size and parameters of the named widget, each only when the element says.
    void _changeThing(const aster::XmlNode& data);
    /// Whether the target's width or height compares as the element says with its value (a
    /// number, or a percentage of the screen); then `failed_by` holds the margin.
    bool _checkFailure(const aster::XmlNode& data);

    // --- fields ---
    bool do_safe_input_delay = true;
    double safe_input_delay_time = 0.01;
    bool failed = false;
    double failed_by = 0;
    std::string liveFilePath;
    /// Written through `set_focus`.
    WidgetPtr focus;
    TextFallback getTextFallback;
    std::optional<std::vector<std::vector<WidgetPtr>>> cursorLists;
    std::shared_ptr<ITongue> _ptr_tongue;
    aster::XmlNode _data;
    bool _postLoaded = false;
    double _pointX = 1.0;
    double _pointY = 1.0;
    std::optional<std::map<std::string, std::shared_ptr<NxUIGroup>>> _group_index;
    std::optional<std::map<std::string, WidgetPtr>> _asset_index;
    std::optional<std::map<std::string, std::vector<std::string>>> _tag_index;
    std::optional<std::map<std::string, aster::XmlNode>> _definition_index;
    std::optional<Variables> _variable_index;
    std::optional<std::map<std::string, aster::XmlNode>> _mode_index;
    std::string _curr_mode;
    /// The owner; not owned.
    IEventGetter* _ptr = nullptr;
    /// The enclosing layout; not owned.
    NxUI* _superIndexUI = nullptr;
    double _safe_input_delay_elapsed = 0;
    std::optional<std::vector<aster::XmlNode>> _failure_checks;
    /// The document's "mode" elements as loading found them, for the post-load pass.
    std::vector<aster::XmlNode> _modes;
    std::optional<std::vector<std::string>> _assetsToCleanUp;
    std::optional<std::vector<std::string>> _scaledAssets;

protected:
    NxUI();

private:
    void _resolveInjects(aster::XmlNode& data);
    void _loadIncludes(const aster::XmlNode& data);
    /// The definition under `key` alone, here and (recursive) outwards.
    [[nodiscard]] aster::XmlNode findDefinition(const std::string& key, bool recursive) const;
    [[nodiscard]] std::shared_ptr<NxBasic> self();
    static void reportUnknownElement(const aster::XmlNode& element);
    /// Logs the expression's mistake, once per attribute, unless evaluations are provisional.
    void reportExpression(const aster::XmlNode& data, const std::string& att, const std::string& mistake) const;
    /// The definition that the element's attribute names (`name`, as the caller reads it); none
    /// when it names none, which is logged where the element was written.
    aster::XmlNode definitionNamedBy(const aster::XmlNode& element, const std::string& att, const std::string& name);
    /// The widget that the element's attribute names (`name`, as the caller reads it); none when
    /// it names none, which is logged where the element was written unless the pass is
    /// provisional.
    WidgetPtr widgetNamedBy(const aster::XmlNode& element, const std::string& att,
                            const std::string& name) const;
    /// The widget of the element's "name", else its "id", as `widgetNamedBy`.
    WidgetPtr widgetNamedBy(const aster::XmlNode& element) const;
    /// The attribute that `U::xml_name` takes the element's name from: "name", else "id".
    [[nodiscard]] static std::string nameAttribute(const aster::XmlNode& element);
    /// Logs a name in the element's attribute that matches no widget, once per name; an empty
    /// name, or one seen while the pass is provisional, is not logged.
    void reportNoWidget(const aster::XmlNode& element, const std::string& att, const std::string& name) const;
    /// Logs each name of a "show" or "hide" element that matches no widget nor group.
    void reportNoneShown(const aster::XmlNode& element) const;
    /// Logs the picture that the element's attribute names when no library or the graphics
    /// cache holds it.
    void checkPicture(const aster::XmlNode& element, const std::string& att);
    /// The document an include or inject names; none when no library holds it or it cannot be
    /// read, which is logged where the element was written.
    static aster::XmlNode documentFor(const aster::XmlNode& element, const std::string& name);
    /// Logs every attribute of the elements this layout built (their children included) and of
    /// the definitions they used that nothing read while it loaded.
    void reportUnread();

    /// A nested layout of `data` that inherits the documents and definitions its element came
    /// from, so that content that reproduces itself is refused instead of nesting without end.
    std::shared_ptr<NxUI> createNested(const aster::XmlNode& data, std::vector<std::string> injectBase,
                                       std::vector<std::string> definitionChain);
    /// The injects that brought this top-level element of the document here.
    [[nodiscard]] std::vector<std::string> injectChainOf(const aster::XmlNode& element) const;

    /// Set while this layout relays a "post_load", so that a nested layout and its enclosing
    /// owner relaying to each other stop after one round.
    bool _relayingPostLoad = false;
    /// Documents injected along the way to this layout's document (the enclosing layouts').
    std::vector<std::string> _injectBase;
    /// For each element an inject placed in the document, the documents injected to bring it.
    std::unordered_map<const void*, std::vector<std::string>> _injectChains;
    /// The inject chain of the element being built.
    std::vector<std::string> _buildingInjectChain;
    /// Set while the building pass evaluates what the post-load pass evaluates again, when every
    /// widget an expression or a rule may name exists: mistakes are reported then.
    bool _expressionsProvisional = false;
    /// The elements of the document this layout built or applied, for `reportUnread`.
    std::vector<aster::XmlNode> _checkedElements;
    /// The keys of this layout's definitions that a lookup found since it began loading: only
    /// those are checked for unread attributes, an unused one being read by nothing at all.
    mutable std::set<std::string> _usedDefinitions;
    /// Definitions that elements the owner builds took: the owner reads them.
    std::set<std::string> _ownerDefinitions;
    /// Definitions holding layouts that the enclosing layouts were built from.
    std::vector<std::string> _layoutDefinitions;
    /// Definitions holding layouts that the element being built was resolved with.
    std::vector<std::string> _resolvedLayoutDefinitions;
};

}  // namespace nova
