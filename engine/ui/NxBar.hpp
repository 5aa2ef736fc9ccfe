#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/NxSprite.hpp"
#include "engine/foundation/NxColor.hpp"
#include "engine/graphics/NxGraphicSource.hpp"
#include "engine/ui/NxBarFillDirection.hpp"
#include "platform/geom/Point.hpp"
#include "platform/geom/Rectangle.hpp"

namespace aster {
class BitmapData;
}

namespace nova {

class NxFrame;
class NxImageFrame;
class NxRect;
class PropertyObject;

/// A sprite that shows a value within a range as a partly filled bar: an empty image over the
/// whole bar and the matching part of a filled image over it, in one of eight directions. Solid
/// and gradient images are shared through the bitmap cache under descriptive keys.
///
/// In tile mode the empty image is the sprite's frame and the filled part a second frame clipped
/// to the filled rectangle; in blit mode the bar composes both into its own bitmap. The render
/// method fixed at engine start decides which fields are in use.
///
/// The value may follow a parent's numeric property, read by name through its property table.
class NxBar : public NxSprite {
public:
    using Callback = std::function<void()>;

    /// A complete bar: default green images, the range set, the value clamped into it.
    /// Throws NxError when Min >= Max.
    [[nodiscard]] static std::shared_ptr<NxBar> create(
        double X = 0, double Y = 0, NxBarFillDirection Direction = NxBarFillDirection::LEFT_TO_RIGHT,
        int32_t Width = 100, int32_t Height = 10, const std::shared_ptr<PropertyObject>& ParentRef = nullptr,
        const std::string& Variable = "", double Min = 0, double Max = 100, bool ShowBorder = false);
    ~NxBar() override = default;

    [[nodiscard]] std::string toString() const override;
    void destroy() override;
    /// Follows the parent (value and, unless `fixedPosition`, position) before the sprite's update.
    void update(double elapsed) override;
    void draw() override;
    /// Ignored in tile mode.
    std::shared_ptr<aster::BitmapData> set_pixels(const std::shared_ptr<aster::BitmapData>& Pixels) override;
    /// The class's properties by name; see PropertyTable.
    static const PropertyTable& properties();
    [[nodiscard]] const PropertyTable& propertyTable() const override { return properties(); }

    /// Throws NxError "NxBar: max cannot be less than or equal to min" when min >= max, changing
    /// nothing.
    void setRange(double min, double max);
    /// Clamps into the range, runs the end callbacks on every assignment that lands on an end,
    /// kills the bar on empty when asked, and redraws. Returns the argument as passed.
    double set_value(double Value);
    [[nodiscard]] double get_value() const { return value; }
    /// Whole percent, floored.
    [[nodiscard]] int32_t get_percent() const;
    /// Changes the fill axis only: nothing is redrawn and `pxPerPercent` stays.
    NxBarFillDirection set_fillDirection(NxBarFillDirection Direction);
    /// The filled image's frames in tile mode; nothing in blit mode.
    [[nodiscard]] std::shared_ptr<NxImageFrame> get_frontFrames() const;
    std::shared_ptr<NxImageFrame> set_frontFrames(const std::shared_ptr<NxImageFrame>& Value);

    std::shared_ptr<NxBar> createFilledBar(NxColor empty, NxColor fill, bool showBorder = false,
                                           NxColor border = 0xFFFFFFFF);
    std::shared_ptr<NxBar> createColoredEmptyBar(NxColor empty, bool showBorder = false,
                                                 NxColor border = 0xFFFFFFFF);
    std::shared_ptr<NxBar> createColoredFilledBar(NxColor fill, bool showBorder = false,
                                                  NxColor border = 0xFFFFFFFF);
    std::shared_ptr<NxBar> createGradientBar(const std::vector<NxColor>& empty, const std::vector<NxColor>& fill,
                                             int32_t chunkSize = 1, int32_t rotation = 180, bool showBorder = false,
                                             NxColor border = 0xFFFFFFFF);
    std::shared_ptr<NxBar> createGradientEmptyBar(const std::vector<NxColor>& empty, int32_t chunkSize = 1,
                                                  int32_t rotation = 180, bool showBorder = false,
                                                  NxColor border = 0xFFFFFFFF);
    std::shared_ptr<NxBar> createGradientFilledBar(const std::vector<NxColor>& fill, int32_t chunkSize = 1,
                                                   int32_t rotation = 180, bool showBorder = false,
                                                   NxColor border = 0xFFFFFFFF);
    std::shared_ptr<NxBar> createImageBar(const std::optional<NxGraphicSource>& empty = std::nullopt,
                                          const std::optional<NxGraphicSource>& fill = std::nullopt,
                                          NxColor emptyBackground = 0xFF000000, NxColor fillBackground = 0xFF00FF00);
    std::shared_ptr<NxBar> createImageEmptyBar(const std::optional<NxGraphicSource>& empty = std::nullopt,
                                               NxColor emptyBackground = 0xFF000000);
    std::shared_ptr<NxBar> createImageFilledBar(const std::optional<NxGraphicSource>& fill = std::nullopt,
                                                NxColor fillBackground = 0xFF00FF00);

