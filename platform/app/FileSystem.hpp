#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace aster {

/// Whole-file access: every file the platform layer reads (images, fonts, manifests, assets,
/// save slots) goes through here. Every failure throws aster::Error naming the path and the
/// reason; nothing is left half-done where that can be avoided.
class FileSystem {
public:
    /// True when anything (file or folder) is at `path`; never throws.
    [[nodiscard]] static bool exists(const std::string& path);
    [[nodiscard]] static bool isFile(const std::string& path);

    /// The whole file. A missing or unreadable path, a folder, a pipe or a device is refused.
    [[nodiscard]] static std::string readText(const std::string& path);
    [[nodiscard]] static std::vector<uint8_t> readBytes(const std::string& path);
    /// Told the size of each piece as it is read; returning false stops the read and gives
    /// nothing.
    using ReadProgress = std::function<bool(int64_t bytes)>;
    [[nodiscard]] static std::optional<std::vector<uint8_t>> readBytes(const std::string& path,
                                                                       const ReadProgress& progress);
    /// Replaces the file's content in one step: the text goes to `path` + ".tmp" in the same
    /// folder, is synced to disk and renamed over `path`. A failure or a crash part-way leaves
    /// the old file whole. The folder must exist.
    static void writeText(const std::string& path, const std::string& text);

    /// Creates the folder and every missing parent; an existing folder is fine.
    static void createDirectories(const std::string& path);
    /// Moves `from` to `to`, replacing a file already at `to`.
    static void rename(const std::string& from, const std::string& to);
    /// Deletes the file; false when there was none.
    static bool remove(const std::string& path);
};

}  // namespace aster
