#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/Assets.hpp"

namespace nova::test {

/// The default asset library, holding the layout documents a test writes, for as long as it
/// lives. Its folder is of this process and object, so builds testing at the same time keep
/// out of each other's files.
class LayoutLibrary {
public:
    LayoutLibrary()
        : folder(std::filesystem::temp_directory_path() /
                 ("uikit_layouts_" + std::to_string(::getpid()) + "_" +
                  std::to_string(reinterpret_cast<std::uintptr_t>(this)))),
          library(std::make_shared<aster::AssetLibrary>()) {
        std::filesystem::create_directories(folder);
        aster::Assets::registerLibrary(aster::Assets::DEFAULT_LIBRARY, library);
    }
    ~LayoutLibrary() {
        aster::Assets::reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    LayoutLibrary(const LayoutLibrary&) = delete;
    LayoutLibrary& operator=(const LayoutLibrary&) = delete;

    /// The layout document `id` ("assets/xml/<id>.xml"), holding `text`.
    void add(const std::string& id, const std::string& text) {
        const auto file = folder / (id + ".xml");
        std::ofstream(file, std::ios::binary) << text;
        library->add("assets/xml/" + id + ".xml", {aster::AssetType::TEXT, file.string(), false});
    }

private:
    std::filesystem::path folder;
    std::shared_ptr<aster::AssetLibrary> library;
};

}  // namespace nova::test
