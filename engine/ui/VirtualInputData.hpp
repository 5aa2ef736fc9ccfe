#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nova {

/// The regions of `GraphicVirtualInput`, as text: one line a button, "name = x y width height".
class VirtualInputData {
public:
    /// `length` zero bytes (none when negative), replaced by the resource's bytes when it is there.
    explicit VirtualInputData(int32_t length = 0);

    inline static std::string resourceName = "__ASSET__:file_nova_system_VirtualInputData";

    std::vector<uint8_t> bytes;
};

}  // namespace nova
