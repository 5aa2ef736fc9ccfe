#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace aster {
class AssetLibrary;
}

namespace game {

/// The game's fonts and asset libraries, registered with the platform when the program starts.
/// "default" is loaded before the game starts; the three music libraries are loaded on demand.
class ManifestResources {
public:
    ManifestResources() = delete;

    /// Library names, in the order their manifests are recorded.
    static constexpr const char* MUSIC_SS = "music_ss";
    static constexpr const char* MUSIC_EDM = "music_edm";
    static constexpr const char* MUSIC_METAL = "music_metal";
    static constexpr const char* DEFAULT = "default";
    /// The family name the game's font is registered and listed under.
    static constexpr const char* GAME_FONT = "Permanent Marker";
    static constexpr const char* GAME_FONT_FILE = "assets/fonts/PermanentMarker.ttf";

    /// `config` is the application's configuration object; its "rootPath" (made to end with "/")
    /// replaces the default "./". Registers the fonts, records the four manifest paths and
    /// chooses how "default" is preloaded. A font file that cannot be read is traced and skipped,
    /// so texts fall back to another font rather than the program stopping.
    static void init(const std::optional<nlohmann::json>& config = std::nullopt);

    /// The folder asset and manifest paths are relative to; ends with "/". None before `init`.
    inline static std::optional<std::string> rootPath;
    /// Libraries already present, handed to the preloader as they are.
    inline static std::vector<std::shared_ptr<aster::AssetLibrary>> preloadLibraries;
    /// Libraries the preloader loads by name, through their manifest paths.
    inline static std::vector<std::string> preloadLibraryNames;
};

}  // namespace game
