/*
 * Implements a bitmap of 32-bit pixels stored row-major, with alpha in the top byte, optional
 * transparency and disposal. Bitmaps made by fromBytes keep their file bytes, so releasePixels can
 * free the pixel vector and checkPixels decodes it again on the next pixel access. Methods that
 * touch pixels call checkPixels first, and those that change them end with changed(); written
 * values pass through Compositor::normalise with the bitmap's transparency. After dispose, every
 * checked method throws.
 */
#include "platform/bitmap/BitmapData.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/Error.hpp"
#include "platform/app/FileSystem.hpp"
#include "platform/bitmap/Compositor.hpp"
#include "platform/bitmap/ImageDecoder.hpp"
#include "platform/bitmap/VectorRasterizer.hpp"

namespace aster {

namespace {

Compositor::PixelRect clipArea(const std::optional<Rectangle>& clipRect, int width, int height) {
    const Compositor::PixelRect whole{0, 0, width, height};
    // Without a clip the whole bitmap is the area; a clip is rounded to pixels and cut to the
    // bitmap, so it may be empty.
    return clipRect ? Compositor::intersect(Compositor::toPixelRect(*clipRect), whole) : whole;
}

}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : width_(width), height_(height), transparent_(transparent) {
    // Each side is checked before the product is taken in size_t, so a large side cannot overflow
    // int.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        throw Error("Invalid BitmapData size " + std::to_string(width) + "x" +
                    std::to_string(height) + ": each side must be 1.." + std::to_string(kMaxSide));
    }
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height),
                   Compositor::normalise(fillColor, transparent));
}

// Leaves size zero and pixels empty; fromBytes and clone set both right after.
BitmapData::BitmapData(Unsized, bool transparent) : transparent_(transparent) {}

namespace {
ImageDecoder::Image decodeImage(std::span<const uint8_t> bytes) {
    ImageDecoder::Image image = ImageDecoder::decode(bytes, BitmapData::kMaxSide);
    if (!image.hasAlpha) {
        // An image without an alpha channel is made fully opaque by setting each pixel's top byte.
        for (uint32_t& p : image.pixels) p |= 0xFF000000u;
    }
    return image;
}
}  // namespace

std::shared_ptr<BitmapData> BitmapData::fromBytes(std::span<const uint8_t> bytes) {
    ImageDecoder::Image image = decodeImage(bytes);
    // Transparency follows whether the file has alpha, not a caller's choice.
    std::shared_ptr<BitmapData> bitmap(new BitmapData(Unsized{}, image.hasAlpha));
    bitmap->width_ = image.width;
    bitmap->height_ = image.height;
    bitmap->pixels_ = std::move(image.pixels);
    // Files are a fraction of their pixels' size: kept, the pixels can be let go once uploaded.
    bitmap->file_ = std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end());
    return bitmap;
}

std::shared_ptr<BitmapData> BitmapData::fromFile(const std::string& path) {
    const std::vector<uint8_t> bytes = FileSystem::readBytes(path);
    try {
        return fromBytes(bytes);
    } catch (const Error& e) {
        // Decode errors gain the path; a read failure from FileSystem propagates unchanged.
        throw Error(std::string(e.what()) + " (" + path + ")");
    }
}

bool BitmapData::takeImage(std::span<const uint8_t> bytes) {
    checkUsable();
    ImageDecoder::Image image;
    try {
        // Decoded without the opacity rule; the loop below normalises to this bitmap's own
        // transparency instead.
        image = ImageDecoder::decode(bytes, kMaxSide);
    } catch (const Error&) {
        // A failed decode leaves size and pixels unchanged.
        return false;
    }
    width_ = image.width;
    height_ = image.height;
    pixels_ = std::move(image.pixels);
    for (uint32_t& p : pixels_) p = Compositor::normalise(p, transparent_);
    changed();
    return true;
}

void BitmapData::checkUsable() const {
    if (disposed_) throw Error("Invalid BitmapData.");
}

void BitmapData::checkPixels() const {
    checkUsable();
    // Only an empty vector with a kept file is decoded again, using the same opacity rule as
    // fromBytes, so the pixels match the first decode.
    if (pixels_.empty() && file_) pixels_ = decodeImage(*file_).pixels;
}

bool BitmapData::releasePixels() {
    // A clone or a constructed bitmap has no file, so it returns false and keeps its pixels.
    if (disposed_ || !file_) return false;
    // Swapping with an empty vector frees the capacity, which clear() would keep.
    std::vector<uint32_t>().swap(pixels_);
    return true;
}

