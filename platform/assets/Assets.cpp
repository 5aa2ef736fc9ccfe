/*
 * Keeps one process-wide registry of libraries, manifest paths, a cache and "change" listeners,
 * and turns ids into bytes, images, sounds and font names. locate splits an id and finds its
 * library or embedded resource; the typed getters check the type with assetTypeServes, read
 * through bytesOf and decode. loadLibrary stores a Loader under the library name and runs
 * readLibrary on a jthread. The worker only posts closures to the main-thread queue, and each
 * closure checks the loader id or the registry generation, so work from a replaced load or from
 * before a reset is dropped.
 */
#include "platform/assets/Assets.hpp"

#include <map>
#include <stop_token>
#include <thread>

#include "platform/Error.hpp"
#include "platform/app/MainThread.hpp"
#include "platform/assets/EmbeddedResources.hpp"
#include "platform/app/Trace.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/sound/Sound.hpp"
#include "platform/sound/SoundDecoder.hpp"
#include "platform/events/Event.hpp"

namespace aster {

namespace {
/// One library being read on its worker thread.
struct Loader {
    // Taken from nextLoaderId, so every loader has its own id; a closure from an older loader of
    // the same name finds a different id and does nothing.
    uint64_t id = 0;
    std::shared_ptr<LibraryLoad> load;
    std::jthread thread;
};

struct Registry {
    // The queue the workers post to must outlive the workers, which the loaders' destructors
    // stop and join at exit: made first, it is destroyed last.
    Registry() { (void)MainThread::pending(); }

