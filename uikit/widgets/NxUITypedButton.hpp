#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/NxSprite.hpp"
#include "engine/input/NxInput.hpp"
#include "engine/ui/NxTypedButton.hpp"
#include "uikit/core/ICursorPointable.hpp"
#include "uikit/core/INxUIButton.hpp"

namespace aster {
class BitmapData;
}

namespace nova {

/// The toolkit's base button: the engine button with a skin of 9-sliced frames (three, or six
/// when it toggles), a toggle, per-state label colour and visibility, a label centred at whole
/// pixels, a hover input and its events sent through the layout's relay (`NxUI::event`).
///
/// Make one with `create`. A subclass constructs in two phases: a protected constructor, then
/// `initUITypedButton` from its own factory, so that its `loadDefaultGraphic` runs.
class NxUITypedButton : public NxTypedButton<NxSprite>, public INxUIButton, public ICursorPointable {
public:
    using Base = NxTypedButton<NxSprite>;
    /// A stacked skin image: a bitmap, or a path or cache key.
    using ImageSource = std::variant<std::shared_ptr<aster::BitmapData>, std::string>;
    using SliceList = std::vector<std::vector<int32_t>>;

    static constexpr const char* kDefaultSkin = "nova/nova-ui/img/button.png";
    static constexpr const char* kDefaultToggleSkin = "nova/nova-ui/img/button_toggle.png";
    static constexpr const char* kDefaultSlice = "6,6,11,11";

    [[nodiscard]] static std::shared_ptr<NxUITypedButton> create(double X = 0, double Y = 0,
                                                                 std::function<void()> OnClick = nullptr);
    ~NxUITypedButton() override = default;

    // --- properties ---
    bool set_toggled(bool value) override;
    /// Only a button with a label takes one; otherwise none is returned and nothing changes.
    std::shared_ptr<NxSprite> set_toggle_label(const std::shared_ptr<NxSprite>& value) override;
    std::optional<UIList> set_params(std::optional<UIList> value) override;
    bool set_skipButtonUpdate(bool value) override;
    [[nodiscard]] bool get_justMousedOver() const override;
    [[nodiscard]] bool get_mouseIsOver() const override;
    [[nodiscard]] bool get_mouseIsOut() const override;
    [[nodiscard]] bool get_justMousedOut() const override;

    // --- label ---
    void forceStateHandler(const std::string& event) override;
    /// The label to show now: the toggle label while toggled (when there is one), else the main
    /// one; the other is hidden.
    std::shared_ptr<NxSprite> fetchAndShowCorrectLabel();
    void autoCenterLabel() override;
    void setAllLabelOffsets(double X, double Y);
    void setCenterLabelOffset(double X, double Y);
    /// A pooled copy; the caller puts it back.
    [[nodiscard]] std::shared_ptr<NxPoint> getCenterLabelOffset() const;

    // --- size and look ---
    void resize(double W, double H) override;
    /// Rebuilds the skin (when `redraw`), resizes and centres the label and keeps `resize_point`
    /// where it was.
    void doResize(double W, double H, bool redraw = true);
    /// Label colours, visibility, centre and per-state offsets and alphas; never skin or state.
    virtual void copyStyle(const std::shared_ptr<NxUITypedButton>& other);
    void addToCleanup(const std::string& key);
    /// Takes the listed frame keys out of the graphics cache.
    void cleanup();
    [[nodiscard]] std::shared_ptr<aster::BitmapData> getBmp(const NxGraphicSource& asset) const;

