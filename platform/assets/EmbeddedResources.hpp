#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace aster {

/// Bytes compiled into the program, looked up by name. The program registers them at start;
/// the bytes are not copied, so they must live as long as the program (static arrays).
class EmbeddedResources {
public:
    /// Registers or replaces the resource under `name`.
    static void add(const std::string& name, std::span<const uint8_t> bytes);
    [[nodiscard]] static bool has(const std::string& name);
    /// nullopt when nothing is registered under `name`.
    [[nodiscard]] static std::optional<std::span<const uint8_t>> get(const std::string& name);
    /// Every registered name, sorted.
    [[nodiscard]] static std::vector<std::string> names();
};

}  // namespace aster
