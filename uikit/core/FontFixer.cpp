/*
 * Keeps one map for the whole run, from a font's name to the font file it came from. `add`
 * registers a file under a given name or under the font's own internal name. `fix` turns a name
 * found in the map back into its file.
 */
#include "uikit/core/FontFixer.hpp"

#include "platform/assets/Assets.hpp"
#include "platform/text/StringTools.hpp"

namespace nova {

std::unique_ptr<std::map<std::string, std::string>> FontFixer::name2File;

void FontFixer::init() {
    // The map is made on first use, so `add` and `fix` work without an earlier `init`.
    if (!name2File) name2File = std::make_unique<std::map<std::string, std::string>>();
}

std::string FontFixer::add(const std::string& file, const std::string& name) {
    init();
    if (!name.empty()) {
        const auto found = name2File->find(name);
        // A name already known returns its stored file; the new file is neither checked nor
        // stored.
        if (found != name2File->end()) return found->second;
    }
    if (!aster::Assets::exists(file, aster::AssetType::FONT)) return file;
    const auto loaded = aster::Assets::getFontName(file);
    if (!loaded) return file;
    const auto key = name.empty() ? *loaded : name;
    (*name2File)[key] = file;
    return fix(file);
}

std::string FontFixer::fix(const std::string& str) {
    init();
    // Only strings without ".ttf" are looked up, so a ".otf" path can still match a stored name.
    if (!aster::StringTools::contains(str, ".ttf")) {
        const auto found = name2File->find(str);
        if (found != name2File->end()) return found->second;
    }
    return str;
}

}  // namespace nova
