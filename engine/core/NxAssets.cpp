/*
 * Maps engine sound ids to platform asset ids, fetches those sounds, and paints the engine logo
 * from a fixed table of coloured polygons. The table is built on the first call to logoPieces and
 * only read after that. drawLogo walks it in table order, so where two pieces touch, the later one
 * is painted over the earlier.
 */
#include "engine/core/NxAssets.hpp"

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/assets/Assets.hpp"
#include "platform/display/Graphics.hpp"
#include "platform/sound/Sound.hpp"

namespace nova {

namespace {
// One logo shape: a 24-bit RGB colour and an outline whose last point repeats its first, so the
// fill closes on itself.
struct LogoPiece {
    uint32_t color;
    std::vector<std::pair<double, double>> points;
};

// The centre octagon first, then the four corner pieces whose inner edges lie on its long sides.
const std::vector<LogoPiece>& logoPieces() {
    static const std::vector<LogoPiece> pieces = {
        {0x00B922, {{50, 13}, {51, 13}, {87, 50}, {87, 51}, {51, 87}, {50, 87}, {13, 51}, {13, 50}, {50, 13}}},
        {0xFFC132, {{0, 0}, {25, 0}, {50, 13}, {13, 50}, {0, 25}, {0, 0}}},
        {0xF5274E, {{100, 0}, {75, 0}, {51, 13}, {87, 50}, {100, 25}, {100, 0}}},
        {0x3641FF, {{0, 100}, {25, 100}, {50, 87}, {13, 51}, {0, 75}, {0, 100}}},
        {0x04CDFB, {{100, 100}, {75, 100}, {51, 87}, {87, 51}, {100, 75}, {100, 100}}},
    };
    return pieces;
}
}  // namespace

std::string NxAssets::resolveSoundId(const std::string& id) {
    // Only these three endings count, and case matters: with the default extension "beep" becomes
    // "beep.ogg" and "beep.OGG" becomes "beep.OGG.ogg".
    if (id.ends_with(".mp3") || id.ends_with(".ogg") || id.ends_with(".wav")) return id;
    return id + "." + defaultSoundExtension;
}

std::shared_ptr<aster::Sound> NxAssets::getSound(const std::string& id) {
    return aster::Assets::getSound(resolveSoundId(id));
}

void NxAssets::drawLogo(aster::Graphics& graphics) {
    for (const auto& piece : logoPieces()) {
        graphics.beginFill(piece.color, 1);
        // front() needs at least one point; each table entry has five or more.
        graphics.moveTo(piece.points.front().first, piece.points.front().second);
        for (std::size_t i = 1; i < piece.points.size(); ++i) graphics.lineTo(piece.points[i].first, piece.points[i].second);
        graphics.endFill();
    }
}

}  // namespace nova
