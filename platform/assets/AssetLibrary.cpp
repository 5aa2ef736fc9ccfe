/*
 * Builds an asset index from a JSON manifest and serves each asset's bytes from memory, an
 * embedded resource or a file. fromJson checks every entry and resolves its source and type.
 * getBytes prefers bytes that preload stored, then embedded resources, then reads the file.
 * preload first measures file sizes with fileBytes, so progress is reported against a fixed total.
 * add drops any preloaded bytes, so a replaced entry is read again from its new source. Every
 * failure reaches callers as aster::Error.
 */
#include "platform/assets/AssetLibrary.hpp"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/Error.hpp"
#include "platform/app/FileSystem.hpp"
#include "platform/assets/EmbeddedResources.hpp"

namespace aster {

namespace {
// The fallback is used only when the field is absent; a present null or number throws instead of
// being taken as the fallback.
std::string stringField(const nlohmann::json& object, const char* name, const std::string& fallback) {
    const auto found = object.find(name);
    if (found == object.end()) return fallback;
    if (!found->is_string()) throw Error(std::string("Assets: manifest field \"") + name + "\" must be text");
    return found->get<std::string>();
}
}  // namespace

std::shared_ptr<AssetLibrary> AssetLibrary::fromManifest(const std::string& manifestPath) {
    const std::string text = FileSystem::readText(manifestPath);
    // The manifest's own folder is the base for relative paths. A bare file name gives an empty
    // folder, so paths then stay relative to the working directory.
    const std::string folder = std::filesystem::path(manifestPath).parent_path().string();
    try {
        return fromJson(text, folder);
    } catch (const Error& e) {
        throw Error(std::string(e.what()) + " in \"" + manifestPath + "\"");
    }
}

std::shared_ptr<AssetLibrary> AssetLibrary::fromJson(const std::string& text, const std::string& baseDir) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw Error(std::string("Assets: the manifest is not JSON: ") + e.what());
    } catch (const nlohmann::json::out_of_range& e) {
        // 1e999 is JSON, but no number a manifest can hold
        throw Error(std::string("Assets: the manifest holds a number out of range: ") + e.what());
    } catch (const nlohmann::json::exception& e) {
        throw Error(std::string("Assets: the manifest cannot be read: ") + e.what());
    }
    if (!doc.is_object()) throw Error("Assets: the manifest must be an object");
    const auto assets = doc.find("assets");
    if (assets == doc.end() || !assets->is_array()) throw Error("Assets: the manifest has no \"assets\" list");

    // A missing rootPath adds an empty segment, so paths start at baseDir itself; baseDir "game"
    // with rootPath ".." gives "game/..", which is folded per entry below.
    const std::filesystem::path root = std::filesystem::path(baseDir) / stringField(doc, "rootPath", "");
    auto library = std::make_shared<AssetLibrary>();
    for (const auto& item : *assets) {
        if (!item.is_object()) throw Error("Assets: every manifest entry must be an object");
        const std::string id = stringField(item, "id", "");
        if (id.empty()) throw Error("Assets: a manifest entry has no id");
        // Duplicate ids are rejected here, whereas add silently replaces.
        if (library->entries.contains(id)) throw Error("Assets: the manifest lists \"" + id + "\" twice");
        Entry entry;
        const std::string embedded = stringField(item, "embedded", "");
        // An empty "embedded" string counts as absent, so the entry is read from a file.
        entry.embedded = !embedded.empty();
        // A file's path defaults to its id, and lexically_normal folds the "..": root "game/.."
        // with path "assets/a.png" becomes "assets/a.png".
        entry.source = entry.embedded ? embedded : (root / stringField(item, "path", id)).lexically_normal().string();
        const std::string fontName = stringField(item, "fontName", "");
        // An empty fontName records nothing, so getFontName returns nullopt for that id.
        if (!fontName.empty()) library->fontNames[id] = fontName;
        const std::string typeName = stringField(item, "type", "");
        if (typeName.empty()) {
            // Without a type, the extension decides: that of the resource name for embedded
            // entries, otherwise that of the id, never that of the path.
            entry.type = assetTypeFromPath(entry.embedded ? embedded : id);
        } else if (auto type = assetTypeFromName(typeName)) {
            entry.type = *type;
        } else {
            throw Error("Assets: unknown asset type \"" + typeName + "\" for \"" + id + "\"");
        }
        // A bad entry anywhere throws, so no partly built library is ever returned.
        library->entries.emplace(id, std::move(entry));
    }
    return library;
}

