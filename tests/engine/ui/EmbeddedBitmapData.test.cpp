/*
 * Tests images built from embedded resources: each class looks up the resource named in its
 * resourceName when it is constructed, decodes it and takes its size from the image, not from the
 * constructor arguments. A missing or undecodable resource gives an empty bitmap without throwing.
 * A class can also be passed as a value that creates the same bitmap.
 */
#include "engine/ui/EmbeddedBitmapData.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/GraphicLogo.hpp"
#include "engine/ui/GraphicVirtualInput.hpp"
#include "platform/assets/EmbeddedResources.hpp"

using namespace nova;

namespace {

/// An image class whose resource name each test sets.
class ProbeImage : public EmbeddedBitmapData<ProbeImage> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;
    // Each class sets its own resourceName; the tests below change this one before every
    // construction.
    static constexpr const char* className = "test.ProbeImage";
    inline static std::string resourceName;
};

// Bytes registered as a resource that the last failing case is expected not to decode.
const uint8_t kNotAnImage[] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};

TEST(EmbeddedBitmapData, TheSystemImagesAreStoredUnderTheirResourceNames) {
    EXPECT_EQ(GraphicLogo::resourceName, "__ASSET__:bitmap_nova_system_GraphicLogo");
    EXPECT_EQ(GraphicVirtualInput::resourceName, "__ASSET__:bitmap_nova_system_GraphicVirtualInput");
    // Registration must run before the system images can be found by name.
    NxAssets::registerEmbeddedAssets();
    EXPECT_TRUE(aster::EmbeddedResources::has(GraphicLogo::resourceName));
    EXPECT_TRUE(aster::EmbeddedResources::has(GraphicVirtualInput::resourceName));
}

TEST(EmbeddedBitmapData, TheImageGivesTheSizeWhateverTheArgumentsSay) {
    // The 640 and 7 are ignored; the decoded image is 100 by 100.
    const GraphicLogo asked(640, 7);
    EXPECT_EQ(asked.width(), 100);
    EXPECT_EQ(asked.height(), 100);
    // The logo's middle is its green piece, its top-left corner the yellow one, and the middle of
    // each side is left clear.
    EXPECT_EQ(asked.getPixel32(50, 50), 0xFF00B922u);
    EXPECT_EQ(asked.getPixel32(3, 3), 0xFFFFC132u);
    EXPECT_EQ(asked.getPixel32(96, 3), 0xFFF5274Eu);
    EXPECT_EQ(asked.getPixel32(3, 96), 0xFF3641FFu);
    EXPECT_EQ(asked.getPixel32(96, 96), 0xFF04CDFBu);
    // Shifting right by 24 keeps only the alpha byte, which is 0 there.
    EXPECT_EQ(asked.getPixel32(50, 2) >> 24, 0u);
}

TEST(EmbeddedBitmapData, EachObjectDecodesItsOwnPixels) {
    GraphicLogo first;
    const GraphicLogo second;
    // Writing a pixel of one object leaves another object of the same class unchanged.
    first.setPixel32(50, 50, 0xFF000000);
    EXPECT_EQ(second.getPixel32(50, 50), 0xFF00B922u);
}

TEST(EmbeddedBitmapData, AMissingOrUndecodableResourceGivesAnEmptyBitmapWithoutAnError) {
    aster::EmbeddedResources::add("test/not-an-image", kNotAnImage);
    // A name with no resource, an empty name and a resource that is not an image.
    const char* const names[] = {"__ASSET__:bitmap_nowhere", "", "test/not-an-image"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ProbeImage::resourceName = name;
        std::shared_ptr<ProbeImage> image;
        ASSERT_NO_THROW(image = std::make_shared<ProbeImage>(100, 100));
        EXPECT_EQ(image->width(), 0);
        EXPECT_EQ(image->height(), 0);
        EXPECT_TRUE(image->pixels().empty());
    }
}

TEST(EmbeddedBitmapData, RenamingTheResourceOfAClassChangesWhatItDecodes) {
    // resourceName is read at construction, so it is put back before the next object is made and
    // before anything else reads it.
    const std::string saved = GraphicLogo::resourceName;
    GraphicLogo::resourceName = "__ASSET__:bitmap_nowhere";
    const GraphicLogo renamed;
    GraphicLogo::resourceName = saved;
    const GraphicLogo restored;
    EXPECT_EQ(renamed.width(), 0);
    EXPECT_EQ(restored.width(), 100);
}

TEST(EmbeddedBitmapData, AClassPassedAsAValueMakesTheSameBitmapAsItsConstructor) {
    const NxBitmapClass logoClass = GraphicLogo::asClass();
    EXPECT_EQ(logoClass.name, "nova.system.GraphicLogo");
    // The class value creates through the same constructor, so the bitmap matches one built
    // directly.
    const auto made = logoClass.create({0, 0});
    const GraphicLogo constructed(0, 0);
    ASSERT_TRUE(made);
    EXPECT_NE(dynamic_cast<GraphicLogo*>(made.get()), nullptr);
    EXPECT_TRUE(made->transparent());
    EXPECT_EQ(made->width(), constructed.width());
    EXPECT_TRUE(std::equal(made->pixels().begin(), made->pixels().end(), constructed.pixels().begin(),
                           constructed.pixels().end()));
}

}  // namespace
