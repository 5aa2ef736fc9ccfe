#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/NxGraphicSource.hpp"
#include "uikit/core/INxUIWidget.hpp"
#include "uikit/core/NxUISprite.hpp"

namespace nova {

class Anchor;
class NxCamera;
class NxMultiKey;
class NxObject;
class NxUI;
class NxUIMouse;

/// A pointing hand that the keyboard moves between a screen's widgets and that clicks them by
/// parking the engine's mouse on the widget and sending mouse events on the stage. The widgets
/// are kept in lists in reading order (visible ones first); moving the real mouse onto a widget
/// makes it the current one. Creating a cursor puts a `NxUIMouse` in the engine's mouse's place.
///
/// The current widget is `_lists[listIndex].widgets[location]`; a negative `location` hides
/// the hand. The cursor refers to the widgets and never destroys them.
class NxUICursor : public NxUISprite {
public:
    using Callback = std::function<void(const std::string& code, const std::shared_ptr<INxUIWidget>& widget)>;
    using WidgetList = std::vector<std::shared_ptr<INxUIWidget>>;
    using Keys = std::vector<std::shared_ptr<NxMultiKey>>;

    struct CursorListEntry {
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
        std::shared_ptr<WidgetList> widgets;
    };

    static constexpr int32_t KEYSET_TAB = 0x1;
    static constexpr int32_t KEYSET_WASD = 0x10;
    static constexpr int32_t KEYSET_ARROWS = 0x100;
    static constexpr int32_t KEYSET_NUMPAD = 0x1000;

    /// Without an image, the big hand on screens at least 400 high, else the small one; an image
    /// that is not there is drawn by a stand-in hand of the same size.
    [[nodiscard]] static std::shared_ptr<NxUICursor> create(Callback callback, int32_t InputMethod = 1,
                                                            int32_t DefaultKeys = KEYSET_TAB,
                                                            std::optional<NxGraphicSource> Asset = std::nullopt);
    ~NxUICursor() override = default;

    /// Follows the real mouse (not while a click holds it parked), handles the keys, counts the
    /// click time, then the sprite's update.
    void update(double elapsed) override;
    void destroy() override;

    /// At most the last index (no lower bound), then a refresh.
    int32_t set_location(int32_t i);
    /// Clamped to the lists; the location becomes 0 (-1 when the list current before was empty).
    int32_t set_listIndex(int32_t i);

    /// A cursor-pointable widget joins the current list, a UI group is opened; the list is
    /// sorted again either way.
    void addWidget(const std::shared_ptr<INxUIWidget>& widget);
    /// Whether `addWidget` takes anything from the widget: the widget itself, or a member of a
    /// UI group at any depth.
    [[nodiscard]] static bool canStopOn(const std::shared_ptr<INxUIWidget>& widget);
    /// Appends what `addWidget` takes from the widget to `into`, unsorted.
    static void pointablesOf(const std::shared_ptr<INxUIWidget>& widget, WidgetList& into);
    /// A new list (or the empty one made at construction) of the given widgets; an array equal
    /// to a list already held adds nothing.
    void addWidgetList(const WidgetList& widgets);
    /// The layout's cursor lists, else its pointable widgets and groups into the current list.
    void addWidgetsFromUI(const NxUI& ui);
    /// Back to one empty list and no current widget, for a layout that is rebuilt.
    void clearWidgets();
    /// The first widget from `start` on that is not invisible, wrapping around once when
    /// allowed; none (hand hidden) when there is no such widget.
    void findVisibleLocation(int32_t start, bool forward = true, bool wrapAround = true);
    /// Makes the visible widget whose box holds the point (edges included) and whose centre is
    /// nearest to it current; false, changing nothing, when there is none.
    bool jumpToXY(double X, double Y);
    /// Replaces the five key arrays with the sets that the code's bits choose.
    void setDefaultKeys(int32_t code);

    /// The widget at `location` of the current list; none outside it.
    [[nodiscard]] std::shared_ptr<INxUIWidget> currentWidget() const;

