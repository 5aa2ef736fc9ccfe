#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/AssetCache.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/AssetType.hpp"
#include "platform/assets/LibraryLoad.hpp"
#include "platform/events/EventDispatcher.hpp"

namespace aster {

class BitmapData;
class Sound;

/// The asset registry. An id is "<library>:<path>"; an id without a library names the "default"
/// library, and when that has no such path, the embedded resource of that name. Libraries are
/// registered by name; every registration or removal dispatches "change". A library can also be
/// known by its manifest path only and loaded later, on a worker thread, with `loadLibrary`.
class Assets {
public:
    static constexpr const char* DEFAULT_LIBRARY = "default";

    /// Reads the manifest and registers (or replaces) the library. Throws aster::Error when the
    /// manifest cannot be read.
    static void registerLibrary(const std::string& name, const std::string& manifestPath);
    static void registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library);
    static void unregisterLibrary(const std::string& name);
    /// nullptr until the library is registered (or loaded).
    [[nodiscard]] static std::shared_ptr<AssetLibrary> getLibrary(const std::string& name);

    /// Records where the manifest of a library is, for `loadLibrary`; nothing is read yet.
    static void setLibraryPath(const std::string& name, const std::string& manifestPath);
    [[nodiscard]] static std::optional<std::string> getLibraryPath(const std::string& name);
    /// Loads the library named `name` from its recorded manifest on a worker thread: the manifest
    /// is read and every file's bytes are read into memory; progress (bytes), then completion
    /// (the library, now registered under `name`) or an error are delivered on the main thread
    /// between frames. A library already registered completes at the next frame; a second call
    /// while one is loading gives the same pending load. An unknown name, a bad manifest or a
    /// missing file ends in the error handlers; a failed load is not registered.
    static std::shared_ptr<LibraryLoad> loadLibrary(const std::string& name);

    /// Whether the id names an asset that can serve as `type` (any type when nullopt).
    [[nodiscard]] static bool exists(const std::string& id, std::optional<AssetType> type = std::nullopt);
    /// The decoded image, nullptr when there is no image under the id. A file that is not an
    /// image this layer reads throws aster::Error naming the id. With `useCache` the decoded
    /// bitmap is shared through `cache()`; without it every call decodes a fresh one.
    [[nodiscard]] static std::shared_ptr<BitmapData> getBitmapData(const std::string& id, bool useCache = true);
    /// The decoded sound, nullptr when the id names no sound or music. A file this layer cannot
    /// play gives nullptr too, with the reason traced. With `useCache` one decoded sound is
    /// shared through `cache()`.
    [[nodiscard]] static std::shared_ptr<Sound> getSound(const std::string& id, bool useCache = true);
    /// The raw bytes, nullopt when the id names nothing.
    [[nodiscard]] static std::optional<std::vector<uint8_t>> getBytes(const std::string& id);
    /// The family name a manifest gives the font under the id, or nullopt.
    [[nodiscard]] static std::optional<std::string> getFontName(const std::string& id);

    [[nodiscard]] static AssetCache& cache();

    static ListenerId addEventListener(const std::string& type, Listener listener, int priority = 0);
    static bool removeEventListener(const std::string& type, ListenerId id);
    [[nodiscard]] static bool hasEventListener(const std::string& type);
    /// Tells the "change" listeners that assets may have changed.
    static void dispatchChange();

    /// Stops and waits for running loads (their handlers are not called), then drops libraries,
    /// manifest paths, the cache and the listeners; the embedded resources stay.
    static void reset();
};

}  // namespace aster
