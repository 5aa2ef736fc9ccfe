#pragma once

#include <cstdint>
#include <memory>

#include "engine/graphics/NxText.hpp"

namespace game {

/// The floating text of a strike ("+102", "-100") or a miss: centred on the point, it rises
/// 100 px in 0.8 s, fades out in 0.2 s and is then killed, to be revived for a later strike.
class HitIndicator : public nova::NxText {
public:
    static constexpr const char* FONT = "assets/fonts/PermanentMarker.ttf";
    static constexpr int32_t SIZE = 50;
    static constexpr nova::NxColor POSITIVE_COLOR = 0xFFFF0000;
    static constexpr nova::NxColor NEGATIVE_COLOR = 0xFFFF00FF;

    [[nodiscard]] static std::shared_ptr<HitIndicator> create();

    /// "+points" in red above 0, else the points in magenta.
    void score(double X, double Y, int32_t points);
    /// "miss" in magenta.
    void miss(double X, double Y);
    /// Opaque again, then the rise and the fade, each a tween of the global manager.
    void animate();

protected:
    HitIndicator() = default;

private:
    /// Centres the new text on X with its top at Y, then animates.
    void show(double X, double Y);
};

}  // namespace game
