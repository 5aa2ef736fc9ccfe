#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/AssetType.hpp"

namespace aster {

/// A named set of assets described by a JSON manifest:
///
///     { "rootPath": "..",
///       "assets": [ { "id": "images/a.png", "path": "assets/images/a.png", "type": "IMAGE" },
///                   { "id": "logo.png", "embedded": "nova/images/logo/default.png" },
///                   { "id": "fonts/m.ttf", "type": "FONT", "fontName": "Marker" } ] }
///
/// `rootPath` (optional) is relative to the manifest's folder and every `path` to the root; a
/// missing `path` is the id itself; a missing `type` is implied by the extension (IMAGE, SOUND,
/// MUSIC, FONT, TEXT or BINARY); `embedded` names a resource compiled into the program instead of
/// a file; `fontName` (fonts only) is the family name texts know the font by.
class AssetLibrary {
public:
    struct Entry {
        AssetType type = AssetType::BINARY;
        /// A file path, or the name of an embedded resource.
        std::string source;
        bool embedded = false;
    };

    /// `preload` progress: bytes read so far and in all; returning false stops the load.
    using PreloadProgress = std::function<bool(int64_t loaded, int64_t total)>;

    /// Throws aster::Error naming the manifest when it cannot be read or is not a manifest.
    [[nodiscard]] static std::shared_ptr<AssetLibrary> fromManifest(const std::string& manifestPath);
    /// `baseDir` is the folder relative paths start from. Throws aster::Error on a bad manifest.
    [[nodiscard]] static std::shared_ptr<AssetLibrary> fromJson(const std::string& text, const std::string& baseDir);

    /// Adds or replaces an entry; bytes preloaded for the id are dropped.
    void add(const std::string& id, Entry entry);

    [[nodiscard]] bool exists(const std::string& id, std::optional<AssetType> type = std::nullopt) const;
    [[nodiscard]] std::optional<AssetType> getType(const std::string& id) const;
    /// nullopt when the library has no such id; aster::Error when its file cannot be read.
    [[nodiscard]] std::optional<std::vector<uint8_t>> getBytes(const std::string& id) const;
    /// The bytes `preload` read for the id, shared rather than copied; nullptr when it has not
    /// read them.
    [[nodiscard]] std::shared_ptr<const std::vector<uint8_t>> preloadedBytes(const std::string& id) const;
    [[nodiscard]] std::vector<std::string> list() const;
    /// The family name the manifest gives a font, or nullopt.
    [[nodiscard]] std::optional<std::string> getFontName(const std::string& id) const;

    /// Reads every file entry's bytes into memory, reporting progress after each chunk read
    /// (the first report is 0 of the total, the last the total). Embedded entries are already
    /// in memory and count nothing. Throws aster::Error naming the file when one cannot be read.
    /// Returns false when `progress` asked to stop; entries read so far keep their bytes.
    bool preload(const PreloadProgress& progress);
    /// Total bytes of the files `preload` reads, measured now. Throws aster::Error naming a file
    /// that is missing.
    [[nodiscard]] int64_t fileBytes() const;

private:
    std::map<std::string, Entry> entries;
    std::map<std::string, std::string> fontNames;
    /// Files' bytes once `preload` has read them; other files are read on demand.
    std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> preloaded;
};

}  // namespace aster
