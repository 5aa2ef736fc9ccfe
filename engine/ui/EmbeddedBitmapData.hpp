#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/NxAssets.hpp"
#include "engine/graphics/NxGraphicSource.hpp"
#include "platform/assets/EmbeddedResources.hpp"
#include "platform/bitmap/BitmapData.hpp"

namespace nova {

/// The resource name of an image class: "__ASSET__:bitmap_" and the class's dotted path with
/// "_" for every ".".
[[nodiscard]] inline std::string embeddedBitmapName(std::string_view className) {
    std::string name = "__ASSET__:bitmap_" + std::string(className);
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

/// Base of the image classes compiled into the program. `Self` gives its dotted path in
/// `static constexpr const char* className` and the name of its image in a static
/// `std::string resourceName`; every construction looks that name up among the embedded
/// resources and decodes the bytes anew, so two objects share no pixels. A name that nothing is
/// registered under, or bytes that are no image, leave a 0 x 0 bitmap without pixels: nothing
/// is raised.
template <class Self>
class EmbeddedBitmapData : public aster::BitmapData {
public:
    /// Width, height and fill colour are not used: the image gives the size and the pixels.
    explicit EmbeddedBitmapData(int32_t width = 0, int32_t height = 0, bool transparent = true,
                                uint32_t fillRGBA = 0xFFFFFFFF)
        : aster::BitmapData(Unsized{}, transparent) {
        (void)width;
        (void)height;
        (void)fillRGBA;
        NxAssets::registerEmbeddedAssets();
        if (const auto bytes = aster::EmbeddedResources::get(Self::resourceName)) takeImage(*bytes);
    }

    /// The class as a value: what it makes is constructed with the argument list it is given.
    [[nodiscard]] static NxBitmapClass asClass() {
        return {Self::className, [](const NxBitmapArguments& arguments) {
                    return std::make_shared<Self>(arguments.width, arguments.height, arguments.transparent,
                                                  arguments.fillRGBA);
                }};
    }
};

}  // namespace nova