    std::map<std::string, std::shared_ptr<AssetLibrary>> libraries;
    // Manifest paths recorded for loadLibrary, kept apart from libraries so a name can be known
    // before it is loaded.
    std::map<std::string, std::string> paths;
    AssetCache cache;
    std::unique_ptr<EventDispatcher> events = std::make_unique<EventDispatcher>();
    // At most one running loader per name; finishLoader or reset removes the entry.
    std::map<std::string, std::unique_ptr<Loader>> loading;
    uint64_t nextLoaderId = 1;
    /// Raised by every reset, so that work posted before it is dropped.
    uint64_t generation = 0;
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
    // Splits at the first colon: "ui:icons/a.png" gives library "ui" and path "icons/a.png";
    // "a.png" gives the default library and "a.png".
    const auto colon = id.find(':');
    const std::string libraryName = colon == std::string::npos ? Assets::DEFAULT_LIBRARY : id.substr(0, colon);
    const std::string path = colon == std::string::npos ? id : id.substr(colon + 1);
    if (auto library = Assets::getLibrary(libraryName)) {
        // The library's own type for the path is used; a path the library lacks falls through.
        if (auto type = library->getType(path)) return Located{library, path, type};
    }
    // Only an id without a colon falls back to embedded resources, typed by extension;
    // "default:a.png" never reaches them.
    if (colon == std::string::npos && EmbeddedResources::has(path))
        return Located{nullptr, path, assetTypeFromPath(path)};
    return std::nullopt;
}

/// Main thread: the loader of `name` when it is still the one with `id`, taken out of the registry
/// with its worker joined (the worker posts its outcome last).
std::unique_ptr<Loader> finishLoader(const std::string& name, uint64_t id) {
    auto& loading = registry().loading;
    const auto found = loading.find(name);
    // No entry, or another id, means a reset or a newer load replaced this loader, so the post is
    // stale.
    if (found == loading.end() || found->second->id != id) return nullptr;
    auto loader = std::move(found->second);
    // Erased before the handlers run, so a loadLibrary call from inside them starts a fresh
    // loader.
    loading.erase(found);
    if (loader->thread.joinable()) loader->thread.join();
    return loader;
}

/// Worker thread: reads the manifest and every file, posting progress and the outcome. Touches
/// nothing shared but the main-thread queue.
void readLibrary(const std::stop_token& stop, const std::string& name, const std::string& manifestPath,
                 uint64_t id) {
    std::shared_ptr<AssetLibrary> library;
    std::string failure;
    try {
        library = AssetLibrary::fromManifest(manifestPath);
        // Returning false asks preload to stop; a false result then ends the worker with nothing
        // posted.
        const bool finished = library->preload([&](int64_t loaded, int64_t total) {
            if (stop.stop_requested()) return false;
            // Captures copies only and looks the loader up again when it runs, so progress from a
            // loader that reset has cleared is dropped.
            MainThread::post([name, id, loaded, total] {
                const auto& loading = registry().loading;
                const auto found = loading.find(name);
                if (found != loading.end() && found->second->id == id) found->second->load->deliverProgress(loaded, total);
            });
            return true;
        });
        if (!finished) return;
    } catch (const Error& e) {
        library = nullptr;
        failure = std::string(e.what()) + " (library \"" + name + "\")";
    } catch (const std::exception& e) {
        library = nullptr;
        failure = "Assets: cannot load the library \"" + name + "\": " + e.what();
    }
    // A stop requested after reading also ends here, so a stopped worker never posts an outcome.
    if (stop.stop_requested()) return;
    MainThread::post([name, id, library, failure] {
        const auto loader = finishLoader(name, id);
        if (!loader) return;
        if (!library) {
            loader->load->deliverError(failure);
            return;
        }
        // Registering first dispatches "change" and lets getLibrary find the library before the
        // completion handlers run.
        Assets::registerLibrary(name, library);
        loader->load->deliverComplete(library);
    });
}
}  // namespace

namespace {
std::optional<std::vector<uint8_t>> bytesOf(const Located& where) {
    // Embedded spans are copied into a new vector, so in both cases the caller gets bytes of its
    // own.
    if (where.library) return where.library->getBytes(where.path);
    const auto bytes = EmbeddedResources::get(where.path);
    if (!bytes) return std::nullopt;
    return std::vector<uint8_t>(bytes->begin(), bytes->end());
}
}  // namespace

void Assets::registerLibrary(const std::string& name, const std::string& manifestPath) {
    // Reads the manifest on the calling thread; an error from fromManifest propagates and nothing
    // is registered.
    registerLibrary(name, AssetLibrary::fromManifest(manifestPath));
}

void Assets::registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library) {
    if (!library) throw Error("Assets.registerLibrary: no library given for \"" + name + "\"");
    registry().libraries[name] = std::move(library);
    dispatchChange();
}

void Assets::unregisterLibrary(const std::string& name) {
    // Removing an unknown name dispatches no "change" event.
    if (registry().libraries.erase(name) > 0) dispatchChange();
}

void Assets::setLibraryPath(const std::string& name, const std::string& manifestPath) {
    registry().paths[name] = manifestPath;
}

std::optional<std::string> Assets::getLibraryPath(const std::string& name) {
    const auto& paths = registry().paths;
    const auto found = paths.find(name);
    if (found == paths.end()) return std::nullopt;
    return found->second;
}

std::shared_ptr<LibraryLoad> Assets::loadLibrary(const std::string& name) {
    Registry& r = registry();
    // A running load is shared, not restarted, so a second caller gets the same LibraryLoad and
    // its handlers.
    if (const auto running = r.loading.find(name); running != r.loading.end()) return running->second->load;

    auto load = std::make_shared<LibraryLoad>(name);
    // A reset before the next frame raises the generation and so silences the immediate outcomes
    // below.
    const uint64_t generation = r.generation;
    // Known already, or not at all: the outcome still arrives at the next frame, as a load's does.
    if (auto library = getLibrary(name)) {
        MainThread::post([load, library, generation] {
            if (registry().generation == generation) load->deliverComplete(library);
        });
        return load;
    }
    const auto path = getLibraryPath(name);
    if (!path) {
        MainThread::post([load, generation] {
            if (registry().generation == generation)
                load->deliverError("Assets: there is no library named \"" + load->name + "\"");
        });
        return load;
    }
    auto loader = std::make_unique<Loader>();
    loader->id = r.nextLoaderId++;
    loader->load = load;
    // The reference lets the thread start after the entry is in the map, so each post from the
    // worker finds its loader.
    Loader& started = *loader;
    r.loading[name] = std::move(loader);
    // The arguments are copied into the thread, and jthread passes its stop token to readLibrary
    // as the first argument.
    started.thread = std::jthread(readLibrary, name, *path, started.id);
    return load;
}

