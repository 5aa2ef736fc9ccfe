#include "platform/assets/EmbeddedResources.hpp"

#include <map>

namespace aster {

namespace {
// Filled during static initialisation of other files, so it must be built on first use.
std::map<std::string, std::span<const uint8_t>>& table() {
    static std::map<std::string, std::span<const uint8_t>> instance;
    return instance;
}
}  // namespace

void EmbeddedResources::add(const std::string& name, std::span<const uint8_t> bytes) { table()[name] = bytes; }

bool EmbeddedResources::has(const std::string& name) { return table().contains(name); }

std::optional<std::span<const uint8_t>> EmbeddedResources::get(const std::string& name) {
    const auto found = table().find(name);
    if (found == table().end()) return std::nullopt;
    return found->second;
}

std::vector<std::string> EmbeddedResources::names() {
    std::vector<std::string> result;
    for (const auto& entry : table()) result.push_back(entry.first);
    return result;
}

}  // namespace aster
