// libFuzzer entry for the layout loader: the input is a layout and up to three documents it
// may include or inject, separated by byte 1. LayoutFuzzDriver.cpp feeds it generated layouts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/NxG.hpp"
#include "tests/fuzz/LayoutLoaderProperty.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        nova::NxG::restoreProgramStart();
        nova::NxG::renderTile = true;
        nova::NxG::width = 800;
        nova::NxG::height = 600;
        return true;
    }();
    (void)ready;
    nova::fuzz::loadLayoutDocuments(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
