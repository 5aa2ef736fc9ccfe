/*
 * Maps asset types to and from manifest names and file extensions, and decides which stored types
 * can answer a request for another type.
 */
#include "platform/assets/AssetType.hpp"

#include <algorithm>
#include <cctype>

namespace aster {

std::optional<AssetType> assetTypeFromName(const std::string& name) {
    // Names are matched exactly and are case-sensitive: "image" or " IMAGE" gives nullopt.
    if (name == "BINARY") return AssetType::BINARY;
    if (name == "FONT") return AssetType::FONT;
    if (name == "IMAGE") return AssetType::IMAGE;
    if (name == "MUSIC") return AssetType::MUSIC;
    if (name == "SOUND") return AssetType::SOUND;
    if (name == "TEXT") return AssetType::TEXT;
    return std::nullopt;
}

AssetType assetTypeFromPath(const std::string& path) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    // A dot before the last slash belongs to a directory, so "maps.v2/level" has no extension and
    // is BINARY, as is "readme".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return AssetType::BINARY;
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == "png" || ext == "jpg" || ext == "jpeg") return AssetType::IMAGE;
    // No extension gives MUSIC; assetTypeServes lets these SOUND files answer music requests.
    if (ext == "ogg" || ext == "wav" || ext == "mp3") return AssetType::SOUND;
    if (ext == "ttf" || ext == "otf") return AssetType::FONT;
    if (ext == "txt" || ext == "json" || ext == "xml" || ext == "csv") return AssetType::TEXT;
    return AssetType::BINARY;
}

bool assetTypeServes(AssetType actual, AssetType wanted) {
    // Only a BINARY request accepts every type; an actual BINARY file serves nothing else, so a
    // ".dat" asked for as IMAGE is refused.
    if (wanted == AssetType::BINARY || actual == wanted) return true;
    const auto audio = [](AssetType t) { return t == AssetType::SOUND || t == AssetType::MUSIC; };
    return audio(actual) && audio(wanted);
}

}  // namespace aster