void AssetLibrary::add(const std::string& id, Entry entry) {
    entries[id] = std::move(entry);
    // Dropping the preloaded bytes makes getBytes read the new source instead of the old entry's
    // data.
    preloaded.erase(id);
}

bool AssetLibrary::exists(const std::string& id, std::optional<AssetType> type) const {
    const auto found = entries.find(id);
    if (found == entries.end()) return false;
    // When a type is asked for, the check is assetTypeServes rather than plain equality.
    return !type || assetTypeServes(found->second.type, *type);
}

std::optional<AssetType> AssetLibrary::getType(const std::string& id) const {
    const auto found = entries.find(id);
    if (found == entries.end()) return std::nullopt;
    return found->second.type;
}

std::optional<std::vector<uint8_t>> AssetLibrary::getBytes(const std::string& id) const {
    const auto found = entries.find(id);
    if (found == entries.end()) return std::nullopt;
    const Entry& entry = found->second;
    // Preloaded bytes are copied into the returned vector; preloadedBytes hands them out without a
    // copy.
    if (const auto bytes = preloaded.find(id); bytes != preloaded.end()) return *bytes->second;
    if (entry.embedded) {
        const auto bytes = EmbeddedResources::get(entry.source);
        // A missing embedded resource throws, since nullopt is reserved for an unknown id.
        if (!bytes) throw Error("Assets: \"" + id + "\" names the embedded resource \"" + entry.source +
                                "\", which the program does not carry");
        return std::vector<uint8_t>(bytes->begin(), bytes->end());
    }
    // The file is read again on each call; nothing read here is kept.
    return FileSystem::readBytes(entry.source);
}

std::shared_ptr<const std::vector<uint8_t>> AssetLibrary::preloadedBytes(const std::string& id) const {
    const auto found = preloaded.find(id);
    return found == preloaded.end() ? nullptr : found->second;
}

std::vector<std::string> AssetLibrary::list() const {
    std::vector<std::string> ids;
    // The map keeps ids sorted, so the list comes out in sorted order.
    for (const auto& entry : entries) ids.push_back(entry.first);
    return ids;
}

std::optional<std::string> AssetLibrary::getFontName(const std::string& id) const {
    if (!entries.contains(id)) return std::nullopt;
    const auto found = fontNames.find(id);
    if (found == fontNames.end()) return std::nullopt;
    return found->second;
}

int64_t AssetLibrary::fileBytes() const {
    int64_t total = 0;
    for (const auto& [id, entry] : entries) {
        // These skips match the ones in preload, so the total covers exactly the bytes preload
        // will read; embedded and already-preloaded entries add 0.
        if (entry.embedded || preloaded.contains(id)) continue;
        std::error_code error;
        // The error_code overload is used so a missing file becomes aster::Error rather than
        // filesystem_error.
        const auto size = std::filesystem::file_size(entry.source, error);
        if (error) throw Error("Assets: cannot read \"" + entry.source + "\" for \"" + id + "\"");
        total += static_cast<int64_t>(size);
    }
    return total;
}

bool AssetLibrary::preload(const PreloadProgress& progress) {
    // Sizes are measured once, before any reading, so the total stays fixed for the whole load.
    const int64_t total = fileBytes();
    // One report per piece the file system reads (64 KiB).
    int64_t loaded = 0;
    // Returning false from this first report of 0 stops the load before any file is read.
    if (progress && !progress(loaded, total)) return false;
    for (auto& [id, entry] : entries) {
        if (entry.embedded || preloaded.contains(id)) continue;
        auto bytes = FileSystem::readBytes(entry.source, [&](int64_t count) {
            // A file that grew since it was measured must not report more than the total.
            loaded = std::min(total, loaded + count);
            return !progress || progress(loaded, total);
        });
        // An empty result ends the load with false; entries read before it keep their bytes.
        if (!bytes) return false;
        // Stored as shared const vectors so preloadedBytes can give them out without copying.
        preloaded[id] = std::make_shared<std::vector<uint8_t>>(std::move(*bytes));
    }
    // A file that shrank since it was measured: the load still ends at its total.
    if (loaded != total && progress && !progress(total, total)) return false;
    return true;
}

}  // namespace aster
