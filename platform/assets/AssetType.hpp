#pragma once

#include <optional>
#include <string>

namespace aster {

/// What an asset holds; a manifest entry states it, or its file extension implies it.
enum class AssetType { BINARY, FONT, IMAGE, MUSIC, SOUND, TEXT };

/// "IMAGE" and the like; nullopt for any other text.
[[nodiscard]] std::optional<AssetType> assetTypeFromName(const std::string& name);
/// The type a file extension implies: images, sounds, fonts and text files; BINARY otherwise.
[[nodiscard]] AssetType assetTypeFromPath(const std::string& path);
/// Whether an asset of type `actual` can be served to a request for `wanted`: every asset can be
/// read as bytes, and sounds and music are the same kind of data.
[[nodiscard]] bool assetTypeServes(AssetType actual, AssetType wanted);

}  // namespace aster
