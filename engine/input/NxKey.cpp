/*
 * Builds the map from key name to code once, on first use, from the shared key table plus ANY.
 */
#include "engine/input/NxKey.hpp"

namespace nova {

const std::map<std::string, int32_t>& NxKey::fromStringMap() {
    static const std::map<std::string, int32_t> map = [] {
        std::map<std::string, int32_t> names{{"ANY", ANY}};
// Each key name is stringized from the table, so the map's names spell the constants exactly.
#define NOVA_KEY_NAME(name, code) names.emplace(#name, code);
        NOVA_KEY_TABLE(NOVA_KEY_NAME)
#undef NOVA_KEY_NAME
        return names;
    }();
    return map;
}

}  // namespace nova
