#pragma once

#include <string>

namespace game {

/// Identifiers of assets inside named asset libraries.
class AssetPaths {
public:
    AssetPaths() = delete;

    /// "library:path"; assets of the "default" library are addressed by their bare path instead.
    [[nodiscard]] static std::string makePath(const std::string& library, const std::string& path);
};

}  // namespace game
