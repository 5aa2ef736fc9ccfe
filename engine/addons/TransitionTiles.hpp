#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/addons/TransitionEffect.hpp"
#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

/// Built-in tile strips: 17 frames of 32 x 32, white shapes on transparent, frame 0 empty and
/// frame 16 full.
class GraphicTransTileSquare : public EmbeddedBitmapData<GraphicTransTileSquare> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;
    static constexpr const char* className = "nova.addons.transition.GraphicTransTileSquare";
    inline static std::string resourceName = embeddedBitmapName(className);
};

class GraphicTransTileCircle : public EmbeddedBitmapData<GraphicTransTileCircle> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;
    static constexpr const char* className = "nova.addons.transition.GraphicTransTileCircle";
    inline static std::string resourceName = embeddedBitmapName(className);
};

/// The tiles' default strip.
class GraphicTransTileDiamond : public EmbeddedBitmapData<GraphicTransTileDiamond> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;
    static constexpr const char* className = "nova.addons.transition.GraphicTransTileDiamond";
    inline static std::string resourceName = embeddedBitmapName(className);
};

/// One tile of the wipe: after its delay it plays "in" or "out" and then rests at FULL or EMPTY.
class NxTransitionSprite : public NxSprite {
public:
    /// An empty graphic takes the diamond strip with 32 x 32 frames.
    [[nodiscard]] static std::shared_ptr<NxTransitionSprite> create(
        double X, double Y, double delay, std::optional<NxGraphicSource> graphic = std::nullopt,
        int32_t frameWidth = 32, int32_t frameHeight = 32, int32_t frameRate = 40);

    void start(EffectStatus status);
    /// Plays the status's animation; an unknown value stops the current one.
    void setStatus(EffectStatus status);
    void onFinishAnim(const std::string& name);
    void onTime();
    void update(double elapsed) override;
    /// Whether the tile has its four animations: a tile without a strip of at least three
    /// frames can never change and counts as done.
    [[nodiscard]] bool get_animated() const { return _animated; }

    double _delay = 0;
    double _count = 0;
    bool _starting = true;
    bool _finished = false;
    EffectStatus status = EffectStatus::IN;
    EffectStatus _newStatus = EffectStatus::UNSET;

protected:
    NxTransitionSprite() = default;
    void initTile(double X, double Y, double delay, std::optional<NxGraphicSource> graphic, int32_t frameWidth,
                  int32_t frameHeight, int32_t frameRate);

private:
    bool _animated = false;
};

/// The "tiles" effect: a grid of tiles over the region whose delays grow in the data's
/// direction, so the screen fills or clears as a wave.
class TransitionTiles : public TransitionEffect {
public:
    /// Tile sizes that are missing or not positive.
    static constexpr int32_t DEFAULT_TILE_SIZE = 32;
    static constexpr int32_t DEFAULT_FRAME_RATE = 40;

    [[nodiscard]] static std::shared_ptr<TransitionTiles> create(const std::shared_ptr<TransitionData>& data);

    void destroy() override;
    /// Finishes once every tile that can change is at the end status.
    void update(double elapsed) override;
    void start(EffectStatus status) override;
    void setStatus(EffectStatus status) override;

    std::shared_ptr<NxTypedSpriteGroup<NxTransitionSprite>> _grpSprites;

protected:
    TransitionTiles() = default;
    void initTiles(const std::shared_ptr<TransitionData>& data);

private:
    template <class F>
    void eachTile(F&& visit) const {
        if (!_grpSprites || !_grpSprites->_sprites) return;
        for (const auto& tile : *_grpSprites->_sprites) {
            if (tile) visit(*tile);
        }
    }
};

}  // namespace nova
