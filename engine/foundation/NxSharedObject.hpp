#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/foundation/NxSaveObject.hpp"

namespace nova {

/// The open file behind a save slot: one per slot file, shared by every slot bound to it. Reads
/// the file when first opened, rewrites it whole on `flush`, and is written once more at exit.
class NxSharedObject {
public:
    /// `flush` results.
    static constexpr int32_t kFlushed = 0;
    static constexpr int32_t kPending = 1;

    using Registry = std::map<std::string, std::shared_ptr<NxSharedObject>>;

    /// The file object for the slot, opened and read on first use. Throws aster::Error for an
    /// empty name, for a local path that climbs out of the per-user folder, and when the storage
    /// folder cannot be had; the registry is then unchanged.
    [[nodiscard]] static std::shared_ptr<NxSharedObject> getLocal(const std::string& name,
                                                                  const std::string& localPath = "");
    /// The slot file's text, or nothing when it is absent or unreadable.
    [[nodiscard]] static std::optional<std::string> getData(const std::string& name,
                                                            const std::string& localPath);
    [[nodiscard]] static std::string getPath(const std::string& localPath, const std::string& name);
    [[nodiscard]] static std::string getDefaultLocalPath();

    /// Makes the registry and hooks the application's exit, once.
    static void init();
    /// Writes every open file; one that fails is traced and the others are still written.
    static void onExit(int32_t exitCode);

    /// Every file object opened in this run, keyed by its resolved file path.
    [[nodiscard]] static const Registry& all();
    /// Closes every file object without writing and unhooks the exit, as a fresh process would
    /// start (tests).
    static void forgetAll();

    NxSharedObject(std::string localPath, std::string name, std::string path);

    /// kFlushed when written or when there was nothing to write; kPending when the write failed,
    /// the old file then being whole. A value the text format cannot hold throws NxError.
    int32_t flush(int32_t minFileSize = 0);
    /// Empties the data object in place, so every slot sharing it sees the erase, and deletes the file.
    void clear();

    [[nodiscard]] const std::string& path() const { return _path; }

    std::shared_ptr<NxSaveObject> data = NxSaveObject::create();

private:
    std::string _localPath;
    std::string _name;
    std::string _path;
    /// The file on disk could not be read: it is moved aside, not lost, when new data replaces it.
    bool _unreadable = false;
};

}  // namespace nova
