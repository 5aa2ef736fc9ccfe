#pragma once

#include <map>
#include <memory>
#include <string>

namespace aster {

class BitmapData;
class Sound;

/// Decoded assets kept by id, so that repeated lookups share one object.
class AssetCache {
public:
    [[nodiscard]] bool hasBitmapData(const std::string& id) const;
    /// nullptr when nothing is cached under `id`.
    [[nodiscard]] std::shared_ptr<BitmapData> getBitmapData(const std::string& id) const;
    void setBitmapData(const std::string& id, std::shared_ptr<BitmapData> bitmap);
    /// Forgets the bitmap under `id`; the bitmap itself is left to whoever still holds it.
    void removeBitmapData(const std::string& id);
    /// nullptr when no sound is cached under `id`.
    [[nodiscard]] std::shared_ptr<Sound> getSound(const std::string& id) const;
    void setSound(const std::string& id, std::shared_ptr<Sound> sound);
    void clear();

    /// When false, lookups neither read nor fill the cache.
    bool enabled = true;

private:
    std::map<std::string, std::shared_ptr<BitmapData>> bitmaps;
    std::map<std::string, std::shared_ptr<Sound>> sounds;
};

}  // namespace aster
