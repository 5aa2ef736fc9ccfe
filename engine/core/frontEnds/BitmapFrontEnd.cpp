/*
 * Keeps one graphic per string key in an ordered map and hands out those keys. `add` and `create`
 * pass straight to the NxGraphic factories. `generateKey` and `getUniqueKey` choose keys, testing
 * them with `isTaken`. Every removal goes through `takeOut`, which drops the key from the
 * platform's asset cache and from this map before the graphic is destroyed. The bulk walks work
 * over a copied list of keys, so entries can be erased or skipped while they run.
 */
#include "engine/core/frontEnds/BitmapFrontEnd.hpp"

#include <vector>

#include "engine/core/NxAssets.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/assets/Assets.hpp"

namespace nova {

namespace {
// Copies the keys up front, so the loops below can erase entries from `_cache` without breaking
// their own iteration.
std::vector<std::string> keysOf(const std::map<std::string, std::shared_ptr<NxGraphic>>& cache) {
    std::vector<std::string> keys;
    keys.reserve(cache.size());
    for (const auto& entry : cache) keys.push_back(entry.first);
    return keys;
}
}  // namespace

BitmapFrontEnd::BitmapFrontEnd() {
    // The cache starts empty, so `reset` here walks no keys and changes nothing.
    NxAssets::registerEmbeddedAssets();
    _lastUniqueKeyIndex = 0;
    reset();
}

std::shared_ptr<NxGraphic> BitmapFrontEnd::add(const NxGraphicSource& graphic, bool unique,
                                               std::optional<std::string> key) {
    if (const auto* source = std::get_if<std::shared_ptr<NxGraphic>>(&graphic))
        return NxGraphic::fromGraphic(*source, unique, std::move(key));
    if (const auto* source = std::get_if<std::shared_ptr<aster::BitmapData>>(&graphic))
        return NxGraphic::fromBitmapData(*source, unique, std::move(key));
    return NxGraphic::fromAssetKey(std::get<std::string>(graphic), unique, std::move(key));
}

std::shared_ptr<NxGraphic> BitmapFrontEnd::create(int32_t width, int32_t height, NxColor color, bool unique,
                                                  std::optional<std::string> key) {
    return NxGraphic::fromRectangle(width, height, color, unique, std::move(key));
}

std::string BitmapFrontEnd::generateKey(const std::optional<std::string>& systemKey,
                                        const std::optional<std::string>& userKey, bool unique) {
    // The caller's key wins: with systemKey "a.png" and userKey "hero", the result is "hero".
    std::optional<std::string> key = userKey ? userKey : systemKey;
    // With neither key given, `getUniqueKey` falls back to the base "pixels".
    if (unique || !key) return getUniqueKey(key);
    return *key;
}

std::string BitmapFrontEnd::getUniqueKey(std::optional<std::string> baseKey) {
    const std::string base = baseKey.value_or("pixels");
    if (!isTaken(base)) return base;
    // One counter serves every base and only ever rises. If it stands at 3 and "text" is taken,
    // the first try is "text4", even when "text1" is free.
    int32_t i = _lastUniqueKeyIndex;
    std::string candidate;
    do {
        ++i;
        candidate = base + std::to_string(i);
    } while (isTaken(candidate));
    _lastUniqueKeyIndex = i;
    return candidate;
}

std::optional<std::string> BitmapFrontEnd::findKeyForBitmap(const std::shared_ptr<aster::BitmapData>& bitmap) const {
    if (!bitmap) return std::nullopt;
    for (const auto& [key, graphic] : _cache) {
        // This compares pointer identity, not pixel content; the first match in key order wins.
        if (graphic && graphic->bitmap == bitmap) return key;
    }
    return std::nullopt;
}

void BitmapFrontEnd::remove(const std::shared_ptr<NxGraphic>& graphic) {
    if (!graphic) return;
    // A graphic without a key is still destroyed, though no cache entry is touched.
    if (graphic->key) takeOut(*graphic->key);
    graphic->destroy();
}

void BitmapFrontEnd::removeByKey(const std::optional<std::string>& key) {
    if (!key) return;
    const auto found = _cache.find(*key);
    // Held here: taking the key out may drop the cache's reference, the last one.
    const std::shared_ptr<NxGraphic> graphic = found == _cache.end() ? nullptr : found->second;
    takeOut(*key);
    if (graphic) graphic->destroy();
}

void BitmapFrontEnd::removeIfNoUse(const std::shared_ptr<NxGraphic>& graphic) {
    // A use count above zero or the persist flag keeps the graphic; a null pointer does nothing.
    if (graphic && graphic->get_useCount() == 0 && !graphic->persist) remove(graphic);
}

void BitmapFrontEnd::clearCache() {
    for (const auto& key : keysOf(_cache)) {
        const auto found = _cache.find(key);
        if (found == _cache.end() || !found->second) continue;
        const auto graphic = found->second;
        // This is the same rule as `removeIfNoUse`, applied inline; null entries were already
        // skipped above.
        if (graphic->persist || graphic->get_useCount() >= 1) continue;
        takeOut(key);
        graphic->destroy();
    }
}

void BitmapFrontEnd::reset() {
    // `removeByKey` ignores `persist` and use counts, so every entry goes.
    for (const auto& key : keysOf(_cache)) removeByKey(key);
}

void BitmapFrontEnd::onContext() {
    for (const auto& key : keysOf(_cache)) {
        const auto found = _cache.find(key);
        if (found == _cache.end() || !found->second) continue;
        const auto graphic = found->second;
        // Only graphics whose bitmap was dumped are told that the context is back.
        if (graphic->isDumped) graphic->onContext();
    }
}

void BitmapFrontEnd::onAssetsReload() {
    for (const auto& key : keysOf(_cache)) {
        const auto found = _cache.find(key);
        if (found == _cache.end() || !found->second) continue;
        const auto graphic = found->second;
        // Only graphics made from an asset key or an asset class are reloaded.
        if (graphic->assetsKey || graphic->assetsClass) graphic->onAssetsReload();
    }
}

// The event's contents are ignored.
void BitmapFrontEnd::onAssetsReload(aster::Event&) { onAssetsReload(); }

bool BitmapFrontEnd::isTaken(const std::string& key) const {
    const auto found = _cache.find(key);
    // A key whose entry holds null counts as free, so it can be reused.
    return found != _cache.end() && found->second;
}

void BitmapFrontEnd::takeOut(const std::string& key) {
    aster::Assets::cache().removeBitmapData(key);
    _cache.erase(key);
}

}  // namespace nova