std::shared_ptr<AssetLibrary> Assets::getLibrary(const std::string& name) {
    const auto& libraries = registry().libraries;
    const auto found = libraries.find(name);
    return found == libraries.end() ? nullptr : found->second;
}

bool Assets::exists(const std::string& id, std::optional<AssetType> type) {
    const auto where = locate(id);
    if (!where) return false;
    // The located type is always set, by the library or by the extension, so dereferencing it is
    // sound.
    return !type || assetTypeServes(*where->type, *type);
}

std::shared_ptr<BitmapData> Assets::getBitmapData(const std::string& id, bool useCache) {
    AssetCache& shared = cache();
    // The cache is read and written only when both the argument and the cache's enabled flag allow
    // it.
    const bool cached = useCache && shared.enabled;
    if (cached) {
        if (auto bitmap = shared.getBitmapData(id)) return bitmap;
    }
    const auto where = locate(id);
    // Only an actual IMAGE passes, so a BINARY or TEXT entry gives nullptr instead of a decode
    // attempt.
    if (!where || !assetTypeServes(*where->type, AssetType::IMAGE)) return nullptr;
    const auto bytes = bytesOf(*where);
    // Bytes that cannot be read give nullptr; only bytes that fail to decode throw.
    if (!bytes) return nullptr;
    std::shared_ptr<BitmapData> bitmap;
    try {
        bitmap = BitmapData::fromBytes(*bytes);
    } catch (const Error& e) {
        throw Error("Assets: \"" + id + "\" is not a readable image: " + e.what());
    }
    // Only successful decodes are cached, so an id that threw is tried again on the next call.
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
        // Music is streamed from its file: a library's preloaded copy serves, not a second one.
        auto file = where->library ? where->library->preloadedBytes(where->path) : nullptr;
        if (!file) {
            auto read = bytesOf(*where);
            // Returning inside the try skips the cache, so a later call reads again.
            if (!read) return nullptr;
            file = std::make_shared<const std::vector<uint8_t>>(std::move(*read));
        }
        sound = std::make_shared<Sound>(SoundDecoder::decode(std::move(file)));
    } catch (const Error& e) {
        // A damaged sound must not stop the program: it plays as silence.
        Trace::trace("Assets: \"" + id + "\" is not a playable sound: " + e.what());
        // Not cached, so a damaged sound is decoded and traced again on every request.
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

std::optional<std::string> Assets::getFontName(const std::string& id) {
    const auto where = locate(id);
    // Embedded resources carry no manifest, so they never have a font name.
    if (!where || !where->library) return std::nullopt;
    return where->library->getFontName(where->path);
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
    // Stopping every worker before any is joined lets them wind down together.
    for (auto& [name, loader] : r.loading) loader->thread.request_stop();
    // Clearing destroys the loaders; each jthread destructor joins its worker, and their queued
    // posts find no loader with their id.
    r.loading.clear();
    // Invalidates the immediate outcomes that loadLibrary has already posted.
    ++r.generation;
    r.paths.clear();
    r.libraries.clear();
    r.cache.clear();
    // Turns caching back on even if a caller had switched it off.
    r.cache.enabled = true;
    // A fresh dispatcher drops every listener, so ids handed out earlier refer to nothing here.
    r.events = std::make_unique<EventDispatcher>();
}

}  // namespace aster
