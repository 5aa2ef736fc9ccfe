#include "platform/assets/AssetCache.hpp"

namespace aster {

bool AssetCache::hasBitmapData(const std::string& id) const { return bitmaps.contains(id); }

std::shared_ptr<BitmapData> AssetCache::getBitmapData(const std::string& id) const {
    const auto found = bitmaps.find(id);
    return found == bitmaps.end() ? nullptr : found->second;
}

void AssetCache::setBitmapData(const std::string& id, std::shared_ptr<BitmapData> bitmap) {
    bitmaps[id] = std::move(bitmap);
}

void AssetCache::removeBitmapData(const std::string& id) { bitmaps.erase(id); }

void AssetCache::clear() { bitmaps.clear(); }

}  // namespace aster
