#pragma once

#include <cstdint>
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
///                   { "id": "logo.png", "embedded": "nova/images/logo/default.png" } ] }
///
/// `rootPath` (optional) is relative to the manifest's folder and every `path` to the root; a
/// missing `path` is the id itself; a missing `type` is implied by the extension; `embedded`
/// names a resource compiled into the program instead of a file.
class AssetLibrary {
public:
    struct Entry {
        AssetType type = AssetType::BINARY;
        /// A file path, or the name of an embedded resource.
        std::string source;
        bool embedded = false;
    };

    /// Throws aster::Error naming the manifest when it cannot be read or is not a manifest.
    [[nodiscard]] static std::shared_ptr<AssetLibrary> fromManifest(const std::string& manifestPath);
    /// `baseDir` is the folder relative paths start from. Throws aster::Error on a bad manifest.
    [[nodiscard]] static std::shared_ptr<AssetLibrary> fromJson(const std::string& text, const std::string& baseDir);

    void add(const std::string& id, Entry entry);
    [[nodiscard]] bool exists(const std::string& id, std::optional<AssetType> type = std::nullopt) const;
    [[nodiscard]] std::optional<AssetType> getType(const std::string& id) const;
    /// nullopt when the library has no such id; aster::Error when its file cannot be read.
    [[nodiscard]] std::optional<std::vector<uint8_t>> getBytes(const std::string& id) const;
    [[nodiscard]] std::vector<std::string> list() const;

private:
    std::map<std::string, Entry> entries;
};

}  // namespace aster
