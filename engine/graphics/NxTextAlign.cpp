/*
 * Maps alignment names to the platform's alignment codes and back; an absent value, and anything
 * not recognised, becomes left in either direction.
 */
#include "engine/graphics/NxTextAlign.hpp"

namespace nova {

aster::TextFormatAlign NxTextAlign::toAster(const std::optional<NxTextAlign>& alignment) {
    if (!alignment) return aster::TextFormatAlign::LEFT;
    const std::string& v = alignment->value_;
    // The comparison is exact and case-sensitive, so "Center" or " center" reaches the final
    // fallback to left.
    if (v == "center") return aster::TextFormatAlign::CENTER;
    if (v == "justify") return aster::TextFormatAlign::JUSTIFY;
    if (v == "left") return aster::TextFormatAlign::LEFT;
    if (v == "right") return aster::TextFormatAlign::RIGHT;
    return aster::TextFormatAlign::LEFT;
}

NxTextAlign NxTextAlign::fromAster(std::optional<aster::TextFormatAlign> code) {
    if (!code) return LEFT;
    switch (*code) {
        case aster::TextFormatAlign::CENTER: return CENTER;
        case aster::TextFormatAlign::JUSTIFY: return JUSTIFY;
        case aster::TextFormatAlign::RIGHT: return RIGHT;
        // The platform's left code also lands here, along with any code not listed above.
        default: return LEFT;
    }
}

}  // namespace nova
