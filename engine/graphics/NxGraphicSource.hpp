#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace aster {
class BitmapData;
}

namespace nova {

class NxGraphic;

/// Anything the bitmap cache turns into a graphic: a graphic, a bitmap, or an asset id.
using NxGraphicSource = std::variant<std::shared_ptr<NxGraphic>, std::shared_ptr<aster::BitmapData>, std::string>;

/// The argument list a bitmap class is created with, in the constructor's order; entries left
/// out at the end take the constructor's defaults: `{0, 0}` is (0, 0, true, 0xFFFFFFFF).
struct NxBitmapArguments {
    int32_t width = 0;
    int32_t height = 0;
    bool transparent = true;
    uint32_t fillRGBA = 0xFFFFFFFF;
};

/// A bitmap class as a value: its full dotted name (the cache key) and a way to make an
/// instance from an argument list (nullptr when what it makes is not bitmap data).
struct NxBitmapClass {
    std::string name;
    std::function<std::shared_ptr<aster::BitmapData>(const NxBitmapArguments&)> create;
};

}  // namespace nova
