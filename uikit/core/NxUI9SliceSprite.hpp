#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/NxColor.hpp"
#include "engine/foundation/NxPoint.hpp"
#include "engine/foundation/NxRect.hpp"
#include "engine/graphics/NxGraphicSource.hpp"
#include "platform/geom/Matrix.hpp"
#include "platform/geom/Point.hpp"
#include "platform/geom/Rectangle.hpp"
#include "uikit/core/NxUISprite.hpp"

namespace aster {
class BitmapData;
}

namespace nova {

/// A resizable frame image ("chrome"): a small source image cut into nine sections by two
/// vertical and two horizontal slice lines, painted at any size with the corners copied, the
/// edges stretched (or tiled) along their length and the middle in both directions.
///
/// The static half paints and keeps the sections cut so far, shared by every sprite; a use
/// count per paint id lets the sections go when the last sprite that painted it lets go.
/// Painting reuses static scratch objects and is not reentrant (main thread only).
class NxUI9SliceSprite : public NxUISprite {
public:
    /// Tile flags: the top and bottom edges and the middle repeat along x; the left and right
    /// edges and the middle repeat along y.
    static constexpr int32_t TILE_HORIZONTAL = 0x10;
    static constexpr int32_t TILE_VERTICAL = 0x01;
    static constexpr int32_t TILE_BOTH = 0x11;
    static constexpr const char* DEFAULT_IMAGE = "nova/nova-ui/img/chrome.png";

    /// Per paint id: how many sprites hold its painting and the section keys cut for it.
    struct CacheEntry {
        int32_t useCount = 0;
        std::optional<std::vector<std::string>> subKeys;
    };

    /// The source is an asset key, a bitmap (known by `bitmapId`) or a graphic (its key and
    /// bitmap); none means the default chrome. Only the size rectangle's width and height are
    /// read. With `sizeOnly` the first size is set without painting or loading anything.
    [[nodiscard]] static std::shared_ptr<NxUI9SliceSprite> create(
        double X, double Y, std::optional<NxGraphicSource> Graphic, const aster::Rectangle& Rect,
        std::optional<std::vector<int32_t>> slice9 = std::nullopt, int32_t tile = 0, bool smooth = false,
        const std::string& id = "", double ratio = -1, std::shared_ptr<NxPoint> resizePoint = nullptr,
        int32_t ratioAxis = 1, bool sizeOnly = false, NxColor color = 0xFFFFFFFF);
    ~NxUI9SliceSprite() override = default;

    /// Gives up this sprite's use count on its paint id.
    void destroy() override;
    /// Loads the image cached for these settings and size, or paints a new one (each side at
    /// least 1 pixel; the ratio rule first; [4, 4, 7, 7] when there are no slice lines).
    void resize(double w, double h) override;

    // --- painting ---
    /// Paints `src` (else the asset's bitmap) cut by the slice lines into `rect` of `canvas`;
    /// returns the paint id, the empty string without slice lines. Slice lines outside the
    /// image are held inside it; a missing image paints nothing.
    static std::string paintScale9(aster::BitmapData& canvas, const std::string& assetID,
                                   const std::optional<std::vector<int32_t>>& slice9, NxRect& rect,
                                   int32_t tile = 0, bool smooth = false,
                                   std::shared_ptr<aster::BitmapData> src = nullptr);
    /// Asset id, the slice lines joined with ",", and the rectangle's debug text, joined by "_".
    [[nodiscard]] static std::string makePaintScale9Id(const std::string& assetID,
                                                       const std::optional<std::vector<int32_t>>& slice9,
                                                       const NxRect& rect);
    /// The nine named sections into `rect` (truncated in place): corners at their own size,
    /// later sections over earlier ones where they overlap.
    static void paintCompoundBitmap(aster::BitmapData& canvas, const std::string& assetID,
                                    const std::map<std::string, std::shared_ptr<NxRect>>& sectionData,
                                    NxRect& rect, int32_t tile = 0, bool smooth = false,
                                    std::shared_ptr<aster::BitmapData> src = nullptr);
    /// One section, cut once per source rectangle while the section cache is on, filled into the
    /// destination. Empty sources and destinations draw nothing.
    static void paintBitmapSection(aster::BitmapData& canvas, const std::string& assetID, NxRect& srcRect,
                                   NxRect& destRect, std::shared_ptr<aster::BitmapData> srcBmp = nullptr,
                                   int32_t tile = 0, bool smooth = false,
                                   std::shared_ptr<aster::BitmapData> src = nullptr);
    /// The section stretched or tiled over `destRect`, replacing the canvas's pixels there.
    static void bitmapFillRect(aster::BitmapData& canvas, const aster::Rectangle& destRect,
                               const aster::BitmapData& section, int32_t tile = 0, bool smooth = false);
    /// One user fewer; at none left the id's sections go.
    static void noLongerUsingCachedID(const std::string& id);
    /// Drops the id's section keys from the section cache and the id's entry.
    static void purgeSections(const std::string& id);

    /// Counts section bitmaps cut; nothing reads it.
    inline static int32_t bitmapsCreated = 0;
    /// Off: every painting cuts its sections anew and keeps none.
    inline static bool useSectionCache = true;
    inline static std::optional<std::map<std::string, std::shared_ptr<aster::BitmapData>>> sectionCache;
    inline static std::optional<std::map<std::string, CacheEntry>> cacheCounter;

    /// Paint id of the last painting this sprite made itself; it holds one use count on it.
    std::string paintScale9_id;
    std::optional<std::vector<int32_t>> _slice9;
    int32_t _tile = 0;
    bool _smooth = false;
    /// The source image's asset key, or the id of a source given as a bitmap.
    std::string _asset_id;
    std::shared_ptr<aster::BitmapData> _raw_pixels;

    static const PropertyTable& properties();
    [[nodiscard]] const PropertyTable& propertyTable() const override { return properties(); }

protected:
    NxUI9SliceSprite() = default;

private:
    /// The key of a painted image in the graphics cache for these settings and size.
    [[nodiscard]] std::string graphicKey(int32_t width, int32_t height) const;

    // Scratch shared by every painting.
    inline static std::optional<std::map<std::string, std::shared_ptr<NxRect>>> _staticRects;
    inline static aster::Point _staticPoint{0, 0};
    inline static const aster::Point _staticPointZero{0, 0};
    inline static aster::Rectangle _staticRect{0, 0, 0, 0};
    inline static aster::Rectangle _staticRect2{0, 0, 0, 0};
    inline static aster::Matrix _staticMatrix{};
    inline static NxRect _staticNxRect{0, 0, 0, 0};
    inline static NxRect _staticNxRect2{0, 0, 0, 0};
};

}  // namespace nova
