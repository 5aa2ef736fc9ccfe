/*
 * Combines colour transforms and converts between their RGB offsets and a packed 0xRRGGBB colour.
 */
#include "platform/geom/ColorTransform.hpp"


namespace aster {

void ColorTransform::concat(const ColorTransform& second) {
    // Offsets are updated with this transform's multipliers before those multipliers change, as
    // this(second(x)) = m1*(m2*x + o2) + o1.
    redOffset += second.redOffset * redMultiplier;
    greenOffset += second.greenOffset * greenMultiplier;
    blueOffset += second.blueOffset * blueMultiplier;
    alphaOffset += second.alphaOffset * alphaMultiplier;
    redMultiplier *= second.redMultiplier;
    greenMultiplier *= second.greenMultiplier;
    blueMultiplier *= second.blueMultiplier;
    alphaMultiplier *= second.alphaMultiplier;
}

namespace {
// Offsets outside a byte (or NaN) must not shift into neighbouring channels.
uint32_t channel(double offset) {
    if (!(offset > 0)) return 0;
    if (offset >= 255) return 255;
    // Truncates, so 127.9 gives 127.
    return static_cast<uint32_t>(offset);
}
}  // namespace

uint32_t ColorTransform::get_color() const {
    return (channel(redOffset) << 16) | (channel(greenOffset) << 8) | channel(blueOffset);
}

uint32_t ColorTransform::set_color(uint32_t value) {
    redMultiplier = greenMultiplier = blueMultiplier = 0;
    redOffset = (value >> 16) & 0xFF;
    greenOffset = (value >> 8) & 0xFF;
    blueOffset = value & 0xFF;
    // The top byte of value is ignored: 0x12FF8040 sets the offsets to 255, 128 and 64 and returns
    // 0xFF8040.
    return value & 0xFFFFFF;
}

}  // namespace aster
