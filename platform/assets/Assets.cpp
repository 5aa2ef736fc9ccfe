#include "platform/assets/Assets.hpp"

#include <map>

#include "platform/Error.hpp"
#include "platform/assets/EmbeddedResources.hpp"
#include "platform/app/Trace.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/sound/Sound.hpp"
#include "platform/events/Event.hpp"

namespace aster {

namespace {
struct Registry {
    std::map<std::string, std::shared_ptr<AssetLibrary>> libraries;
    AssetCache cache;
    std::unique_ptr<EventDispatcher> events = std::make_unique<EventDispatcher>();
};

Registry& registry() {
    static Registry instance;
    return instance;
}

/// Where an id's bytes come from: a library entry, or an embedded resource.
struct Located {
    std::shared_ptr<AssetLibrary> library;
    std::string path;
    std::optional<AssetType> type;
};

std::optional<Located> locate(const std::string& id) {
    const auto colon = id.find(':');
    const std::string libraryName = colon == std::string::npos ? Assets::DEFAULT_LIBRARY : id.substr(0, colon);
    const std::string path = colon == std::string::npos ? id : id.substr(colon + 1);
    if (auto library = Assets::getLibrary(libraryName)) {
        if (auto type = library->getType(path)) return Located{library, path, type};
    }
    if (colon == std::string::npos && EmbeddedResources::has(path))
        return Located{nullptr, path, assetTypeFromPath(path)};
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> bytesOf(const Located& where) {
    if (where.library) return where.library->getBytes(where.path);
    const auto bytes = EmbeddedResources::get(where.path);
    if (!bytes) return std::nullopt;
    return std::vector<uint8_t>(bytes->begin(), bytes->end());
}
}  // namespace

void Assets::registerLibrary(const std::string& name, const std::string& manifestPath) {
    registerLibrary(name, AssetLibrary::fromManifest(manifestPath));
}

void Assets::registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library) {
    if (!library) throw Error("Assets.registerLibrary: no library given for \"" + name + "\"");
    registry().libraries[name] = std::move(library);
    dispatchChange();
}

void Assets::unregisterLibrary(const std::string& name) {
    if (registry().libraries.erase(name) > 0) dispatchChange();
}

std::shared_ptr<AssetLibrary> Assets::getLibrary(const std::string& name) {
    const auto& libraries = registry().libraries;
    const auto found = libraries.find(name);
    return found == libraries.end() ? nullptr : found->second;
}

bool Assets::exists(const std::string& id, std::optional<AssetType> type) {
    const auto where = locate(id);
    if (!where) return false;
    return !type || assetTypeServes(*where->type, *type);
}

std::shared_ptr<BitmapData> Assets::getBitmapData(const std::string& id, bool useCache) {
    AssetCache& shared = cache();
    const bool cached = useCache && shared.enabled;
    if (cached) {
        if (auto bitmap = shared.getBitmapData(id)) return bitmap;
    }
    const auto where = locate(id);
    if (!where || !assetTypeServes(*where->type, AssetType::IMAGE)) return nullptr;
    const auto bytes = bytesOf(*where);
    if (!bytes) return nullptr;
    std::shared_ptr<BitmapData> bitmap;
    try {
        bitmap = BitmapData::fromBytes(*bytes);
    } catch (const Error& e) {
        throw Error("Assets: \"" + id + "\" is not a readable image: " + e.what());
    }
    if (cached) shared.setBitmapData(id, bitmap);
    return bitmap;
}

std::shared_ptr<Sound> Assets::getSound(const std::string& id, bool useCache) {
    AssetCache& shared = cache();
    const bool cached = useCache && shared.enabled;
    if (cached) {
        if (auto sound = shared.getSound(id)) return sound;
    }
    const auto where = locate(id);
    if (!where || !assetTypeServes(*where->type, AssetType::SOUND)) return nullptr;
    std::shared_ptr<Sound> sound;
    try {
        const auto bytes = bytesOf(*where);
        if (!bytes) return nullptr;
        sound = Sound::fromBytes(*bytes);
    } catch (const Error& e) {
        // A damaged sound must not stop the program: it plays as silence.
        Trace::trace("Assets: \"" + id + "\" is not a playable sound: " + e.what());
        return nullptr;
    }
    if (cached) shared.setSound(id, sound);
    return sound;
}

std::optional<std::vector<uint8_t>> Assets::getBytes(const std::string& id) {
    const auto where = locate(id);
    if (!where) return std::nullopt;
    return bytesOf(*where);
}

AssetCache& Assets::cache() { return registry().cache; }

ListenerId Assets::addEventListener(const std::string& type, Listener listener, int priority) {
    return registry().events->addEventListener(type, std::move(listener), false, priority);
}

bool Assets::removeEventListener(const std::string& type, ListenerId id) {
    return registry().events->removeEventListener(type, id);
}

bool Assets::hasEventListener(const std::string& type) { return registry().events->hasEventListener(type); }

void Assets::dispatchChange() {
    Event event(Event::CHANGE);
    registry().events->dispatchEvent(event);
}

void Assets::reset() {
    Registry& r = registry();
    r.libraries.clear();
    r.cache.clear();
    r.cache.enabled = true;
    r.events = std::make_unique<EventDispatcher>();
}

}  // namespace aster