    void updateBar();
    void updateEmptyBar();
    void updateFilledBar();
    void updateValueFromParent();

    bool fixedPosition = true;
    double pxPerPercent = 0;
    /// Read at every update when `fixedPosition` is false.
    std::shared_ptr<NxPoint> positionOffset;
    bool killOnEmpty = false;
    /// Written through `set_value`.
    double value = 0;
    double min = 0;
    double max = 0;
    double range = 0;
    /// Value units per percent.
    double pct = 0;
    int32_t numDivisions = 100;
    Callback emptyCallback;
    Callback filledCallback;
    /// Not owned: the bar only reads it.
    std::weak_ptr<PropertyObject> parent;
    std::string parentVariable;
    int32_t barWidth = 100;
    int32_t barHeight = 10;
    /// Written through `set_frontFrames`.
    std::shared_ptr<NxImageFrame> frontFrames;
    /// Written through `set_fillDirection`.
    NxBarFillDirection fillDirection = NxBarFillDirection::LEFT_TO_RIGHT;
    bool _fillHorizontal = true;
    std::shared_ptr<NxFrame> _frontFrame;
    std::shared_ptr<NxRect> _filledNxRect;
    std::shared_ptr<aster::BitmapData> _emptyBar;
    std::optional<aster::Rectangle> _emptyBarRect;
    std::shared_ptr<aster::BitmapData> _filledBar;
    std::optional<aster::Point> _zeroOffset;
    aster::Rectangle _filledBarRect;
    aster::Point _filledBarPoint;
    int32_t _maxPercent = 100;

protected:
    NxBar() = default;
    void initBar(double X, double Y, NxBarFillDirection Direction, int32_t Width, int32_t Height,
                 const std::shared_ptr<PropertyObject>& ParentRef, const std::string& Variable, double Min,
                 double Max, bool ShowBorder);

private:
    enum class Part { EMPTY, FILLED };

    std::shared_ptr<NxBar> coloredBar(Part part, NxColor color, bool showBorder, NxColor border);
    std::shared_ptr<NxBar> gradientBar(Part part, const std::vector<NxColor>& colors, int32_t chunkSize,
                                       int32_t rotation, bool showBorder, NxColor border);
    /// Tile mode: the image becomes the sprite's frames (empty) or `frontFrames` (filled). Blit
    /// mode: the image becomes `_emptyBar` or `_filledBar`, shown at once.
    void useImage(Part part, const std::shared_ptr<aster::BitmapData>& image, const std::optional<std::string>& key);
    /// The cached graphic under the key, made from `make` when there is none.
    static std::shared_ptr<NxGraphic> cached(const std::string& key,
                                             const std::function<std::shared_ptr<aster::BitmapData>()>& make);
    /// A bitmap of the bar size in one colour, or in the border colour with the colour inside.
    [[nodiscard]] std::shared_ptr<aster::BitmapData> solidBitmap(NxColor color, bool showBorder, NxColor border) const;
    /// The bar's own transparent graphic of the bar size, for blit mode.
    void makeOwnPixels();
    [[nodiscard]] std::shared_ptr<NxBar> selfBar();
    [[nodiscard]] double readParent(const std::string& name, bool& present) const;
};

}  // namespace nova
