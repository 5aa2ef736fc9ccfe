/*
 * Creates, caches and refreshes graphics. Most from* factories build a key with
 * NxG::bitmap->generateKey and return the graphic already cached under it. Otherwise they load or
 * build a bitmap and pass it to createGraphic, which clones it for unique graphics and stores the
 * result under the key. Graphics made from an asset id or a class keep that source, so undump can
 * reload their pixels later. The use-count and destroy-on-no-use setters take unused graphics out
 * of the cache. Frame collections enter and leave the graphic's registry by type.
 */
#include "engine/graphics/NxGraphic.hpp"

#include <algorithm>

#include "engine/core/NxG.hpp"
#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/foundation/NxRect.hpp"
#include "engine/graphics/NxFramesCollection.hpp"
#include "engine/graphics/NxGraphicsShader.hpp"
#include "engine/graphics/NxImageFrame.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/bitmap/BitmapData.hpp"

namespace nova {

namespace {
// Looks the key up without inserting anything, and gives nullptr when nothing is stored under it.
std::shared_ptr<NxGraphic> cachedUnder(const std::string& key) {
    const auto& cache = NxG::bitmap->_cache;
    const auto found = cache.find(key);
    return found == cache.end() ? nullptr : found->second;
}

// Returns nullptr when the asset library has no image under the id, before any load is tried.
std::shared_ptr<aster::BitmapData> loadAsset(const std::string& id) {
    if (!aster::Assets::exists(id, aster::AssetType::IMAGE)) return nullptr;
    return aster::Assets::getBitmapData(id, false);
}
}  // namespace

NxGraphic::NxGraphic(std::optional<std::string> newKey, std::shared_ptr<aster::BitmapData> newBitmap,
                     std::optional<bool> newPersist)
    : key(std::move(newKey)), persist(newPersist.value_or(defaultPersist)) {
    // set_bitmap ignores null, so a graphic built over a null bitmap keeps width and height at 0.
    set_bitmap(std::move(newBitmap));
    shader = std::make_shared<NxGraphicsShader>();
}

std::shared_ptr<NxGraphic> NxGraphic::createGraphic(std::shared_ptr<aster::BitmapData> newBitmap,
                                                    std::optional<std::string> newKey, bool newUnique, bool cache) {
    // The clone is made before caching, so a unique graphic does not share pixels with the
    // caller's bitmap.
    if (newUnique && newBitmap) newBitmap = newBitmap->clone();
    // An uncached graphic gets no key even when one was passed, and its unique flag stays false.
    if (!cache) return std::make_shared<NxGraphic>(std::nullopt, std::move(newBitmap));
    auto graphic = std::make_shared<NxGraphic>(std::move(newKey), std::move(newBitmap));
    graphic->unique = newUnique;
    // This overwrites any graphic already stored under the key; the factories look the key up
    // first when they want reuse.
    if (graphic->key) NxG::bitmap->_cache[*graphic->key] = graphic;
    return graphic;
}

std::shared_ptr<NxGraphic> NxGraphic::fromAssetKey(const std::string& source, bool newUnique,
                                                   std::optional<std::string> newKey, bool cache) {
    // The uncached path loads again on every call and records no asset id, so undump cannot reload
    // such a graphic.
    if (!cache) {
        auto loaded = loadAsset(source);
        return loaded ? createGraphic(std::move(loaded), std::move(newKey), newUnique, false) : nullptr;
    }
    const std::string cacheKey = NxG::bitmap->generateKey(source, newKey, newUnique);
    if (auto cached = cachedUnder(cacheKey)) return cached;
    auto loaded = loadAsset(source);
    if (!loaded) return nullptr;
    auto graphic = createGraphic(std::move(loaded), cacheKey, newUnique, true);
    // getBitmapFromSystem uses this to reload from the same asset.
    graphic->assetsKey = source;
    return graphic;
}

std::shared_ptr<NxGraphic> NxGraphic::fromClass(const NxBitmapClass& source, bool newUnique,
                                                std::optional<std::string> newKey, bool cache) {
    // The bitmap is built lazily, so a cache hit never creates one. A class with no create
    // function yields a graphic over a null bitmap.
    const auto instance = [&source] { return source.create ? source.create({0, 0}) : nullptr; };
    if (!cache) return createGraphic(instance(), std::move(newKey), newUnique, false);
    const std::string cacheKey = NxG::bitmap->generateKey(source.name, newKey, newUnique);
    if (auto cached = cachedUnder(cacheKey)) return cached;
    auto graphic = createGraphic(instance(), cacheKey, newUnique, true);
    graphic->assetsClass = source;
    return graphic;
}

std::shared_ptr<NxGraphic> NxGraphic::fromBitmapData(const std::shared_ptr<aster::BitmapData>& source, bool newUnique,
                                                     std::optional<std::string> newKey, bool cache) {
    if (!source) return nullptr;
    if (!cache) return createGraphic(source, std::move(newKey), newUnique, false);
    const auto found = NxG::bitmap->findKeyForBitmap(source);
    std::optional<std::string> foundAssetsKey;
    std::optional<NxBitmapClass> foundAssetsClass;
    // If this bitmap is already cached under some key, the new graphic inherits that graphic's
    // asset source and can reload the same pixels later.
    if (found) {
        if (auto holder = cachedUnder(*found)) {
            foundAssetsKey = holder->assetsKey;
            foundAssetsClass = holder->assetsClass;
        }
    }
    const std::string cacheKey = NxG::bitmap->generateKey(found, newKey, newUnique);
    if (auto cached = cachedUnder(cacheKey)) return cached;
    auto graphic = createGraphic(source, cacheKey, newUnique, true);
    graphic->assetsKey = std::move(foundAssetsKey);
    graphic->assetsClass = std::move(foundAssetsClass);
    return graphic;
}

std::shared_ptr<NxGraphic> NxGraphic::fromGraphic(const std::shared_ptr<NxGraphic>& source, bool newUnique,
                                                  std::optional<std::string> newKey) {
    // Without unique, the same graphic comes back. With unique, no cache lookup is made first, and
    // the clone replaces any entry under the generated key.
    if (!newUnique || !source) return source;
    const std::string cacheKey = NxG::bitmap->generateKey(source->key, newKey, true);
    auto graphic = createGraphic(source->bitmap, cacheKey, true, true);
    graphic->unique = true;
    graphic->assetsClass = source->assetsClass;
    graphic->assetsKey = source->assetsKey;
    return graphic;
}

std::shared_ptr<NxGraphic> NxGraphic::fromRectangle(int32_t rectWidth, int32_t rectHeight, NxColor color,
                                                    bool newUnique, std::optional<std::string> newKey) {
    // For example, 16 by 8 in colour 0xFFFF0000 gives the system key "16x8:-65536", because the
    // colour is printed as a signed 32-bit number.
    const std::string systemKey = std::to_string(rectWidth) + "x" + std::to_string(rectHeight) + ":" +
                                  std::to_string(static_cast<int32_t>(static_cast<uint32_t>(color)));
    const std::string cacheKey = NxG::bitmap->generateKey(systemKey, newKey, newUnique);
    if (auto cached = cachedUnder(cacheKey)) return cached;
    auto pixels = std::make_shared<aster::BitmapData>(rectWidth, rectHeight, true, static_cast<uint32_t>(color));
    // newUnique only shapes the cache key. The fresh pixels are not cloned, and the graphic keeps
    // unique false.
    return createGraphic(std::move(pixels), cacheKey, false, true);
}

std::shared_ptr<aster::BitmapData> NxGraphic::set_bitmap(std::shared_ptr<aster::BitmapData> value) {
    if (!value) return value;
    bitmap = std::move(value);
    width = bitmap->width();
    height = bitmap->height();
    return bitmap;
}

int32_t NxGraphic::set_useCount(int32_t value) {
    // The cache may hold the only reference; keep the graphic alive until the count is stored.
    const auto self = shared_from_this();
    // The graphic leaves the cache before the new count is stored. A persistent graphic, or one
    // with destroy-on-no-use off, stays cached at any count.
    if (value <= 0 && _destroyOnNoUse && !persist) NxG::bitmap->remove(self);
    _useCount = value;
    return value;
}

bool NxGraphic::set_destroyOnNoUse(bool value) {
    const auto self = shared_from_this();
    // Turning the flag on for a graphic already at zero uses removes it at once. Unlike
    // set_useCount, this path also requires a key.
    if (value && _useCount <= 0 && key && !persist) NxG::bitmap->remove(self);
    _destroyOnNoUse = value;
    return value;
}

std::shared_ptr<NxImageFrame> NxGraphic::get_imageFrame() {
    // The frame covers the bitmap at the size known now. A later set_bitmap with another size does
    // not rebuild it.
    if (!_imageFrame) _imageFrame = NxImageFrame::fromRectangle(shared_from_this(), NxRect::get(0, 0, width, height));
    return _imageFrame;
}

void NxGraphic::addFrameCollection(const std::shared_ptr<NxFramesCollection>& collection) {
    // Untyped collections are never stored, so no lookup by type can find them.
    if (!collection || !collection->type) return;
    frameCollections[*collection->type].push_back(collection);
}

void NxGraphic::removeFrameCollection(const NxFramesCollection* collection) {
    if (!collection) return;
    for (auto& [type, list] : frameCollections) {
        // Entries are matched by address. Type lists emptied here stay in the map.
        std::erase_if(list, [collection](const auto& entry) { return entry.get() == collection; });
    }
    // The image-frame collection is dropped too, so get_imageFrame builds a new one after it has
    // been destroyed.
    if (_imageFrame.get() == collection) _imageFrame = nullptr;
}

std::shared_ptr<aster::BitmapData> NxGraphic::getBitmapFromSystem() const {
    std::shared_ptr<aster::BitmapData> fresh;
    // A class source takes precedence over an asset id when both are set.
    if (assetsClass) {
        if (assetsClass->create) fresh = assetsClass->create({0, 0});
    } else if (assetsKey) {
        fresh = loadAsset(*assetsKey);
    }
    // A unique graphic gets its own copy, so a reload does not share pixels with other graphics
    // built from the same source.
    if (fresh && unique) fresh = fresh->clone();
    return fresh;
}

void NxGraphic::undump() {
    // If no fresh bitmap can be had, the current one stays, but the graphic is still marked as not
    // dumped.
    if (auto fresh = getBitmapFromSystem()) set_bitmap(std::move(fresh));
    isDumped = false;
}

void NxGraphic::onContext() {
    if (isDumped) undump();
}

void NxGraphic::onAssetsReload() {
    // Graphics with no recorded source keep their pixels as they are.
    if (!assetsClass && !assetsKey) return;
    undump();
}

void NxGraphic::destroy() {
    NxDestroyUtil::dispose(bitmap);
    shader = nullptr;
    key.reset();
    assetsKey.reset();
    assetsClass.reset();
    _imageFrame = nullptr;
    // Only this graphic's references to its collections are dropped; the collections are not
    // destroyed here.
    if (frameCollections.empty()) return;
    frameCollections.clear();
}

}  // namespace nova