    Callback callback;
    bool wrap = true;
    /// Written through `set_location`.
    int32_t location = -1;
    /// Written through `set_listIndex`.
    int32_t listIndex = 0;
    bool ignoreNextInput = false;
    std::shared_ptr<Keys> keysUp;
    std::shared_ptr<Keys> keysDown;
    std::shared_ptr<Keys> keysLeft;
    std::shared_ptr<Keys> keysRight;
    std::shared_ptr<Keys> keysClick;
    std::shared_ptr<Anchor> anchor;
    bool dispatchEvents = true;
    /// Stored only.
    int32_t inputMethod = 1;
    std::vector<CursorListEntry> _lists;
    std::shared_ptr<WidgetList> _widgets;
    std::shared_ptr<NxUIMouse> _newMouse;
    double lastMouseX = 0;
    double lastMouseY = 0;
    bool _clickPressed = false;
    int32_t _defaultCode = KEYSET_TAB;
    std::shared_ptr<Anchor> _rightAnchor;
    std::shared_ptr<Anchor> _topAnchor;
    std::shared_ptr<Anchor> _leftAnchor;
    std::shared_ptr<Anchor> _bottomAnchor;
    double _clickTime = 0;
    /// Where the last "mouseMove" parked the mouse (a stage position): the release is sent there
    /// even when the widget has gone.
    std::optional<std::pair<double, double>> _parkedAt;

    // --- used by the class itself; public for the key handling and for tests ---
    void _updateCursor();
    /// Places the hand with the anchor mirrored on that side; false when the anchor does not
    /// sit on that side (nothing moved).
    bool _flipAnchor(const std::string& side, NxObject& target);
    void _doInput(int32_t X, int32_t Y, int32_t recursion = 0);
    /// The nearest element above (dy < 0) or below element i of the widgets, else of the
    /// lists; -1 when there is none or i is not an element.
    [[nodiscard]] int32_t _findNextY(int32_t dy, int32_t i, const WidgetList* widgets,
                                     const std::vector<CursorListEntry>* lists) const;
    [[nodiscard]] int32_t _wrapX(int32_t t) const;
    /// The farthest element the other way, horizontally nearest; i when there is none.
    [[nodiscard]] int32_t _wrapY(int32_t dy, int32_t i, const WidgetList* widgets,
                                 const std::vector<CursorListEntry>* lists) const;
    [[nodiscard]] static int32_t _sortXYVisible(const std::shared_ptr<INxUIWidget>& a,
                                                const std::shared_ptr<INxUIWidget>& b);
    [[nodiscard]] static int32_t _sortXYWidgetList(const CursorListEntry& a, const CursorListEntry& b);
    void _addToKeys(Keys& keys, const std::shared_ptr<NxMultiKey>& key) const;
    void _clearKeys();
    void _newKeys();
    void _checkKeys();
    [[nodiscard]] bool _clickKeysJustPressed() const;
    [[nodiscard]] bool _clickKeysPressed() const;
    /// The stage position at which the mouse reads the current widget's centre in the camera (a
    /// pooled point the caller puts back). The click's events are sent there and the mouse is
    /// parked by reading it, so the press lands on the widget at any window size, scale mode
    /// and zoom.
    [[nodiscard]] std::shared_ptr<NxPoint> _getWidgetPoint(const std::shared_ptr<NxCamera>& camera = nullptr) const;
    void _doPress(std::shared_ptr<NxPoint> point = nullptr);
    void _doMouseMove(std::shared_ptr<NxPoint> point = nullptr);
    void _doRelease(std::shared_ptr<NxPoint> point = nullptr);

protected:
    NxUICursor() = default;

private:
    void sortList(WidgetList& widgets) const;
    /// A mouse event of this type on the stage, with the keyboard's Control, Alt and Shift.
    static void dispatchMouse(const char* type, double X, double Y);
};

}  // namespace nova
