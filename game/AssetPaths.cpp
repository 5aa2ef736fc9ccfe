/*
 * Joins the library name and the path with a colon and checks neither of them.
 */
#include "game/AssetPaths.hpp"

namespace game {

std::string AssetPaths::makePath(const std::string& library, const std::string& path) {
    return library + ":" + path;
}

}  // namespace game
