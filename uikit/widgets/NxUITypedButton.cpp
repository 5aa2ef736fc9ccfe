/*
 * A clickable button with an optional toggled state, whose skin is a vertical strip of three
 * frames (normal, highlight, pressed) or six when toggled frames follow. The strip is built from
 * separate images, one stacked image, 9-slice-scaled images or a default skin, then stored in the
 * global bitmap cache under a key made from every input and loaded as the button's graphic.
 * `resize` rebuilds the strip from the inputs `loadGraphicSlice9` stored. The main and toggle
 * labels are placed from a centre offset plus a per-status offset on every move and update.
 * Pointer handlers restyle the shown label and broadcast their event to `NxUI`, and `inputOver`
 * tracks the pointer resting over the button.
 */
#include "uikit/widgets/NxUITypedButton.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/NxG.hpp"
#include "engine/core/frontEnds/BitmapFrontEnd.hpp"
#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxStringUtil.hpp"
#include "engine/graphics/NxAnimationController.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUI9SliceSprite.hpp"
#include "uikit/core/NxUISprite.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/core/U.hpp"

namespace nova {

namespace {

// Thrown by the one-asset branch of `loadGraphicSlice9` when the frame size is still unknown.
constexpr const char* kAmbiguous =
    "Ambiguous situation! If you only provide one asset, you MUST provide src_w and src_h. Otherwise I can't "
    "tell if it's a stacked set of frames or a single frame.";

// Joins without spaces, e.g. {"a.png","b.png"} gives "[a.png,b.png]"; these strings only build
// cache keys.
std::string listText(const std::vector<std::string>& list) {
    std::string text = "[";
    for (std::size_t i = 0; i < list.size(); ++i) text += (i ? "," : "") + list[i];
    return text + "]";
}

// Same form for numbers: {4,4,12,12} gives "[4,4,12,12]".
std::string listText(const std::vector<int32_t>& list) {
    std::string text = "[";
    for (std::size_t i = 0; i < list.size(); ++i) text += (i ? "," : "") + std::to_string(list[i]);
    return text + "]";
}

/// An empty entry stands for none and is written "null".
std::string listText(const std::optional<NxUITypedButton::SliceList>& list) {
    // A list that is absent writes "null", while an empty list writes "[]", so the two give
    // different cache keys.
    if (!list) return "null";
    std::string text = "[";
    for (std::size_t i = 0; i < list->size(); ++i)
        text += (i ? "," : "") + ((*list)[i].empty() ? std::string("null") : listText((*list)[i]));
    return text + "]";
}

// False when there is no global bitmap front end, so every skin is then built afresh.
bool isCached(const std::string& key) {
    return NxG::bitmap && NxG::bitmap->_cache.contains(key);
}

using Bitmap = std::shared_ptr<aster::BitmapData>;

/// A new bitmap of the platform's default fill (opaque white) or of `fill`.
Bitmap newBitmap(int32_t w, int32_t h, uint32_t fill = 0xFFFFFFFF) {
    // Negative sizes are clamped to 0 rather than passed on.
    return std::make_shared<aster::BitmapData>(std::max(0, w), std::max(0, h), true, fill);
}

// The whole of `source` goes in at the left edge, starting at row `y` of `target`.
void copyInto(aster::BitmapData& target, const aster::BitmapData& source, double y) {
    target.copyPixels(source, aster::Rectangle(0, 0, source.width(), source.height()), aster::Point(0, y));
}

/// One frame painted at the target size by a throwaway 9-slice sprite, kept for `destroy`.
Bitmap sliceFrame(const Bitmap& frame, const std::optional<std::string>& asset, const std::vector<int32_t>& slice,
                  int32_t W, int32_t H, int32_t tile, const std::string& id, double ratio,
                  std::vector<std::shared_ptr<NxUI9SliceSprite>>& sprites) {
    std::optional<NxGraphicSource> source;
    if (frame) source = frame;
    else if (asset) source = *asset;
    // No source would paint the sprite's default chrome, which is no frame of this skin.
    if (!source) return nullptr;
    // An empty slice list hands the sprite no slice rectangle at all.
    std::optional<std::vector<int32_t>> slice9;
    if (!slice.empty()) slice9 = slice;
    auto sprite = NxUI9SliceSprite::create(0, 0, source, aster::Rectangle(0, 0, W, H), slice9, tile, false, id, ratio);
    // The sprite must outlive this call because its pixels are returned; `loadSkin` destroys it
    // once the strip is loaded.
    sprites.push_back(sprite);
    return sprite->get_pixels();
}

}  // namespace

// Built inside a shared_ptr before initialising, because `broadcast` and `loadGraphicsUpOverDown`
// call `shared_from_this`.
std::shared_ptr<NxUITypedButton> NxUITypedButton::create(double X, double Y, std::function<void()> OnClick) {
    std::shared_ptr<NxUITypedButton> button(new NxUITypedButton());
    button->initUITypedButton(X, Y, std::move(OnClick));
    return button;
}

NxUITypedButton::NxUITypedButton() = default;

void NxUITypedButton::initUITypedButton(double X, double Y, std::function<void()> OnClick) {
    initTypedButton(X, Y, std::move(OnClick));
    _centerLabelOffset = NxPoint::get(0, 0);
    // Keeps the first three entries, padding with empty names if there are fewer, so the three
    // toggled names land at 3..5. That is the `status + 3` that `updateStatusAnimation` plays.
    statusAnimations.resize(3);
    statusAnimations.insert(statusAnimations.end(), {"normal_toggled", "highlight_toggled", "pressed_toggled"});
    // One alpha per status: normal, highlight, pressed.
    labelAlphas = {1.0, 1.0, 1.0};
    // Separate input that only records whether the pointer is over the button. It is pressed on
    // over, released on out and read by the mouse-over getters.
    inputOver = std::make_shared<NxInput>(0);
}

// --- properties ---

bool NxUITypedButton::set_toggled(bool value) {
    // Replays the status animation so the toggled or plain frames show at once.
    toggled = value;
    updateStatusAnimation();
    return toggled;
}

std::shared_ptr<NxSprite> NxUITypedButton::set_toggle_label(const std::shared_ptr<NxSprite>& value) {
    // Without a main label the toggle label is left unchanged and null is returned.
    if (!label) return nullptr;
    toggle_label = value;
    return toggle_label;
}

std::optional<UIList> NxUITypedButton::set_params(std::optional<UIList> value) {
    params = std::move(value);
    return params;
}

bool NxUITypedButton::set_skipButtonUpdate(bool value) {
    skipButtonUpdate = value;
    return skipButtonUpdate;
}

bool NxUITypedButton::get_justMousedOver() const {
    // True only on the first update after the pointer came over.
    return inputOver && inputOver->current == NxInputState::JUST_PRESSED;
}

bool NxUITypedButton::get_mouseIsOver() const {
    return inputOver && (inputOver->current == NxInputState::PRESSED || inputOver->current == NxInputState::JUST_PRESSED);
}

bool NxUITypedButton::get_mouseIsOut() const {
    // Counts as out when there is no `inputOver` at all.
    return !inputOver || inputOver->current == NxInputState::RELEASED ||
           inputOver->current == NxInputState::JUST_RELEASED;
}

bool NxUITypedButton::get_justMousedOut() const {
    return inputOver && inputOver->current == NxInputState::JUST_RELEASED;
}

// --- label ---

void NxUITypedButton::forceStateHandler(const std::string& event) {
    // Takes the same names `broadcast` sends, so a recorded event can be replayed; other names do
    // nothing.
    if (event == "click_button") onUpHandler();
    else if (event == "down_button") onDownHandler();
    else if (event == "out_button") onOutHandler();
    else if (event == "over_button") onOverHandler();
}

std::shared_ptr<NxSprite> NxUITypedButton::fetchAndShowCorrectLabel() {
    // The toggle label shows only when all three hold; otherwise the main label shows and the
    // toggle label is hidden.
    if (has_toggle && toggled && toggle_label) {
        if (label) label->set_visible(false);
        toggle_label->set_visible(true);
        return toggle_label;
    }
    if (toggle_label) toggle_label->set_visible(false);
    if (label) label->set_visible(true);
    return label;
}

void NxUITypedButton::autoCenterLabel() {
    if (!label || !_centerLabelOffset) return;
    double labelWidth = label->get_width();
    // A text label is centred by its field width rather than its drawn width. E.g. a button 80
    // wide with a 60-wide field gives x offset 10.
    if (const auto text = std::dynamic_pointer_cast<NxUIText>(label)) labelWidth = text->get_fieldWidth();
    _centerLabelOffset->set((get_width() - labelWidth) * 0.5, (get_height() - label->get_height()) * 0.5);
}

void NxUITypedButton::setAllLabelOffsets(double X, double Y) {
    // Sets the per-status offsets that exist; null entries are skipped.
    for (const auto& offset : labelOffsets) {
        if (offset) offset->set(X, Y);
    }
}

void NxUITypedButton::setCenterLabelOffset(double X, double Y) {
    if (_centerLabelOffset) _centerLabelOffset->set(X, Y);
}

std::shared_ptr<NxPoint> NxUITypedButton::getCenterLabelOffset() const {
    // Returns a new pooled point, never the stored one, so callers can't move the label by writing
    // to it.
    return _centerLabelOffset ? NxPoint::get(_centerLabelOffset->x, _centerLabelOffset->y) : NxPoint::get(0, 0);
}

double NxUITypedButton::labelCoordinate(bool horizontal) const {
    // Position is the button's coordinate, plus the centre offset, plus the offset for the current
    // status when the list has one.
    double value = horizontal ? x : y;
    if (_centerLabelOffset) value += horizontal ? _centerLabelOffset->x : _centerLabelOffset->y;
    if (status >= 0 && static_cast<std::size_t>(status) < labelOffsets.size() && labelOffsets[status])
        value += horizontal ? labelOffsets[status]->x : labelOffsets[status]->y;
    // Rounds halves upward for positive values, e.g. 12.5 gives 13 and 12.4 gives 12.
    if (round_labels) value = std::trunc(value + 0.5);
    return value;
}

void NxUITypedButton::placeLabels(bool horizontal) {
    if (!label) return;
    const double value = labelCoordinate(horizontal);
    horizontal ? label->set_x(value) : label->set_y(value);
    // The toggle label is kept at the same place so the two can swap without a jump.
    if (has_toggle && toggle_label) horizontal ? toggle_label->set_x(value) : toggle_label->set_y(value);
}

// --- size and look ---

void NxUITypedButton::resize(double W, double H) {
    doResize(W, H, true);
}

void NxUITypedButton::doResize(double W, double H, bool redraw) {
    // Sizes are read before the rebuild so the label keeps its margin and the resize point can be
    // applied to the change.
    const double oldW = get_width();
    const double oldH = get_height();
    double marginW = 0;
    double marginH = 0;
    if (label) {
        // E.g. an 80×20 button with a 60×12 label keeps margins of 20 and 8 around the resized
        // label.
        marginW = oldW - label->get_width();
        marginH = oldH - label->get_height();
    }
    // Non-positive sizes fall back to 80×20, the same default `loadGraphicSlice9` uses.
    if (W <= 0) W = 80;
    if (H <= 0) H = 20;
    if (redraw) {
        // Rebuilds from the images, slices, ratio, frame size and indices stored by the last
        // `loadGraphicSlice9`.
        if (_slice9_assets) {
            loadGraphicSlice9(_slice9_assets, static_cast<int32_t>(W), static_cast<int32_t>(H), _slice9_arrays, tile,
                              resize_ratio, has_toggle, _src_w, _src_h, _frame_indeces);
        } else if (_no_graphic) {
            // A button with no graphic gets a clear strip three or six frames tall, which
            // `loadGraphicsUpOverDown` cuts back into frames.
            const auto w = static_cast<int32_t>(W);
            const auto h = static_cast<int32_t>(H) * (has_toggle ? 6 : 3);
            loadGraphicsUpOverDown(newBitmap(w, h, 0));
        } else {
            // The default skin; a toggle button keeps its toggle frames across the rebuild.
            loadGraphicSlice9(std::nullopt, static_cast<int32_t>(W), static_cast<int32_t>(H), std::nullopt, tile, -1,
                              has_toggle);
        }
    }
    if (label && autoResizeLabel) {
        if (const auto resizable = std::dynamic_pointer_cast<IResizable>(label))
            resizable->resize(W - marginW, H - marginH);
    }
    // Runs after the rebuild so the centring uses the new width and height.
    autoCenterLabel();
    if (resize_point) {
        // Shifts the button so `resize_point` stays put. E.g. with x factor 0.5 and a width going
        // 80 to 120, x moves left by 20.
        const double dW = get_width() - oldW;
        const double dH = get_height() - oldH;
        set_x(x - dW * resize_point->x);
        set_y(y - dH * resize_point->y);
    }
}

void NxUITypedButton::copyStyle(const std::shared_ptr<NxUITypedButton>& other) {
    // Copies colours, visibility flags and label offsets into this button's own points; the points
    // are not shared with `other`.
    if (!other) return;
    up_color = other->up_color;
    over_color = other->over_color;
    down_color = other->down_color;
    up_toggle_color = other->up_toggle_color;
    over_toggle_color = other->over_toggle_color;
    down_toggle_color = other->down_toggle_color;
    up_visible = other->up_visible;
    over_visible = other->over_visible;
    down_visible = other->down_visible;
    up_toggle_visible = other->up_toggle_visible;
    over_toggle_visible = other->over_toggle_visible;
    down_toggle_visible = other->down_toggle_visible;
    if (_centerLabelOffset && other->_centerLabelOffset)
        _centerLabelOffset->set(other->_centerLabelOffset->x, other->_centerLabelOffset->y);
    // Index by index over the lists both buttons have: a longer list on either side is not read
    // or written past its end.
    const auto offsets = std::min(labelOffsets.size(), other->labelOffsets.size());
    for (std::size_t i = 0; i < offsets; ++i) {
        if (labelOffsets[i] && other->labelOffsets[i])
            labelOffsets[i]->set(other->labelOffsets[i]->x, other->labelOffsets[i]->y);
    }
    const auto alphas = std::min(labelAlphas.size(), other->labelAlphas.size());
    for (std::size_t i = 0; i < alphas; ++i) labelAlphas[i] = other->labelAlphas[i];
}

void NxUITypedButton::addToCleanup(const std::string& key) {
    // Keys are kept once each, so `cleanup` removes each cached frame once.
    if (!_assetsToCleanup) _assetsToCleanup = std::vector<std::string>{};
    if (std::find(_assetsToCleanup->begin(), _assetsToCleanup->end(), key) == _assetsToCleanup->end())
        _assetsToCleanup->push_back(key);
}

void NxUITypedButton::cleanup() {
    // Removes every queued key from the bitmap cache. Without a bitmap front end the queue is
    // simply dropped.
    if (_assetsToCleanup && NxG::bitmap) {
        for (const auto& key : *_assetsToCleanup) NxG::bitmap->removeByKey(key);
    }
    _assetsToCleanup = std::nullopt;
}

std::shared_ptr<aster::BitmapData> NxUITypedButton::getBmp(const NxGraphicSource& asset) const {
    return U::getBmp(asset);
}

// --- skins ---

void NxUITypedButton::loadGraphicSlice9(std::optional<std::vector<std::string>> images, int32_t width,
                                        int32_t height, std::optional<SliceList> slices, int32_t Tile,
                                        double resizeRatio, bool isToggle, int32_t srcW, int32_t srcH,
                                        std::optional<std::vector<int32_t>> frameIndices) {
    // 1. What `resize` rebuilds from, as given.
    if (srcW != 0) _src_w = srcW;
    // A zero frame size keeps the one stored before, so a rebuild from `doResize` that passes the
    // stored values changes nothing.
    if (srcH != 0) _src_h = srcH;
    resize_ratio = resizeRatio;
    tile = Tile;
    has_toggle = isToggle;
    _slice9_assets = images;
    _slice9_arrays = slices;

    // 2. The frame index list, padded with the index of its last entry and clamped to 0..5.
    const std::size_t wanted = has_toggle ? 6 : 3;
    // E.g. a given [4] with three wanted is padded with 0, then 1, giving [4,0,1]. An empty list
    // gets -1, 0, 1, and the -1 is clamped, giving [0,0,1].
    std::vector<int32_t> indices;
    if (!frameIndices) {
        for (std::size_t i = 0; i < wanted; ++i) indices.push_back(static_cast<int32_t>(i));
    } else {
        indices = std::move(*frameIndices);
        while (indices.size() < wanted) indices.push_back(static_cast<int32_t>(indices.size()) - 1);
        for (auto& index : indices) index = std::clamp(index, 0, 5);
    }
    _frame_indeces = indices;

    // 3. The size to build.
    if (width == 0) width = 80;
    if (height == 0) height = 20;
    {
        // Applies the resize ratio along `resize_ratio_axis`; the point is put back once its
        // values are read.
        const auto size = U::applyResize(resize_ratio, resize_ratio_axis, width, height);
        width = static_cast<int32_t>(size->x);
        height = static_cast<int32_t>(size->y);
        size->put();
    }
    int32_t W = width;
    int32_t H = height;

    // 4. The default skin.
    std::vector<std::string> assets;
    // With no images the default skin is used, and its frame size is read from the skin image
    // divided into three or six rows.
    if (!images) {
        assets = {has_toggle ? kDefaultToggleSkin : kDefaultSkin};
        const auto slice = NxStringUtil::toIntArray(std::string(kDefaultSlice));
        slices = SliceList{slice.value_or(std::vector<int32_t>{})};
        if (const auto image = U::getBmp(assets[0])) {
            _src_w = image->width();
            _src_h = image->height() / (has_toggle ? 6 : 3);
        }
    } else {
        assets = *images;
    }

    // 5. More than three images make a toggle button.
    if (!has_toggle && assets.size() > 3) has_toggle = true;

    // 6. The work lists.
    const std::size_t frameCount = has_toggle ? 6 : 3;
    // Counted after step 5, so four or more images always get six frame slots.
    std::vector<Bitmap> frames(frameCount);
    std::vector<std::shared_ptr<NxUI9SliceSprite>> sprites;
    _flashRect2 = aster::Rectangle(0, 0, W, H);

    // 7. The keys.
    std::string sourceKey = listText(assets) + "_slice9=" + listText(slices) + "_src=" + std::to_string(_src_w) +
                            "x" + std::to_string(_src_h);
    // Reads `sourceKey` when called, not when defined. E.g. assets [a.png], slices [[4,4,12,12]],
    // source 40×20, size 80×20 and indices [0,1,2] give
    // "[a.png]_slice9=[[4,4,12,12]]_src=40x20_final=80x20_fi=[0,1,2]".
    auto skinKey = [&] {
        return sourceKey + "_final=" + std::to_string(width) + "x" +
               std::to_string(height) + "_fi=" + listText(indices);
    };
    std::string key;

    // Loads the cached strip by key with the frame size given, then destroys the 9-slice painters
    // and drops the work frames. Every path ends here.
    const auto loadSkin = [&](int32_t w, int32_t h) {
        loadGraphic(key, true, w, h);
        for (auto& sprite : sprites) sprite->destroy();
        sprites.clear();
        frames.clear();
    };

    // One image is either a stack of frames cut by the source size or a single frame. Any other
    // count is one image per state.
    if (assets.size() == 1) {
        // 8. One stacked image, or one frame.
        const auto image = U::getBmp(assets[0]);
        // The default skin sets the frame size above. A single given image must come with `srcW`
        // and `srcH`, or this throws.
        if (_src_w == 0 || _src_h == 0) throw NxError(kAmbiguous);
        const bool multiframe = image && image->height() > _src_h;
        const std::string suffix = std::string("_all") + (multiframe ? "_multiframe" : "");
        key = skinKey() + suffix;
        sourceKey += suffix;
        // The key was built before the suffix went on `sourceKey`. The suffixed `sourceKey` then
        // names the cut frames cached by `grabButtonFrame`.
        if (isCached(key)) return loadSkin(W, H);
        if (!multiframe) {
            // One frame, unsliced: built at its own size, as separate images are.
            frames[0] = image;
            // A missing image leaves the frame size as requested.
            if (image) {
                W = image->width();
                H = image->height();
            }
        } else {
            for (std::size_t i = 0; i < frames.size(); ++i)
                frames[i] = grabButtonFrame(image, static_cast<int32_t>(i), has_toggle, _src_w, _src_h, sourceKey);
            if (slices) {
                const std::vector<int32_t> first = slices->empty() ? std::vector<int32_t>{} : (*slices)[0];
                for (std::size_t i = 0; i < frames.size(); ++i)
                    frames[i] = sliceFrame(frames[i], std::nullopt, first, width, height, tile,
                                           assets[0] + ":" + std::to_string(i), resize_ratio, sprites);
                if (frames[0]) {
                    W = frames[0]->width();
                    H = frames[0]->height();
                }
            }
        }
    } else {
        // 9. One image per state.
        key = skinKey();
        // A cached strip for the same inputs skips the build entirely.
        if (isCached(key)) return loadSkin(W, H);
        while (assets.size() < frameCount) assets.emplace_back();
        // With no first image a clear strip three frames tall stands in for frame 0, and
        // `_no_graphic` makes later resizes use clear strips.
        if (assets[0].empty()) {
            frames[0] = newBitmap(width, 3 * height, 0);
            _no_graphic = true;
        } else if (slices && !slices->empty() && !(*slices)[0].empty()) {
            // Images beyond the slice list get an empty slice list, and so are loaded unscaled.
            SliceList padded = *slices;
            while (padded.size() < assets.size()) padded.emplace_back();
            for (std::size_t i = 0; i < frames.size(); ++i) {
                // Missing images after the first stay null and are filled in by step 10.
                if (i > 0 && assets[i].empty()) continue;
                if (!padded[i].empty()) {
                    frames[i] = sliceFrame(nullptr, assets[i], padded[i], width, height, tile, "", resize_ratio, sprites);
                } else {
                    // Loaded through a throwaway sprite for its pixels, then destroyed.
                    const auto plain = NxUISprite::create(0, 0, assets[i]);
                    frames[i] = plain->get_pixels();
                    plain->destroy();
                }
            }
            // The frame size is taken from the built first frame, which may differ from the
            // requested size.
            if (frames[0]) {
                W = frames[0]->width();
                H = frames[0]->height();
            }
        } else {
            for (std::size_t i = 0; i < frames.size(); ++i) {
                if (!assets[i].empty()) frames[i] = U::getBmp(assets[i]);
            }
            if (frames[0]) {
                W = frames[0]->width();
                H = frames[0]->height();
            }
        }
    }

    // 10. Assemble and cache. A missing index counts as 0, an index past the frames as empty.
    const auto frameAt = [&](std::size_t k) -> Bitmap {
        // E.g. indices [0,0,1] build the strip from frames 0, 0 and 1.
        const auto index = static_cast<std::size_t>(k < indices.size() ? indices[k] : 0);
        return index < frames.size() ? frames[index] : nullptr;
    };
    Bitmap strip;
    if (!has_toggle) {
        // A missing highlight or pressed frame gives a shorter strip, see `assembleButtonFrames`.
        strip = assembleButtonFrames(frameAt(0), frameAt(1), frameAt(2));
    } else {
        auto normal = assembleButtonFrames(frameAt(0), frameAt(1), frameAt(2));
        auto toggledStrip = assembleButtonFrames(frameAt(3), frameAt(4), frameAt(5));
        // Without a frame to start it, a strip is clear and as tall as three frames.
        if (!normal) normal = newBitmap(W, 3 * H, 0);
        // The toggled half matches the normal half's size so the combined strip has six equal
        // rows.
        if (!toggledStrip) toggledStrip = newBitmap(normal->width(), normal->height(), 0);
        strip = combineToggleBitmaps(normal, toggledStrip);
        normal->dispose();
        toggledStrip->dispose();
    }
    // Even with no frames a clear strip three frames tall is cached, so `loadSkin` always finds
    // the key.
    if (!strip) strip = newBitmap(W, 3 * H, 0);
    NxG::bitmap->add(strip, true, key);

    // 11, 12. Load, then let the painters go.
    loadSkin(W, H);
}

std::shared_ptr<NxSprite> NxUITypedButton::loadGraphicsUpOverDown(const ImageSource& asset, bool toggle,
                                                                  std::optional<std::string> key) {
    // Clears the slice-9 source and sets the ratio to -1, so later rebuilds don't reuse an earlier
    // `loadGraphicSlice9`.
    _slice9_assets = std::nullopt;
    _slice9_arrays = std::nullopt;
    resize_ratio = -1;
    if (toggle) has_toggle = true;
    Bitmap source;
    if (const auto* bitmap = std::get_if<Bitmap>(&asset)) source = *bitmap;
    else source = U::getBmp(std::get<std::string>(asset));
    // Without a source image the button's graphic is left as it was.
    if (!source) return std::static_pointer_cast<NxSprite>(shared_from_this());

    const bool keyed = key && !key->empty();
    // With size 0 the frames are cut as equal thirds, or sixths for a toggle button, of the
    // source.
    Bitmap up = grabButtonFrame(source, 0, has_toggle, 0, 0, key);
    const Bitmap over = grabButtonFrame(source, 1, has_toggle, 0, 0, key);
    const Bitmap down = grabButtonFrame(source, 2, has_toggle, 0, 0, key);
    if (!has_toggle) {
        // A non-toggle skin already cached under the key is loaded from the cache rather than
        // assembled again.
        if (keyed && isCached(*key)) return loadGraphic(*key, true, up->width(), up->height(), false, key);
        return loadGraphic(assembleButtonFrames(up, over, down), true, up->width(), up->height(), false,
                           keyed ? key : std::nullopt);
    }
    const auto normal = assembleButtonFrames(up, over, down);
    // The toggled frames are cut as sixths regardless of `has_toggle` before, as it is set by this
    // point.
    const auto upT = grabButtonFrame(source, 3, true, 0, 0, key);
    const auto overT = grabButtonFrame(source, 4, true, 0, 0, key);
    const auto downT = grabButtonFrame(source, 5, true, 0, 0, key);
    const auto toggledStrip = assembleButtonFrames(upT, overT, downT);
    const auto graphic = combineToggleBitmaps(normal, toggledStrip);
    normal->dispose();
    toggledStrip->dispose();
    return loadGraphic(graphic, true, upT->width(), upT->height(), false, keyed ? key : std::nullopt);
}

std::shared_ptr<aster::BitmapData> NxUITypedButton::grabButtonFrame(const Bitmap& source, int32_t state, bool toggle,
                                                                    int32_t W, int32_t H,
                                                                    std::optional<std::string> key) {
    // No source gives a blank frame of the requested size, which may be 0×0.
    if (!source) return newBitmap(W, H);
    if (H == 0) H = source->height() / (toggle ? 6 : 3);
    if (W == 0) W = source->width();
    // E.g. a 60-pixel image cut in thirds gives H 20, and state 2 is cut from row 40.
    double cutY = static_cast<double>(H) * state;
    // A four-frame image: the toggled highlight reuses the toggled normal frame, the toggled
    // press the plain pressed one.
    if (H > 0 && cutY >= source->height() && source->height() / H == 4) {
        if (state == 4) cutY = 3.0 * H;
        else if (state == 5) cutY = 2.0 * H;
    }
    std::optional<std::string> frameKey;
    if (key) {
        // Each cut frame gets its own cache key from its rectangle; a cached one is returned
        // without copying.
        frameKey = *key + "{x:0y:" + std::to_string(static_cast<int64_t>(cutY)) + "w:" + std::to_string(W) +
                   "h:" + std::to_string(H) + "}";
        if (const auto found = NxG::bitmap->_cache.find(*frameKey);
            found != NxG::bitmap->_cache.end() && found->second && found->second->bitmap)
            return found->second->bitmap;
    }
    auto frame = newBitmap(W, H);
    // Nothing is copied into an empty frame; otherwise the frame starts in the default fill and
    // takes the rows at `cutY`.
    if (W > 0 && H > 0) frame->copyPixels(*source, aster::Rectangle(0, cutY, W, H), aster::Point(0, 0));
    if (frameKey) {
        NxG::bitmap->add(frame, true, frameKey);
        // Queued so `cleanup` can remove the frame once the strip holding it is loaded.
        addToCleanup(*frameKey);
    }
    return frame;
}

std::shared_ptr<aster::BitmapData> NxUITypedButton::assembleButtonFrames(const Bitmap& up, const Bitmap& over,
                                                                         const Bitmap& down) const {
    if (!up) return nullptr;
    // A pressed frame is used only with a highlight frame. E.g. an 80×20 up frame with both others
    // gives an 80×60 strip.
    const int32_t count = over && down ? 3 : over ? 2 : 1;
    auto strip = newBitmap(up->width(), up->height() * count);
    copyInto(*strip, *up, 0);
    if (over) {
        copyInto(*strip, *over, up->height());
        if (down) copyInto(*strip, *down, 2.0 * up->height());
    }
    return strip;
}

std::shared_ptr<aster::BitmapData> NxUITypedButton::combineToggleBitmaps(const Bitmap& normal,
                                                                         const Bitmap& toggledStrip) const {
    // Normal rows go on top and toggled rows below, matching animation frames 0..2 and 3..5.
    auto combined = newBitmap(normal->width(), normal->height() + toggledStrip->height());
    copyInto(*combined, *normal, 0);
    copyInto(*combined, *toggledStrip, normal->height());
    return combined;
}

// --- overrides ---

void NxUITypedButton::destroy() {
    resize_point = NxDestroyUtil::put(resize_point);
    // The labels share this button's scroll-factor point: their destroy must not hand the
    // point to the pool while the button still moves by it.
    if (label && label->scrollFactor == scrollFactor) label->scrollFactor = nullptr;
    if (toggle_label && toggle_label->scrollFactor == scrollFactor) toggle_label->scrollFactor = nullptr;
    Base::destroy();
}

void NxUITypedButton::update(double elapsed) {
    Base::update(elapsed);
    if (inputOver) {
        // An over-state still pressed while the button is back at normal is released, except on
        // the update where `input` was just released.
        if (status == NORMAL && inputOver->get_pressed() && !(input && input->get_justReleased())) inputOver->release();
        inputOver->update();
    }
    if (!label) return;
    const auto shown = fetchAndShowCorrectLabel();
    if (!shown) return;
    // Placed every update, so offsets changed by status or restyling show on the next frame.
    shown->set_x(labelCoordinate(true));
    shown->set_y(labelCoordinate(false));
    if (shown == label) {
        // The main label shares the button's scroll-factor point, which is why `destroy` detaches
        // it first.
        shown->scrollFactor = scrollFactor;
    } else if (shown->scrollFactor && scrollFactor) {
        // The toggle label is the caller's: it takes the values, not this button's point,
        // which its destroy would hand to the pool while the button still scrolls by it.
        shown->scrollFactor->set(scrollFactor->x, scrollFactor->y);
    }
}

void NxUITypedButton::draw() {
    Base::draw();
    // Only the toggled, visible toggle label is drawn here, after the base draw, with this
    // button's cameras.
    if (has_toggle && toggled && toggle_label && toggle_label->visible) {
        toggle_label->set_cameras(get_cameras());
        toggle_label->draw();
    }
}

bool NxUITypedButton::set_visible(bool value) {
    // Hiding the button ends the pointer-over state so it does not persist while hidden.
    if (visible && !value && inputOver) inputOver->release();
    return Base::set_visible(value);
}

double NxUITypedButton::set_x(double value) {
    Base::set_x(value);
    placeLabels(true);
    return value;
}

double NxUITypedButton::set_y(double value) {
    Base::set_y(value);
    placeLabels(false);
    return value;
}

void NxUITypedButton::graphicLoaded() {
    Base::graphicLoaded();
    // Frames 3..5 of the strip become the toggled animations; on a three-frame strip the names
    // exist but have no such frames.
    setupAnimation("normal_toggled", 3);
    setupAnimation("highlight_toggled", 4);
    setupAnimation("pressed_toggled", 5);
    // With `_autoCleanup` the cut frames are removed from the cache once the strip is loaded.
    if (_autoCleanup) cleanup();
}

void NxUITypedButton::updateStatusAnimation() {
    // A toggled button plays the toggled animation for its status; anything else goes to the base.
    if (has_toggle && toggled && status >= 0 && static_cast<std::size_t>(status) + 3 < statusAnimations.size()) {
        animation->play(statusAnimations[static_cast<std::size_t>(status) + 3]);
        return;
    }
    Base::updateStatusAnimation();
}

void NxUITypedButton::updateButton() {
    // With `skipButtonUpdate` set the base pointer handling is skipped entirely.
    if (skipButtonUpdate) return;
    Base::updateButton();
}

void NxUITypedButton::restyleLabel(bool visibleUp, bool visibleToggled, const std::optional<NxColor>& colorUp,
                                   const std::optional<NxColor>& colorToggled) {
    if (!label) return;
    const auto shown = fetchAndShowCorrectLabel();
    if (!shown) return;
    // The visibility and colour for the toggled or plain state are applied to whichever label is
    // shown; no colour leaves it unchanged.
    shown->set_visible(toggled ? visibleToggled : visibleUp);
    if (const auto& colour = toggled ? colorToggled : colorUp) shown->set_color(*colour);
}

void NxUITypedButton::broadcast(const std::string& name) {
    // Nothing is sent unless `broadcastToNxUI` is set; `params` go with the event.
    if (!broadcastToNxUI) return;
    NxUI::event(name, std::static_pointer_cast<NxBasic>(shared_from_this()), std::monostate{}, params);
}

void NxUITypedButton::onUpHandler() {
    if (has_toggle) {
        // Flipped before the base handler and restyle so both see the new toggled state.
        toggled = !toggled;
        updateStatusAnimation();
    }
    Base::onUpHandler();
    restyleLabel(up_visible, up_toggle_visible, up_color, up_toggle_color);
    broadcast("click_button");
}

void NxUITypedButton::onDownHandler() {
    Base::onDownHandler();
    restyleLabel(down_visible, down_toggle_visible, down_color, down_toggle_color);
    broadcast("down_button");
}

void NxUITypedButton::onOverHandler() {
    Base::onOverHandler();
    // Marks the pointer as over, which the mouse-over getters read.
    if (inputOver) inputOver->press();
    restyleLabel(over_visible, over_toggle_visible, over_color, over_toggle_color);
    broadcast("over_button");
}

void NxUITypedButton::onOutHandler() {
    Base::onOutHandler();
    // Restyles with the up values, as the pointer leaving returns the button to normal.
    if (inputOver) inputOver->release();
    restyleLabel(up_visible, up_toggle_visible, up_color, up_toggle_color);
    broadcast("out_button");
}

}  // namespace nova
