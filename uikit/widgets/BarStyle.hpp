#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/NxColor.hpp"

namespace nova {

/// How a UI bar's images are made, kept so that they can be made again at another size. Every
/// field may be absent; the layout builder fills all of them for a "bar" element.
struct BarStyle {
    /// Selects the plain bar.
    std::optional<NxColor> filledColor;
    std::optional<NxColor> emptyColor;
    /// Turns the border on.
    std::optional<NxColor> borderColor;
    /// Selects the gradient bar.
    std::optional<std::vector<NxColor>> filledColors;
    std::optional<std::vector<NxColor>> emptyColors;
    std::optional<int32_t> chunkSize;
    std::optional<int32_t> gradRotation;
    /// Anything but "" (absent included) selects the image bar.
    std::optional<std::string> filledImgSrc;
    std::optional<std::string> emptyImgSrc;
};

}  // namespace nova
