// libFuzzer entry for PNG pictures. Each chunk's checksum is made right before decoding:
// mutations would otherwise rarely get past the checksum of the chunk they touch.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/fuzz/ImageProperty.hpp"

namespace {

uint32_t crc(const uint8_t* data, std::size_t size) {
    static const auto table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const uint32_t length = uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
        if (length > bytes.size() - at - 12) break;
        const uint32_t sum = crc(bytes.data() + at + 4, 4 + std::size_t{length});
        for (int i = 0; i < 4; ++i) bytes[at + 8 + length + static_cast<std::size_t>(i)] = static_cast<uint8_t>(sum >> (24 - 8 * i));
        at += 12 + std::size_t{length};
    }
    aster::fuzz::checkImage(bytes);
    return 0;
}
