#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/foundation/INxDestroyable.hpp"
#include "engine/foundation/NxColor.hpp"
#include "engine/foundation/NxPoint.hpp"
#include "engine/foundation/NxRect.hpp"
#include "engine/graphics/NxGraphicSource.hpp"
#include "engine/motion/TweenOptions.hpp"

namespace nova {

/// Which effect a transition runs, kept as its text.
struct TransitionKind {
    static constexpr std::string_view NONE = "none";
    static constexpr std::string_view TILES = "tiles";
    static constexpr std::string_view FADE = "fade";
};

/// The tiles of a tile wipe; a field left empty takes the tile effect's default.
struct TileSpec {
    /// A strip of equal frames, the first empty and the last full.
    std::optional<NxGraphicSource> asset;
    std::optional<int32_t> width;
    std::optional<int32_t> height;
    std::optional<int32_t> frameRate;
};

/// One transition: effect, colour, length, direction, screen area, tween options and tiles.
/// Shared by reference: one object may serve many states and both directions.
class TransitionData : public INxDestroyable {
public:
    /// The given direction, tiles and region are held, not copied. The default region is the
    /// game's size now.
    explicit TransitionData(std::string_view kind = TransitionKind::FADE, NxColor color = 0xFFFFFFFF,
                            double duration = 1.0, std::shared_ptr<NxPoint> direction = nullptr,
                            std::shared_ptr<TileSpec> tileData = nullptr, std::shared_ptr<NxRect> region = nullptr);
    ~TransitionData() override = default;

    /// Drops the held objects; kind, colour and duration keep their values.
    void destroy() override;

    std::string type;
    std::shared_ptr<TileSpec> tileData;
    NxColor color = 0xFFFFFFFF;
    double duration = 1.0;
    std::shared_ptr<NxPoint> direction;
    std::shared_ptr<TweenOptions> tweenOptions;
    std::shared_ptr<NxRect> region;
};

}  // namespace nova
