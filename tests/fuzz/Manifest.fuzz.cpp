// libFuzzer entry for asset manifests: read, then every entry looked up as the registry does.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Error.hpp"
#include "platform/assets/AssetLibrary.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<aster::AssetLibrary> library;
    try {
        // Input the reader refuses with aster::Error is no finding; any other exception escapes to
        // the fuzzer as a crash.
        library = aster::AssetLibrary::fromJson(text, "/nonexistent/fuzz");
    } catch (const aster::Error&) {
        return 0;
    }
    // Each listed id must report a type and exist under it; getFontName runs only to catch
    // crashes, its answer unused.
    for (const auto& id : library->list()) {
        const auto type = library->getType(id);
        if (!type || !library->exists(id, *type)) {
            std::fprintf(stderr, "the listed id \"%s\" is not there\n", id.c_str());
            std::abort();
        }
        (void)library->getFontName(id);
    }
    return 0;
}
