/*
 * Builds the "tiles" effect: a grid of NxTransitionSprite tiles over the region, each animated
 * through frames that run from empty (frame 0) to full (the last frame). start passes the target
 * status to every tile. Each tile waits its own delay, which grows along the direction, then plays
 * the matching animation and settles on FULL or EMPTY when it ends. TransitionTiles::update checks
 * each frame whether every animated tile has reached the effect's end status, and then calls
 * delayThenFinish once.
 */
#include "engine/addons/TransitionTiles.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/foundation/NxRect.hpp"
#include "engine/graphics/NxAnimationController.hpp"
#include "engine/graphics/NxGraphic.hpp"

namespace nova {

namespace {

// An absent or non-positive size takes DEFAULT_TILE_SIZE; for example 0 gives the default and 48
// gives 48.
int32_t tileSize(const std::optional<int32_t>& size) {
    return size && *size > 0 ? *size : TransitionTiles::DEFAULT_TILE_SIZE;
}

}  // namespace

std::shared_ptr<NxTransitionSprite> NxTransitionSprite::create(double X, double Y, double delay,
                                                               std::optional<NxGraphicSource> graphic,
                                                               int32_t frameWidth, int32_t frameHeight,
                                                               int32_t frameRate) {
    std::shared_ptr<NxTransitionSprite> made(new NxTransitionSprite());
    made->initTile(X, Y, delay, std::move(graphic), frameWidth, frameHeight, frameRate);
    return made;
}

void NxTransitionSprite::initTile(double X, double Y, double delay, std::optional<NxGraphicSource> graphicSource,
                                  int32_t frameWidth, int32_t frameHeight, int32_t frameRate) {
    _newStatus = EffectStatus::UNSET;
    status = EffectStatus::IN;
    _starting = true;
    _finished = false;
    initSprite(X, Y, std::nullopt);
    if (!graphicSource) {
        // With no asset, the built-in diamond strip is used with 32 × 32 frames, replacing the
        // sizes passed in.
        graphicSource = NxGraphicSource(NxGraphic::fromClass(GraphicTransTileDiamond::asClass()));
        frameWidth = 32;
        frameHeight = 32;
    }
    _delay = delay;
    loadGraphic(*graphicSource, true, frameWidth, frameHeight);
    // If loading gave no graphic, init ends here: no animations are added and status stays IN.
    if (!graphic) return;
    graphic->persist = true;
    graphic->set_destroyOnNoUse(false);
    const int32_t n = numFrames;
    std::vector<int32_t> in;
    // Frames 1 to n-2 are the in-between frames. For example, with n = 7, "in" plays 1 to 5, "out"
    // plays 5 to 1, "empty" is frame 0 and "full" is frame 6.
    for (int32_t frame = 1; frame <= n - 2; ++frame) in.push_back(frame);
    const std::vector<int32_t> out(in.rbegin(), in.rend());
    animation->add("empty", {0}, 0, false);
    animation->add("in", in, frameRate, false);
    animation->add("full", {n - 1}, 0, false);
    animation->add("out", out, frameRate, false);
    // A new tile starts fully covering.
    animation->play("full");
    animation->finishCallback = [this](const std::string& name) { onFinishAnim(name); };
    status = EffectStatus::FULL;
    // With fewer than three frames there are no in-between frames, and the effect's finish check
    // skips such tiles.
    _animated = n >= 3;
}

// Only records the request and restarts the delay count; the status changes in update once the
// delay has passed.
void NxTransitionSprite::start(EffectStatus value) {
    _newStatus = value;
    _starting = true;
    _finished = false;
    _count = 0;
}

void NxTransitionSprite::setStatus(EffectStatus value) {
    if (animation) {
        switch (value) {
            case EffectStatus::IN: animation->play("in"); break;
            case EffectStatus::OUT: animation->play("out"); break;
            case EffectStatus::FULL: animation->play("full"); break;
            case EffectStatus::EMPTY:
            case EffectStatus::UNSET: animation->play("empty"); break;
            default: animation->play(std::nullopt); break;
        }
        animation->finishCallback = [this](const std::string& name) { onFinishAnim(name); };
    }
    status = value;
}

void NxTransitionSprite::onFinishAnim(const std::string&) {
    // start resets this flag. It stops the "full" or "empty" animation that setStatus plays below
    // from acting again when it ends.
    if (_finished) return;
    _finished = true;
    // IN settles on FULL and OUT on EMPTY; the end of any other animation changes nothing.
    if (status == EffectStatus::IN) {
        setStatus(EffectStatus::FULL);
    } else if (status == EffectStatus::OUT) {
        setStatus(EffectStatus::EMPTY);
    }
}

void NxTransitionSprite::onTime() {
    _starting = false;
    _count = 0;
    setStatus(_newStatus);
    _newStatus = EffectStatus::UNSET;
}

void NxTransitionSprite::update(double elapsed) {
    // The delay is counted in seconds of update time: a delay of 0.25 at 1/60 s per update fires
    // after about 15 updates.
    NxSprite::update(elapsed);
    if (!_starting) return;
    _count += elapsed;
    if (_count >= _delay) onTime();
}

std::shared_ptr<TransitionTiles> TransitionTiles::create(const std::shared_ptr<TransitionData>& data) {
    std::shared_ptr<TransitionTiles> made(new TransitionTiles());
    made->initTiles(data);
    return made;
}

void TransitionTiles::initTiles(const std::shared_ptr<TransitionData>& data) {
    initEffect(data);
    _grpSprites = NxTypedSpriteGroup<NxTransitionSprite>::create(0, 0, 0);
    // Data without tiles gets a default spec written into the shared data itself, so later effects
    // built from the same data reuse it.
    if (!_data->tileData) {
        _data->tileData = std::make_shared<TileSpec>();
        _data->tileData->width = DEFAULT_TILE_SIZE;
        _data->tileData->height = DEFAULT_TILE_SIZE;
    }
    const TileSpec& tiles = *_data->tileData;
    const auto regionRect = _data->region ? _data->region : std::make_shared<NxRect>(0, 0, NxG::width, NxG::height);
    const NxRect& region = *regionRect;
    const double dx = _data->direction ? _data->direction->x : 0;
    const double dy = _data->direction ? _data->direction->y : 0;
    // A missing or zero size would divide by zero below.
    const int32_t tw = tileSize(tiles.width);
    const int32_t th = tileSize(tiles.height);
    // For example, a 1280 × 720 region with 40-pixel tiles gives 32 columns and 18 rows.
    const auto cols = static_cast<int32_t>(std::ceil(region.width / tw));
    const auto rows = static_cast<int32_t>(std::ceil(region.height / th));
    // The delay step is the duration divided by the larger of cols and rows: a duration of 1.0
    // with 32 columns and 18 rows gives 1/32 s.
    const double step = _data->duration / std::max({cols, rows, 1});
    // Each axis is scaled by the size of its direction component; a zero component adds no delay
    // along that axis, so direction (0, 0) starts every tile together.
    const double xDelay = step * std::abs(dx);
    const double yDelay = step * std::abs(dy);
    double xOff = tw;
    double yOff = th;
    auto xStart = static_cast<int32_t>(region.x);
    auto yStart = static_cast<int32_t>(region.y);
    // A negative component lays the tiles from the far edge backwards, so delays still grow along
    // the direction; for example, width 1280 with 40-pixel tiles starts at region.x + 1240.
    if (dx < 0) {
        xOff = -tw;
        xStart += static_cast<int32_t>(region.width - tw);
    }
    if (dy < 0) {
        yOff = -th;
        yStart += static_cast<int32_t>(region.height - th);
    }
    double y = yStart;
    double d = 0;
    for (int32_t r = 0; r < rows; ++r) {
        double x = xStart;
        for (int32_t c = 0; c < cols; ++c) {
            auto tile = NxTransitionSprite::create(x, y, d, tiles.asset, tw, th,
                                                   tiles.frameRate.value_or(DEFAULT_FRAME_RATE));
            tile->set_color(_data->color);
            tile->scrollFactor->set_x(0);
            tile->scrollFactor->set_y(0);
            _grpSprites->add(tile);
            x += xOff;
            // Within a row the delay grows by one xDelay per column.
            d += xDelay;
        }
        y += yOff;
        // Row r + 1 restarts at (r + 1)·yDelay. With direction (1, 1) and step 1/32, the tile at
        // row 2, column 3 waits 2/32 + 3/32 = 5/32 s.
        d = (r + 1) * yDelay;
    }
    add(_grpSprites);
}

void TransitionTiles::destroy() {
    TransitionEffect::destroy();
    _grpSprites = nullptr;
}

void TransitionTiles::update(double elapsed) {
    TransitionEffect::update(elapsed);
    // _started is cleared below, so each start asks for the finish once.
    if (!_started) return;
    bool done = true;
    eachTile([&](const NxTransitionSprite& tile) {
        // A tile holds back the finish only when it is animated, its status is set and it has not
        // reached the end status; a grid with no animated tiles finishes on the first update after
        // start.
        if (done && tile.get_animated() && tile.status != EffectStatus::UNSET && tile.status != _endStatus) done = false;
    });
    if (!done) return;
    _started = false;
    delayThenFinish();
}

void TransitionTiles::start(EffectStatus status) {
    TransitionEffect::start(status);
    eachTile([status](NxTransitionSprite& tile) { tile.start(status); });
}

void TransitionTiles::setStatus(EffectStatus status) {
    // Applies to every tile at once with no delay, unlike start.
    eachTile([status](NxTransitionSprite& tile) { tile.setStatus(status); });
}

}  // namespace nova
