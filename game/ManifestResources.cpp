/*
 * Prepares the program's resource sources before preloading. It clears the lists and settles
 * `rootPath`, then registers the game font and the engine fonts. Next it records each library's
 * manifest path under `rootPath`. Last, it decides whether "default" is handed to the preloader as
 * a library already present or is queued to load by name. Calling it again starts from empty
 * lists.
 */
#include "game/ManifestResources.hpp"

#include "engine/graphics/NxText.hpp"
#include "platform/Error.hpp"
#include "platform/app/Trace.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/text/Font.hpp"

namespace game {

void ManifestResources::init(const std::optional<nlohmann::json>& config) {
    preloadLibraries = {};
    preloadLibraryNames = {};
    rootPath = std::nullopt;

    if (config && config->is_object() && config->contains("rootPath")) {
        const auto& value = (*config)["rootPath"];
        // A rootPath that is not a string is used in its JSON text form. Either way a trailing
        // slash is added, so "data" becomes "data/" and an empty value becomes "/".
        std::string root = value.is_string() ? value.get<std::string>() : value.dump();
        if (root.empty() || root.back() != '/') root += "/";
        rootPath = root;
    }
    if (!rootPath) rootPath = "./";

    // The asset list names the game's font file twice; both registrations are made.
    for (int i = 0; i < 2; ++i) {
        try {
            aster::Font::registerFontFile(*rootPath + GAME_FONT_FILE, std::string(GAME_FONT));
        } catch (const aster::Error& e) {
            aster::Trace::trace(std::string("ManifestResources: ") + e.what());
            break;
        }
    }
    // The engine's default font, then the debugger's, from the program's embedded data.
    nova::NxText::registerEngineFonts();

    for (const char* name : {MUSIC_SS, MUSIC_EDM, MUSIC_METAL, DEFAULT}) {
        // With the default root, for example, music_edm's manifest is ./manifest/music_edm.json.
        aster::Assets::setLibraryPath(name, *rootPath + "manifest/" + name + ".json");
    }

    if (auto library = aster::Assets::getLibrary(DEFAULT)) {
        preloadLibraries.push_back(library);
    } else {
        preloadLibraryNames.push_back(DEFAULT);
    }
}

}  // namespace game
