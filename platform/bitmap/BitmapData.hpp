#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/display/BlendMode.hpp"
#include "platform/geom/ColorTransform.hpp"
#include "platform/geom/Matrix.hpp"
#include "platform/geom/Point.hpp"
#include "platform/geom/Rectangle.hpp"

namespace aster {

class DisplayObject;

/// A CPU image of 32-bit pixels.
///
/// Storage: one `uint32_t` 0xAARRGGBB a pixel, row-major, no padding, straight (not
/// premultiplied) alpha, so a colour written with setPixel32 reads back unchanged. Two rules
/// keep the store canonical: a pixel whose alpha is 0 is stored as 0 (its colour is gone), and
/// a bitmap made without transparency stores alpha 255 whatever it is given. Blending and
/// colour transforms round to the nearest byte.
///
/// A GL renderer uploads `pixels()` as BGRA bytes with GL_UNSIGNED_INT_8_8_8_8_REV (the same
/// word layout) and premultiplies on upload; it re-uploads when `version()` has moved.
///
/// Rectangles and points are taken in whole pixels, each field truncated toward zero, and
/// clipped to the bitmaps involved; an empty rectangle changes nothing.
class BitmapData {
public:
    static constexpr int kMaxSide = 16384;

    /// Throws aster::Error when a side is below 1 or above kMaxSide.
    BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
    virtual ~BitmapData() = default;
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    /// Decodes a PNG or JPEG image; transparent when the file has an alpha channel.
    /// Throws aster::Error with the reason when the bytes are not such an image.
    [[nodiscard]] static std::shared_ptr<BitmapData> fromBytes(std::span<const uint8_t> bytes);
    [[nodiscard]] static std::shared_ptr<BitmapData> fromFile(const std::string& path);

    [[nodiscard]] int width() const;
    [[nodiscard]] int height() const;
    [[nodiscard]] bool transparent() const;
    /// (0, 0, width, height).
    [[nodiscard]] Rectangle rect() const;

    [[nodiscard]] std::shared_ptr<BitmapData> clone() const;
    /// Frees the pixels. Idempotent; every other use afterwards throws "Invalid BitmapData.".
    void dispose();
    [[nodiscard]] bool disposed() const { return disposed_; }

    void fillRect(const Rectangle& rect, uint32_t color);
    /// Copies `sourceRect` of `source` to `destPoint`. With `alphaBitmapData`, each copied
    /// pixel's alpha is multiplied by the alpha of the mask pixel at the same offset from
    /// `alphaPoint` (default (0, 0)); pixels off the mask are not copied. Without `mergeAlpha`
    /// the copy replaces the destination; with it the copy is laid over the destination.
    void copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                    const BitmapData* alphaBitmapData = nullptr,
                    std::optional<Point> alphaPoint = std::nullopt, bool mergeAlpha = false);
    void colorTransform(const Rectangle& rect, const ColorTransform& colorTransform);
    /// Lays `source` over this bitmap through `matrix`. `clipRect` is in this bitmap's space.
    void draw(const BitmapData& source, const std::optional<Matrix>& matrix = std::nullopt,
              const std::optional<ColorTransform>& colorTransform = std::nullopt,
              BlendMode blendMode = BlendMode::NORMAL,
              const std::optional<Rectangle>& clipRect = std::nullopt, bool smoothing = false);
    /// Renders a display object's content and its children, with their transforms, alpha and
    /// colour transforms; the object's own position, scale, rotation, alpha and colour
    /// transform are not applied (`matrix` and `colorTransform` stand for them). Images inside
    /// are smoothed as their own objects say; `smoothing` serves bitmap sources only.
    void draw(const DisplayObject& source, const std::optional<Matrix>& matrix = std::nullopt,
              const std::optional<ColorTransform>& colorTransform = std::nullopt,
              BlendMode blendMode = BlendMode::NORMAL,
              const std::optional<Rectangle>& clipRect = std::nullopt, bool smoothing = false);

    /// The colour without alpha (0xRRGGBB); 0 outside the bitmap.
    [[nodiscard]] uint32_t getPixel(int x, int y) const;
    /// 0xAARRGGBB; 0 outside the bitmap.
    [[nodiscard]] uint32_t getPixel32(int x, int y) const;
    /// Sets the colour, keeping the pixel's alpha. Ignored outside the bitmap.
    void setPixel(int x, int y, uint32_t color);
    /// Ignored outside the bitmap.
    void setPixel32(int x, int y, uint32_t color);
    /// No-ops: every change is visible at once.
    void lock();
    void unlock();

    /// Grows by one at every change of the pixels.
    [[nodiscard]] uint64_t version() const { return version_; }
    /// width() * height() pixels, laid out as described above.
    [[nodiscard]] std::span<const uint32_t> pixels() const;
    /// For a renderer that holds the pixels uploaded: frees them if this is an image from
    /// `fromBytes` that nothing has changed, and they are decoded again from its file at their
    /// next use, the same pixels. False when they are kept.
    bool releasePixels();

protected:
    /// For image classes that decode their own bytes: a 0 x 0 bitmap without pixels.
    struct Unsized {};
    explicit BitmapData(Unsized, bool transparent = true);
    /// Takes the decoded image as this bitmap's size and pixels. Bytes that are no image leave
    /// the bitmap as it was and give false.
    bool takeImage(std::span<const uint8_t> bytes);

private:
    void checkUsable() const;
    /// checkUsable, and the pixels decoded again if they were released.
    void checkPixels() const;
    void changed() {
        ++version_;
        file_.reset();
    }
    [[nodiscard]] uint32_t& at(int x, int y);

    int width_ = 0;
    int height_ = 0;
    bool transparent_ = true;
    bool disposed_ = false;
    uint64_t version_ = 0;
    /// Empty while released.
    mutable std::vector<uint32_t> pixels_;
    /// The image file the pixels are decoded from, while nothing has changed them.
    std::shared_ptr<const std::vector<uint8_t>> file_;
};

}  // namespace aster
