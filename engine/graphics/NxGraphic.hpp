#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/INxDestroyable.hpp"
#include "engine/foundation/NxColor.hpp"
#include "engine/graphics/NxFrameCollectionType.hpp"
#include "engine/graphics/NxGraphicSource.hpp"

namespace aster {
class BitmapData;
}

namespace nova {

class NxFramesCollection;
class NxGraphicsShader;
class NxImageFrame;

/// One cached image: a bitmap, the key the bitmap cache keeps it under, a use count that decides
/// when it leaves the cache, the frame collections cut from it and its tile-mode shader.
/// Made through the static factories; always owned by a `std::shared_ptr`.
class NxGraphic : public INxDestroyable, public std::enable_shared_from_this<NxGraphic> {
public:
    NxGraphic(std::optional<std::string> key, std::shared_ptr<aster::BitmapData> bitmap,
              std::optional<bool> persist = std::nullopt);
    ~NxGraphic() override = default;

    /// The asset's graphic, or nullptr when the asset library has no such image.
    [[nodiscard]] static std::shared_ptr<NxGraphic> fromAssetKey(const std::string& source, bool unique = false,
                                                                 std::optional<std::string> key = std::nullopt,
                                                                 bool cache = true);
    [[nodiscard]] static std::shared_ptr<NxGraphic> fromClass(const NxBitmapClass& source, bool unique = false,
                                                              std::optional<std::string> key = std::nullopt,
                                                              bool cache = true);
    /// nullptr for a null bitmap.
    [[nodiscard]] static std::shared_ptr<NxGraphic> fromBitmapData(const std::shared_ptr<aster::BitmapData>& source,
                                                                   bool unique = false,
                                                                   std::optional<std::string> key = std::nullopt,
                                                                   bool cache = true);
    /// The source itself, or with `unique` a cached copy with its own bitmap.
    [[nodiscard]] static std::shared_ptr<NxGraphic> fromGraphic(const std::shared_ptr<NxGraphic>& source,
                                                                bool unique = false,
                                                                std::optional<std::string> key = std::nullopt);
    /// A solid-colour graphic, cached under "<width>x<height>:<signed colour>" unless keyed.
    [[nodiscard]] static std::shared_ptr<NxGraphic> fromRectangle(int32_t width, int32_t height, NxColor color,
                                                                  bool unique = false,
                                                                  std::optional<std::string> key = std::nullopt);
    /// A new graphic over the bitmap (a clone with `unique`), stored in the cache under `key`
    /// when `cache`, replacing whatever was there.
    static std::shared_ptr<NxGraphic> createGraphic(std::shared_ptr<aster::BitmapData> bitmap,
                                                    std::optional<std::string> key, bool unique = false,
                                                    bool cache = true);

    /// An empty value changes nothing.
    std::shared_ptr<aster::BitmapData> set_bitmap(std::shared_ptr<aster::BitmapData> value);
    [[nodiscard]] int32_t get_useCount() const { return _useCount; }
    /// At 0 or below, while destroy-on-no-use and not persistent, the graphic leaves the cache
    /// and is destroyed first.
    int32_t set_useCount(int32_t value);
    [[nodiscard]] bool get_destroyOnNoUse() const { return _destroyOnNoUse; }
    bool set_destroyOnNoUse(bool value);
    /// The collection of one frame over the whole bitmap, made on first use.
    [[nodiscard]] std::shared_ptr<NxImageFrame> get_imageFrame();
    /// Registers a collection under its type; one without type is ignored.
    void addFrameCollection(const std::shared_ptr<NxFramesCollection>& collection);
    /// Takes a destroyed collection out of the registry.
    void removeFrameCollection(const NxFramesCollection* collection);
    /// A fresh bitmap from the graphic's class or asset, cloned when `unique`; nullptr when the
    /// source is gone.
    [[nodiscard]] std::shared_ptr<aster::BitmapData> getBitmapFromSystem() const;
    /// Releasing pixels is not supported here: the bitmap stays.
    void dump() {}
    void undump();
    void onContext();
    void onAssetsReload();
    /// Disposes the bitmap and drops the key, shader and collections. Does not touch the cache.
    void destroy() override;

    inline static bool defaultPersist = false;

    std::optional<std::string> key;
    /// Written through `set_bitmap`; still refers to the disposed bitmap after `destroy`.
    std::shared_ptr<aster::BitmapData> bitmap;
    int32_t width = 0;
    int32_t height = 0;
    std::optional<std::string> assetsKey;
    std::optional<NxBitmapClass> assetsClass;
    bool persist = false;
    bool isDumped = false;
    std::shared_ptr<NxGraphicsShader> shader;
    std::map<NxFrameCollectionType, std::vector<std::shared_ptr<NxFramesCollection>>> frameCollections;
    bool unique = false;
    std::shared_ptr<NxImageFrame> _imageFrame;
    int32_t _useCount = 0;
    bool _destroyOnNoUse = true;
};

}  // namespace nova
