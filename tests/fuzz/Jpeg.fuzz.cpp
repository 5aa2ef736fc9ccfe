// libFuzzer entry for JPEG pictures.
#include <cstddef>
#include <cstdint>
#include <span>

#include "tests/fuzz/ImageProperty.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    aster::fuzz::checkImage(std::span(data, size));
    return 0;
}