uint32_t& BitmapData::at(int x, int y) {
    // No bounds check: callers pass coordinates already inside width_ by height_.
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

int BitmapData::width() const {
    checkUsable();
    return width_;
}

int BitmapData::height() const {
    checkUsable();
    return height_;
}

bool BitmapData::transparent() const {
    checkUsable();
    return transparent_;
}

Rectangle BitmapData::rect() const {
    checkUsable();
    return {0, 0, static_cast<double>(width_), static_cast<double>(height_)};
}

std::span<const uint32_t> BitmapData::pixels() const {
    checkPixels();
    return pixels_;
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    checkPixels();
    std::shared_ptr<BitmapData> copy(new BitmapData(Unsized{}, transparent_));
    copy->width_ = width_;
    copy->height_ = height_;
    copy->pixels_ = pixels_;
    return copy;
}

void BitmapData::dispose() {
    // A second dispose returns early and signals no further change.
    if (disposed_) return;
    disposed_ = true;
    width_ = height_ = 0;
    file_.reset();
    std::vector<uint32_t>().swap(pixels_);
    changed();
}

void BitmapData::fillRect(const Rectangle& rect, uint32_t color) {
    checkPixels();
    // The rectangle is rounded to pixels and clipped, so only its overlap with the bitmap is
    // filled.
    const auto area = Compositor::intersect(Compositor::toPixelRect(rect), {0, 0, width_, height_});
    if (area.empty()) return;
    const uint32_t value = Compositor::normalise(color, transparent_);
    for (int y = area.y; y < area.bottom(); ++y) {
        // One fill per row works because each row is contiguous.
        std::fill_n(&at(area.x, y), area.width, value);
    }
    changed();
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect,
                            const Point& destPoint, const BitmapData* alphaBitmapData,
                            std::optional<Point> alphaPoint, bool mergeAlpha) {
    checkPixels();
    source.checkPixels();
    if (alphaBitmapData != nullptr) alphaBitmapData->checkPixels();

    // Work in source coordinates: the destination and the mask are the source shifted.
    Compositor::PixelRect area = Compositor::toPixelRect(sourceRect);
    // Offsets map source to destination coordinates: a source rect at x 10 with destination x 3
    // gives toDestX -7, so column 10 lands on column 3; int64 keeps the difference from
    // overflowing.
    const int64_t toDestX = int64_t{Compositor::toPixel(destPoint.x)} - area.x;
    const int64_t toDestY = int64_t{Compositor::toPixel(destPoint.y)} - area.y;
    const Point maskOrigin = alphaPoint.value_or(Point());
    const int64_t toMaskX = int64_t{Compositor::toPixel(maskOrigin.x)} - area.x;
    const int64_t toMaskY = int64_t{Compositor::toPixel(maskOrigin.y)} - area.y;

    const auto shiftedBounds = [](int w, int h, int64_t dx, int64_t dy) {
        // Offsets are bounded by twice the coordinate limit, so these stay in int range.
        return Compositor::PixelRect{static_cast<int>(-dx), static_cast<int>(-dy), w, h};
    };
    area = Compositor::intersect(area, {0, 0, source.width_, source.height_});
    // The destination's bounds in source coordinates: with toDestX -7 and width 100 they span
    // source columns 7 to 106, so only pixels landing inside the destination stay.
    area = Compositor::intersect(area, shiftedBounds(width_, height_, toDestX, toDestY));
    // The mask narrows the area the same way, so every mask index below is in range.
    if (alphaBitmapData != nullptr) {
        area = Compositor::intersect(area, shiftedBounds(alphaBitmapData->width_,
                                                         alphaBitmapData->height_, toMaskX, toMaskY));
    }
    if (area.empty()) return;

    // Reading from a snapshot keeps an overlapping copy within one bitmap correct.
    std::vector<uint32_t> snapshot;
    const std::vector<uint32_t>* from = &source.pixels_;
    // A copy is needed whenever this bitmap is also the source or the mask, since both are read
    // while it is written.
    if (&source == this || alphaBitmapData == this) {
        snapshot = pixels_;
        from = &snapshot;
    }
    const std::vector<uint32_t>& mask = alphaBitmapData == this ? snapshot
                                        : alphaBitmapData      ? alphaBitmapData->pixels_
                                                               : snapshot;

    for (int sy = area.y; sy < area.bottom(); ++sy) {
        const int dy = static_cast<int>(sy + toDestY);
        for (int sx = area.x; sx < area.right(); ++sx) {
            uint32_t p = (*from)[static_cast<size_t>(sy) * static_cast<size_t>(source.width_) +
                                 static_cast<size_t>(sx)];
            if (alphaBitmapData != nullptr) {
                const size_t m = static_cast<size_t>(sy + toMaskY) *
                                     static_cast<size_t>(alphaBitmapData->width_) +
                                 static_cast<size_t>(sx + toMaskX);
                // Multiplies the two alphas on a 0..255 scale with rounding: 255 and 128 give
                // (32640 + 127) / 255 = 128.
                const uint32_t alpha = ((p >> 24) * (mask[m] >> 24) + 127) / 255;
                // A zero result clears the whole pixel; otherwise only alpha changes and the
                // colour channels stay.
                p = alpha == 0 ? 0 : (alpha << 24) | (p & 0xFFFFFFu);
            }
            uint32_t& d = at(static_cast<int>(sx + toDestX), dy);
            // With mergeAlpha the pixel is blended over the destination; without it, it replaces
            // the destination, alpha included.
            d = Compositor::normalise(mergeAlpha ? Compositor::blend(d, p, Compositor::Op::Normal) : p,
                                      transparent_);
        }
    }
    changed();
}

void BitmapData::colorTransform(const Rectangle& rect, const ColorTransform& ct) {
    checkPixels();
    const auto area = Compositor::intersect(Compositor::toPixelRect(rect), {0, 0, width_, height_});
    if (area.empty()) return;
    for (int y = area.y; y < area.bottom(); ++y) {
        for (int x = area.x; x < area.right(); ++x) {
            uint32_t& p = at(x, y);
            p = Compositor::normalise(Compositor::transform(p, ct), transparent_);
        }
    }
    changed();
}

void BitmapData::draw(const BitmapData& source, const std::optional<Matrix>& matrix,
                      const std::optional<ColorTransform>& colorTransform, BlendMode blendMode,
                      const std::optional<Rectangle>& clipRect, bool smoothing) {
    checkPixels();
    source.checkPixels();
    std::vector<uint32_t> snapshot;
    const uint32_t* from = source.pixels_.data();
    // Drawing a bitmap into itself reads from a copy, so pixels already written are not read
    // again.
    if (&source == this) {
        snapshot = pixels_;
        from = snapshot.data();
    }
    Compositor::Surface target{pixels_.data(), width_, height_, transparent_};
    Compositor::drawImage(target, {from, source.width_, source.height_}, matrix.value_or(Matrix()),
                          colorTransform ? &*colorTransform : nullptr, Compositor::fromBlendMode(blendMode),
                          clipArea(clipRect, width_, height_), smoothing);
    changed();
}

void BitmapData::draw(const DisplayObject& source, const std::optional<Matrix>& matrix,
                      const std::optional<ColorTransform>& colorTransform, BlendMode blendMode,
                      const std::optional<Rectangle>& clipRect, bool) {
    checkPixels();
    Compositor::Surface target{pixels_.data(), width_, height_, transparent_};
    VectorRasterizer::render(target, source, matrix.value_or(Matrix()),
                             colorTransform.value_or(ColorTransform()), Compositor::fromBlendMode(blendMode),
                             clipArea(clipRect, width_, height_));
    changed();
}

uint32_t BitmapData::getPixel(int x, int y) const {
    // Drops the alpha byte, so an out-of-range point gives 0 here too.
    return getPixel32(x, y) & 0xFFFFFFu;
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    checkPixels();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void BitmapData::setPixel(int x, int y, uint32_t color) {
    checkPixels();
    // Out-of-range writes are ignored and signal no change.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint32_t& p = at(x, y);
    // Keeps the pixel's current alpha and replaces only the colour; normalise then applies this
    // bitmap's transparency.
    p = Compositor::normalise((p & 0xFF000000u) | (color & 0xFFFFFFu), transparent_);
    changed();
}

void BitmapData::setPixel32(int x, int y, uint32_t color) {
    checkPixels();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    at(x, y) = Compositor::normalise(color, transparent_);
    changed();
}

// Only checks that the bitmap is not disposed; lock and unlock do nothing else.
void BitmapData::lock() { checkUsable(); }

void BitmapData::unlock() { checkUsable(); }

}  // namespace aster
