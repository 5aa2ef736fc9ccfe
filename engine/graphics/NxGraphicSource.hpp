#pragma once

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

/// A bitmap class as a value: its full dotted name (the cache key) and a way to make an
/// instance with no arguments (nullptr when what it makes is not bitmap data).
struct NxBitmapClass {
    std::string name;
    std::function<std::shared_ptr<aster::BitmapData>()> create;
};

}  // namespace nova
