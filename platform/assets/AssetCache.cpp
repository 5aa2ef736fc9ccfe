/*
 * Keeps two id-keyed maps of shared bitmaps and sounds. Storing under an id that is already
 * present replaces its entry, and looking up an absent id gives nullptr without inserting
 * anything.
 */
#include "platform/assets/AssetCache.hpp"

#include "platform/sound/Sound.hpp"

namespace aster {

bool AssetCache::hasBitmapData(const std::string& id) const { return bitmaps.contains(id); }

std::shared_ptr<BitmapData> AssetCache::getBitmapData(const std::string& id) const {
    const auto found = bitmaps.find(id);
    return found == bitmaps.end() ? nullptr : found->second;
}

void AssetCache::setBitmapData(const std::string& id, std::shared_ptr<BitmapData> bitmap) {
    // An old object replaced here lives on only where others still hold it.
    bitmaps[id] = std::move(bitmap);
}

// Erasing an id that is not cached does nothing.
void AssetCache::removeBitmapData(const std::string& id) { bitmaps.erase(id); }

std::shared_ptr<Sound> AssetCache::getSound(const std::string& id) const {
    const auto found = sounds.find(id);
    return found == sounds.end() ? nullptr : found->second;
}

void AssetCache::setSound(const std::string& id, std::shared_ptr<Sound> sound) { sounds[id] = std::move(sound); }

void AssetCache::clear() {
    bitmaps.clear();
    sounds.clear();
}

}  // namespace aster
