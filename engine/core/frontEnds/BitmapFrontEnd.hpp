#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/foundation/NxColor.hpp"
#include "engine/graphics/NxGraphicSource.hpp"

namespace aster {
class BitmapData;
class Event;
}  // namespace aster

namespace nova {

class NxGraphic;

/// The graphics cache: one graphic per key, shared by everything that shows the same image.
/// Keys are asset ids, bitmap class names, "<w>x<h>:<signed colour>" for solid rectangles, or a
/// base word with one cache-wide counter appended ("pixels", "pixels1", "text2" ...).
class BitmapFrontEnd {
public:
    /// Starts empty, with the engine's embedded default assets registered on the platform.
    BitmapFrontEnd();

    /// The cached graphic for a graphic, a bitmap or an asset id; nullptr when the asset
    /// library has no such image (or the source is null).
    std::shared_ptr<NxGraphic> add(const NxGraphicSource& graphic, bool unique = false,
                                   std::optional<std::string> key = std::nullopt);
    std::shared_ptr<NxGraphic> create(int32_t width, int32_t height, NxColor color, bool unique = false,
                                      std::optional<std::string> key = std::nullopt);
    /// The caller's key over the system key; made unique when asked or when there is none.
    [[nodiscard]] std::string generateKey(const std::optional<std::string>& systemKey,
                                          const std::optional<std::string>& userKey, bool unique = false);
    /// `baseKey` ("pixels" when absent) while it is free, else the base with the next free
    /// number of the shared counter.
    [[nodiscard]] std::string getUniqueKey(std::optional<std::string> baseKey = std::nullopt);
    /// The first key whose graphic holds this very bitmap object.
    [[nodiscard]] std::optional<std::string> findKeyForBitmap(const std::shared_ptr<aster::BitmapData>& bitmap) const;
    /// Takes the graphic's key out of both caches, then destroys the graphic.
    void remove(const std::shared_ptr<NxGraphic>& graphic);
    void removeByKey(const std::optional<std::string>& key);
    /// Only at a use count of exactly 0, and never for a persistent graphic.
    void removeIfNoUse(const std::shared_ptr<NxGraphic>& graphic);
    /// Drops every graphic that is not persistent and has no user.
    void clearCache();
    /// Empties the cache, persistent graphics included.
    void reset();
    /// Reloads graphics whose bitmaps were dumped, once the rendering context is back.
    void onContext();
    /// Reloads graphics made from assets when the asset libraries change.
    void onAssetsReload();
    void onAssetsReload(aster::Event& event);

    /// Ordered by key, so walks and `findKeyForBitmap` are deterministic.
    std::map<std::string, std::shared_ptr<NxGraphic>> _cache;
    int32_t _lastUniqueKeyIndex = 0;

private:
    [[nodiscard]] bool isTaken(const std::string& key) const;
    /// Drops the key from the platform's asset cache and from this one.
    void takeOut(const std::string& key);
};

}  // namespace nova
