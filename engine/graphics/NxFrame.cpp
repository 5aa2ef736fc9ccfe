/*
 * Describes one region of a graphic's bitmap and paints it into bitmaps, turned by its stored
 * angle and mirrored on request. set_frame keeps the region and its texture coordinates in step.
 * From region, angle and offset, cacheFrameMatrix derives the blit matrix and, in tile mode, the
 * tile matrix; the matrix and painting calls start from these, so they lag a change until it runs
 * again. clipTo and copyTo fill a new or reused frame and recompute its matrices. matrix, rect,
 * point1 and point2 are scratch that painting overwrites.
 */
#include "engine/graphics/NxFrame.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/NxG.hpp"
#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxMath.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/bitmap/BitmapData.hpp"

namespace nova {

namespace {
/// After the current mapping, (x, y) goes to (-y, x): a quarter turn clockwise on screen.
void turnPlus90(NxMatrix& m) {
    // Example: an image point the old mapping sent to (1, 0) now lands on (0, 1), and the
    // translation turns with it.
    m.setTo(-m.b, m.a, -m.d, m.c, -m.ty, m.tx);
}

/// After the current mapping, (x, y) goes to (y, -x).
void turnMinus90(NxMatrix& m) {
    // Example: (1, 0) now lands on (0, -1); applied after turnPlus90 it gives back the original
    // mapping.
    m.setTo(m.b, -m.a, m.d, -m.c, m.ty, -m.tx);
}

void store(const NxMatrix& m, std::array<double, 6>& out) { out = {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

void load(const std::array<double, 6>& in, NxMatrix& m) { m.setTo(in[0], in[1], in[2], in[3], in[4], in[5]); }

/// Turns `mat` by `rotation` (0, 90, -90) and mirrors it, keeping the picture of `size` inside
/// its (possibly turned) box.
NxMatrix& turnAndMirror(NxMatrix& mat, const std::shared_ptr<NxPoint>& size, int32_t rotation, bool mirrorX,
                        bool mirrorY) {
    const double sw = size ? size->x : 0;
    const double sh = size ? size->y : 0;
    int32_t w = NxMath::wholePart(sw);
    int32_t h = NxMath::wholePart(sh);
    if (rotation != 0) {
        std::swap(w, h);
        if (rotation == 90) {
            turnPlus90(mat);
            // Example: a 10 by 4 picture turned +90 spans x from -4 to 0; moving right by sh = 4
            // brings it to 0 to 4.
            mat.translate(sh, 0);
        } else if (rotation == -90) {
            turnMinus90(mat);
            // -90 sends x to -y, so the picture spans y from -sw to 0 and moves down by sw.
            mat.translate(0, sw);
        }
    }
    if (mirrorX) {
        mat.scale(-1, 1);
        // scale(-1, 1) leaves x in -w to 0 and the shift by w brings it back; the y mirror below
        // works the same with h.
        mat.translate(w, 0);
    }
    if (mirrorY) {
        mat.scale(1, -1);
        mat.translate(0, h);
    }
    return mat;
}
}  // namespace

NxFrame::NxFrame(const std::shared_ptr<NxGraphic>& parent, int32_t angle, bool flipX, bool flipY, double duration)
    : parent(parent),
      angle(angle),
      flipX(flipX),
      flipY(flipY),
      sourceSize(NxPoint::get(0, 0)),
      offset(NxPoint::get(0, 0)),
      duration(duration),
      blitMatrix(std::array<double, 6>{}) {
    // Only tile mode gets a tile matrix; a frame made in blit mode keeps none, and prepareMatrix
    // gives it identity.
    if (NxG::renderTile) tileMatrix = std::array<double, 6>{};
}

std::shared_ptr<NxRect> NxFrame::set_frame(std::shared_ptr<NxRect> value) {
    if (value) {
        if (!uv) uv = NxRect::get(0, 0, 0, 0);
        const auto graphic = parent.lock();
        const double w = graphic ? static_cast<double>(graphic->width) : 0;
        const double h = graphic ? static_cast<double>(graphic->height) : 0;
        // A graphic without pixels has no texture space: its coordinates stay at 0.
        uv->x = w != 0 ? value->x / w : 0;
        uv->y = h != 0 ? value->y / h : 0;
        // uv width and height hold the right and bottom edges, not sizes: region x 16, width 16 in
        // a 64-wide graphic gives uv x 0.25, width 0.5.
        uv->width = w != 0 ? (value->x + value->width) / w : 0;
        uv->height = h != 0 ? (value->y + value->height) / h : 0;
    }
    // A null value leaves uv as it was; the old region is dropped, not pooled, so clipTo, copyTo
    // and destroy put it back first.
    frame = std::move(value);
    return frame;
}

void NxFrame::cacheFrameMatrix() {
    const double fx = frame ? frame->x : 0;
    const double fy = frame ? frame->y : 0;
    const double fw = frame ? frame->width : 0;
    const double fh = frame ? frame->height : 0;
    const auto turnAndPlace = [&] {
        if (angle == 90) {
            turnPlus90(matrix);
            // Example: a 32 by 16 region turned +90 spans x from -16 to 0, so it moves right by fh
            // = 16; -90 moves it down by fw instead.
            matrix.translate(fh, 0);
        } else if (angle == -90) {
            turnMinus90(matrix);
            matrix.translate(0, fw);
        }
        if (offset) matrix.translate(offset->x, offset->y);
    };

    matrix.identity();
    // Blit matrix: the region's corner (fx, fy) first moves to the origin, because painting
    // samples the whole bitmap through it.
    matrix.translate(-fx, -fy);
    turnAndPlace();
    if (!blitMatrix) blitMatrix = std::array<double, 6>{};
    store(matrix, *blitMatrix);

    if (NxG::renderTile) {
        matrix.identity();
        turnAndPlace();
        if (!tileMatrix) tileMatrix = std::array<double, 6>{};
        store(matrix, *tileMatrix);
    }
}

NxMatrix& NxFrame::prepareMatrix(NxMatrix& mat, int32_t rotation, bool wantFlipX, bool wantFlipY) {
    if (NxG::renderBlit || !tileMatrix) {
        mat.identity();
        return mat;
    }
    load(*tileMatrix, mat);
    if (rotation == 0 && wantFlipX == flipX && wantFlipY == flipY) return mat;
    // Only flips that differ from the stored ones are mirrored: a frame stored with flipX and
    // asked for no flipX mirrors once more in x.
    return turnAndMirror(mat, sourceSize, rotation, wantFlipX != flipX, wantFlipY != flipY);
}

NxMatrix& NxFrame::prepareTransformedBlitMatrix(NxMatrix& mat, int32_t rotation, bool doFlipX, bool doFlipY) {
    if (blitMatrix) {
        load(*blitMatrix, mat);
    } else {
        mat.identity();
    }
    // Always turns and mirrors, unlike prepareMatrix; callers pass the flip difference themselves.
    return turnAndMirror(mat, sourceSize, rotation, doFlipX, doFlipY);
}

std::shared_ptr<aster::BitmapData> NxFrame::prepareTarget(std::shared_ptr<aster::BitmapData> bmd,
                                                          const aster::Point& at, int32_t w, int32_t h,
                                                          bool mergeAlpha, bool disposeIfNotEqual) {
    // A target of another size may be replaced; without one a new transparent w by h bitmap is
    // made, which needs no clearing.
    if (bmd && disposeIfNotEqual) bmd = NxDestroyUtil::disposeIfNotEqual(bmd, w, h);
    if (!bmd) return std::make_shared<aster::BitmapData>(w, h, true, 0);
    if (!mergeAlpha) {
        rect.setTo(at.x, at.y, w, h);
        bmd->fillRect(rect, 0);
    }
    return bmd;
}

void NxFrame::drawThroughMatrix(aster::BitmapData& target) {
    const auto graphic = parent.lock();
    if (!graphic || !graphic->bitmap || !frame) return;
    const aster::Point p1 = matrix.transformPoint(aster::Point(frame->x, frame->y));
    const aster::Point p2 = matrix.transformPoint(aster::Point(frame->x + frame->width, frame->y + frame->height));
    // The clip rect is the region's corners through matrix, ordered again because a turn can put
    // p2 above or left of p1.
    rect.setTo(std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::abs(p2.x - p1.x), std::abs(p2.y - p1.y));
    target.draw(*graphic->bitmap, aster::Matrix(matrix), std::nullopt, aster::BlendMode::NORMAL, rect, false);
}

std::shared_ptr<aster::BitmapData> NxFrame::paint(std::shared_ptr<aster::BitmapData> bmd,
                                                  std::optional<aster::Point> point, bool mergeAlpha,
                                                  bool disposeIfNotEqual) {
    if (!point) {
        point1.setTo(0, 0);
        point = point1;
    }
    const int32_t w = NxMath::wholePart(sourceSize ? sourceSize->x : 0);
    const int32_t h = NxMath::wholePart(sourceSize ? sourceSize->y : 0);
    bmd = prepareTarget(std::move(bmd), *point, w, h, mergeAlpha, disposeIfNotEqual);
    if (type == kEmpty) return bmd;

    const auto graphic = parent.lock();
    if (!graphic || !graphic->bitmap || !frame) return bmd;
    // Unturned: pixels are copied straight from the region to point plus offset, merging alpha as
    // asked.
    if (angle == 0) {
        point2.setTo((offset ? offset->x : 0) + point->x, (offset ? offset->y : 0) + point->y);
        rect.setTo(frame->x, frame->y, frame->width, frame->height);
        bmd->copyPixels(*graphic->bitmap, rect, point2, nullptr, std::nullopt, mergeAlpha);
        return bmd;
    }
    if (blitMatrix) load(*blitMatrix, matrix);
    matrix.translate(point->x, point->y);
    drawThroughMatrix(*bmd);
    return bmd;
}

std::shared_ptr<aster::BitmapData> NxFrame::paintRotatedAndFlipped(std::shared_ptr<aster::BitmapData> bmd,
                                                                   std::optional<aster::Point> point,
                                                                   int32_t rotation, bool wantFlipX,
                                                                   bool wantFlipY, bool mergeAlpha,
                                                                   bool disposeIfNotEqual) {
    if (type == kEmpty && rotation == 0) return paint(std::move(bmd), point, mergeAlpha, disposeIfNotEqual);
    if (!point) {
        point2.setTo(0, 0);
        point = point2;
    }
    int32_t w = NxMath::wholePart(sourceSize ? sourceSize->x : 0);
    int32_t h = NxMath::wholePart(sourceSize ? sourceSize->y : 0);
    // A quarter turn swaps the target's sides: a 10 by 4 source gets a 4 by 10 bitmap.
    if (rotation != 0) std::swap(w, h);
    bmd = prepareTarget(std::move(bmd), *point, w, h, mergeAlpha, disposeIfNotEqual);
    if (type == kEmpty) return bmd;

    prepareTransformedBlitMatrix(matrix, rotation, wantFlipX != flipX, wantFlipY != flipY);
    matrix.translate(point->x, point->y);
    drawThroughMatrix(*bmd);
    return bmd;
}

std::shared_ptr<NxFrame> NxFrame::clipTo(const std::shared_ptr<NxRect>& clip, std::shared_ptr<NxFrame> clippedFrame) {
    if (!clip) throw NxError("NxFrame.clipTo: rect is null");
    if (!clippedFrame) {
        clippedFrame = std::make_shared<NxFrame>(parent.lock(), angle);
    } else {
        clippedFrame->parent = parent;
        clippedFrame->angle = angle;
        NxDestroyUtil::put(clippedFrame->frame);
        clippedFrame->set_frame(nullptr);
    }
    if (!clippedFrame->sourceSize) clippedFrame->sourceSize = NxPoint::get();
    if (!clippedFrame->offset) clippedFrame->offset = NxPoint::get();
    // The clipped frame keeps the full source size, so painting it fills a bitmap as big as the
    // original's.
    clippedFrame->sourceSize->set(sourceSize ? sourceSize->x : 0, sourceSize ? sourceSize->y : 0);
    clippedFrame->name = name;

    // Nothing to draw already: the clipped frame is empty too, with a real (0, 0, 0, 0) region so
    // that the quad batches and `uv` never see a missing one.
    if (type == kEmpty || !frame) {
        clippedFrame->type = kEmpty;
        clippedFrame->offset->set(0, 0);
        clippedFrame->set_frame(NxRect::get(0, 0, 0, 0));
        return clippedFrame;
    }

    auto box = NxRect::get(0, 0, frame->width, frame->height);
    if (angle != 0) std::swap(box->width, box->height);
    clip->x -= offset->x;
    // The caller's clip moves into the picture's own space by removing the offset, and is moved
    // back before returning.
    clip->y -= offset->y;
    // Asked of the caller's rectangle, not with it as the argument: a weak argument would be
    // handed back to the pool while the caller still owns it.
    auto clipped = clip->intersection(box, NxRect::get(0, 0, 0, 0));
    box->put();

    // A clip that misses the picture, or only touches its edge, gives an empty frame with a zero
    // region.
    if (clipped->width == 0 || clipped->height == 0) {
        clippedFrame->type = kEmpty;
        clipped->set(0, 0, 0, 0);
        clippedFrame->set_frame(clipped);
        clippedFrame->offset->set(0, 0);
    } else {
        clippedFrame->type = kRegular;
        // Offset is where the kept part starts in the untrimmed picture: a part starting at
        // picture point (5, 3) with offset (2, 0) gets offset (7, 3).
        clippedFrame->offset->set(clipped->x + offset->x, clipped->y + offset->y);
        aster::Point p1(clipped->x, clipped->y);
        aster::Point p2(clipped->x + clipped->width, clipped->y + clipped->height);
        // Back from the picture's orientation into the stored region's.
        matrix.identity();
        if (angle == -90) {
            // The inverse of cacheFrameMatrix's turn: there -90 turns minus and moves down by
            // width, so here +90 turns back and moves right by width.
            turnPlus90(matrix);
            matrix.translate(frame->width, 0);
        } else if (angle == 90) {
            turnMinus90(matrix);
            matrix.translate(0, frame->height);
        }
        if (angle != 0) {
            p1 = matrix.transformPoint(p1);
            p2 = matrix.transformPoint(p2);
        }
        clipped->set(std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::abs(p2.x - p1.x), std::abs(p2.y - p1.y));
        clipped->x += frame->x;
        clipped->y += frame->y;
        clippedFrame->set_frame(clipped);
        clippedFrame->cacheFrameMatrix();
    }
    clip->x += offset->x;
    clip->y += offset->y;
    return clippedFrame;
}

std::shared_ptr<NxFrame> NxFrame::copyTo(std::shared_ptr<NxFrame> clone) {
    if (!clone) {
        clone = std::make_shared<NxFrame>(parent.lock(), angle);
    } else {
        clone->parent = parent;
        clone->angle = angle;
        NxDestroyUtil::put(clone->frame);
        clone->set_frame(nullptr);
    }
    if (!clone->sourceSize) clone->sourceSize = NxPoint::get();
    if (!clone->offset) clone->offset = NxPoint::get();
    // Values are copied into the clone's own points, so clone and source never share a point.
    clone->offset->set(offset ? offset->x : 0, offset ? offset->y : 0);
    clone->flipX = flipX;
    clone->flipY = flipY;
    clone->sourceSize->set(sourceSize ? sourceSize->x : 0, sourceSize ? sourceSize->y : 0);
    clone->set_frame(frame ? NxRect::get(frame->x, frame->y, frame->width, frame->height) : nullptr);
    clone->type = type;
    clone->name = name;
    clone->cacheFrameMatrix();
    return clone;
}

void NxFrame::destroy() {
    name.reset();
    parent.reset();
    sourceSize = NxDestroyUtil::put(sourceSize);
    offset = NxDestroyUtil::put(offset);
    uv = NxDestroyUtil::put(uv);
    // The region goes back, then set_frame clears it; with a null value uv is left alone, already
    // put back above.
    NxDestroyUtil::put(frame);
    set_frame(nullptr);
    blitMatrix.reset();
    tileMatrix.reset();
}

}  // namespace nova