    // --- skins ---
    void loadGraphicSlice9(std::optional<std::vector<std::string>> images = std::nullopt, int32_t width = 80,
                           int32_t height = 20, std::optional<SliceList> slices = std::nullopt, int32_t tile = 0x00,
                           double resizeRatio = -1, bool isToggle = false, int32_t srcW = 0, int32_t srcH = 0,
                           std::optional<std::vector<int32_t>> frameIndices = std::nullopt) override;
    /// A stacked image whose frames already have the button's size; no slicing.
    std::shared_ptr<NxSprite> loadGraphicsUpOverDown(const ImageSource& asset, bool toggle = false,
                                                     std::optional<std::string> key = std::nullopt);
    /// Frame `state` of a stacked image, cached under a frame key of `key` when one is given.
    std::shared_ptr<aster::BitmapData> grabButtonFrame(const std::shared_ptr<aster::BitmapData>& source,
                                                       int32_t state, bool toggle = false, int32_t W = 0,
                                                       int32_t H = 0, std::optional<std::string> key = std::nullopt);
    /// Up to three equal frames stacked: `down` counts only with `over`.
    [[nodiscard]] std::shared_ptr<aster::BitmapData> assembleButtonFrames(
        const std::shared_ptr<aster::BitmapData>& up, const std::shared_ptr<aster::BitmapData>& over,
        const std::shared_ptr<aster::BitmapData>& down) const;
    [[nodiscard]] std::shared_ptr<aster::BitmapData> combineToggleBitmaps(
        const std::shared_ptr<aster::BitmapData>& normal, const std::shared_ptr<aster::BitmapData>& toggled) const;

    // --- overrides ---
    /// Safe to repeat.
    void destroy() override;
    void update(double elapsed) override;
    void draw() override;
    bool set_visible(bool value) override;
    double set_x(double value) override;
    double set_y(double value) override;
    void graphicLoaded() override;
    void updateStatusAnimation() override;
    void updateButton() override;
    void onUpHandler() override;
    void onDownHandler() override;
    void onOverHandler() override;
    void onOutHandler() override;

    // --- the widget view, answered by the sprite ---
    bool set_active(bool value) override { return Base::set_active(value); }
    [[nodiscard]] double get_x() const override { return x; }
    [[nodiscard]] double get_y() const override { return y; }
    [[nodiscard]] std::shared_ptr<NxPoint> get_scrollFactor() const override { return scrollFactor; }
    [[nodiscard]] double get_width() const override { return Base::get_width(); }
    double set_width(double value) override { return Base::set_width(value); }
    [[nodiscard]] double get_height() const override { return Base::get_height(); }
    double set_height(double value) override { return Base::set_height(value); }

    int32_t resize_ratio_axis = 1;
    /// Tile flags for the 9-slice painter; 0 stretches.
    int32_t tile = 0;
    bool has_toggle = false;
    bool broadcastToNxUI = true;
    /// Pressed while the pointer is over the button.
    std::shared_ptr<NxInput> inputOver;
    bool round_labels = true;
    bool _autoCleanup = true;
    std::optional<std::vector<std::string>> _assetsToCleanup = std::vector<std::string>{};
    bool _no_graphic = false;
    int32_t _src_w = 0;
    int32_t _src_h = 0;
    std::optional<std::vector<int32_t>> _frame_indeces;
    /// Slice rectangles of the last skin build; an empty entry means none.
    std::optional<SliceList> _slice9_arrays;
    std::optional<std::vector<std::string>> _slice9_assets;
    std::shared_ptr<NxPoint> _centerLabelOffset;

protected:
    NxUITypedButton();
    /// The engine button's second phase, then the centre offset, the toggled animations, full
    /// label alphas and the hover input.
    void initUITypedButton(double X, double Y, std::function<void()> OnClick);
    /// `NxUI::event` with this button as sender, while `broadcastToNxUI` is set.
    void broadcast(const std::string& name);

private:
    /// The label's look for a handler's state: visibility always, the colour when set.
    void restyleLabel(bool visibleUp, bool visibleToggled, const std::optional<NxColor>& colorUp,
                      const std::optional<NxColor>& colorToggled);
    /// The label's coordinate on one axis: centre offset + button + status offset, rounded.
    [[nodiscard]] double labelCoordinate(bool horizontal) const;
    void placeLabels(bool horizontal);
};

}  // namespace nova
