/*
 * Renders linear colour gradients into platform bitmaps, with no state kept between calls.
 * createGradientMatrix describes the fill: a gradient box one band tall, an alpha per colour and
 * evenly spaced ratios. createGradientBitmapData gives that description to a Shape's gradient
 * fill. With a chunk of one row it draws the shape straight into the result; otherwise it draws a
 * short bitmap with one row per band, stretches it by the chunk size and fills the leftover rows.
 * overlayGradientOnBitmapData cuts the size to the destination, builds such a bitmap, copies it in
 * and disposes it.
 */
#include "engine/foundation/NxGradient.hpp"

#include <numbers>
#include <string>

#include "engine/foundation/NxError.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/Shape.hpp"

namespace nova {

namespace {

// A chunk of 0 rows would divide by zero; one row per band is the plain gradient.
uint32_t bandRows(uint32_t chunkSize) {
    return chunkSize == 0 ? 1 : chunkSize;
}

// Sides above kMaxSide throw an NxError that names the side, so the cast below only ever sees
// values up to that limit.
int bitmapSide(uint32_t side, const char* what) {
    if (side > static_cast<uint32_t>(aster::BitmapData::kMaxSide)) {
        throw NxError("NxGradient: a " + std::string(what) + " of " + std::to_string(side) +
                      " is larger than a bitmap can be (" + std::to_string(aster::BitmapData::kMaxSide) +
                      ")");
    }
    return static_cast<int>(side);
}

}  // namespace

NxGradient::GradientMatrix NxGradient::createGradientMatrix(uint32_t width, uint32_t height,
                                                            const std::vector<NxColor>& colors,
                                                            uint32_t chunkSize, int32_t rotation) {
    GradientMatrix result;
    // The box is one band tall. Height 100 with chunkSize 10 gives a box 10 tall, matching the
    // small bitmap that is later stretched ten times.
    result.matrix.createGradientBox(width, static_cast<double>(height) / bandRows(chunkSize),
                                    rotation * std::numbers::pi / 180, 0, 0);

    result.alpha.reserve(colors.size());
    for (const NxColor color : colors) result.alpha.push_back(color.alphaFraction());

    if (colors.size() <= 2) {
        result.ratio = {0, 255};
    } else {
        // Example: 4 colours give step 85 and ratios 0, 85, 170, 255. 5 colours give step 63
        // (255/4 rounded down) and ratios 0, 63, 126, 189, 255, so the last gap is the widest.
        const int step = static_cast<int>(255 / (colors.size() - 1));
        result.ratio.push_back(0);
        for (size_t i = 1; i + 1 < colors.size(); ++i) result.ratio.push_back(static_cast<int>(i) * step);
        result.ratio.push_back(255);
    }
    return result;
}

std::shared_ptr<aster::BitmapData> NxGradient::createGradientBitmapData(uint32_t width, uint32_t height,
                                                                        const std::vector<NxColor>& colors,
                                                                        uint32_t chunkSize, int32_t rotation,
                                                                        bool interpolate) {
    // Zero sides become 1 before the size check, so the bitmap is always at least 1x1.
    if (width == 0) width = 1;
    if (height == 0) height = 1;
    const int w = bitmapSide(width, "width");
    const int h = bitmapSide(height, "height");
    chunkSize = bandRows(chunkSize);

    const GradientMatrix description = createGradientMatrix(width, height, colors, chunkSize, rotation);
    const double boxHeight = static_cast<double>(height) / chunkSize;

    const auto shape = std::make_shared<aster::Shape>();
    if (!colors.empty()) {
        // One colour still gets two ratios; the platform wants one per colour.
        std::vector<int> ratios = description.ratio;
        ratios.resize(colors.size());
        shape->graphics.beginGradientFill(
            aster::GradientType::LINEAR, std::vector<uint32_t>(colors.begin(), colors.end()),
            description.alpha, std::move(ratios), description.matrix, aster::SpreadMethod::PAD,
            interpolate ? aster::InterpolationMethod::RGB : aster::InterpolationMethod::LINEAR_RGB, 0);
    }
    // The rectangle is one band tall. With chunkSize 1 that is the full height, otherwise it is
    // exactly the rows the small bitmap needs.
    shape->graphics.drawRect(0, 0, width, boxHeight);
    shape->graphics.endFill();

    auto result = std::make_shared<aster::BitmapData>(w, h, true, 0x00000000);
    if (chunkSize == 1) {
        result->draw(*shape);
        return result;
    }

    // Only whole bands count. Height 25 with chunkSize 10 gives 2 rows, stretched to 20 pixel
    // rows, which leaves 5 rows for the fill below.
    const auto rows = static_cast<int>(height / chunkSize);
    double bandedHeight = 0;
    // A chunk taller than the bitmap leaves no whole band: every row is remainder.
    if (rows > 0) {
        auto small = std::make_shared<aster::BitmapData>(w, rows, true, 0x00000000);
        small->draw(*shape);
        const auto wrapper = std::make_shared<aster::Bitmap>(small);
        wrapper->scaleY = chunkSize;
        // The drawing matrix reuses the wrapper's scales, and bandedHeight is then read from the
        // same wrapper, so the remainder fill starts where the stretched bands end.
        aster::Matrix stretch;
        stretch.scale(wrapper->scaleX, wrapper->scaleY);
        result->draw(*wrapper, stretch, std::nullopt, aster::BlendMode::NORMAL, std::nullopt, false);
        bandedHeight = wrapper->get_height();
        // The small bitmap is no longer needed once its pixels are drawn into the result.
        small->dispose();
    }
    // With no colours the leftover rows stay transparent; otherwise they take the last colour in
    // the list.
    const NxColor last = colors.empty() ? NxColor::TRANSPARENT : colors.back();
    // When the bands cover every row, this rectangle has zero height.
    result->fillRect(aster::Rectangle(0, bandedHeight, width, height - bandedHeight), last);
    return result;
}

std::shared_ptr<aster::BitmapData> NxGradient::overlayGradientOnBitmapData(
    std::shared_ptr<aster::BitmapData> dest, uint32_t width, uint32_t height,
    const std::vector<NxColor>& colors, int32_t destX, int32_t destY, uint32_t chunkSize, int32_t rotation,
    bool interpolate) {
    if (!dest) throw NxError("NxGradient.overlayGradientOnBitmapData: the destination bitmap is null");
    // The size is cut to the destination's full size, not to the room left after destX and destY.
    if (width > static_cast<uint32_t>(dest->width())) width = static_cast<uint32_t>(dest->width());
    if (height > static_cast<uint32_t>(dest->height())) height = static_cast<uint32_t>(dest->height());

    const auto gradient = createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate);
    dest->copyPixels(*gradient, aster::Rectangle(0, 0, gradient->width(), gradient->height()),
                     aster::Point(destX, destY), nullptr, std::nullopt, true);
    // The temporary gradient is disposed as soon as its pixels are copied; the caller gets dest
    // back.
    gradient->dispose();
    return dest;
}

}  // namespace nova
