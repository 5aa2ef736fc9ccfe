/*
 * Gives widget tests a resettable engine and a private asset store: FakeWidget is a fixed-size
 * sprite that answers the widget and resizable interfaces by forwarding to NxSprite, and UIFixture
 * puts NxG's statics in tile mode at 800 by 600, then registers a fresh AssetLibrary as the
 * default. Tests write documents and PNGs into a per-test temp folder and register them there.
 * Objects passed to own are destroyed in the destructor, before the registry is reset and the
 * folder removed.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/core/NxSprite.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/render/PngWriter.hpp"
#include "tests/platform/TraceRecorder.hpp"
#include "uikit/core/INxUIWidget.hpp"
#include "uikit/core/IResizable.hpp"

namespace nova::test {

/// A sprite widget of a fixed size, as the toolkit's widgets are: a sprite answering the
/// widget and resizable views.
class FakeWidget : public NxSprite, public INxUIWidget, public IResizable {
public:
    // The constructor is protected, so only this factory builds one; width and height are written
    // to the fields directly, not through the setters.
    [[nodiscard]] static std::shared_ptr<FakeWidget> create(double X = 0, double Y = 0, double W = 10,
                                                            double H = 10) {
        std::shared_ptr<FakeWidget> made(new FakeWidget());
        made->initSprite(X, Y, std::nullopt);
        made->width = W;
        made->height = H;
        return made;
    }

    bool set_active(bool value) override { return NxSprite::set_active(value); }
    bool set_visible(bool value) override { return NxSprite::set_visible(value); }
    double set_x(double value) override { return NxSprite::set_x(value); }
    double set_y(double value) override { return NxSprite::set_y(value); }
    [[nodiscard]] double get_x() const override { return x; }
    [[nodiscard]] double get_y() const override { return y; }
    [[nodiscard]] std::shared_ptr<NxPoint> get_scrollFactor() const override { return scrollFactor; }
    [[nodiscard]] double get_width() const override { return NxSprite::get_width(); }
    double set_width(double value) override { return NxSprite::set_width(value); }
    [[nodiscard]] double get_height() const override { return NxSprite::get_height(); }
    double set_height(double value) override { return NxSprite::set_height(value); }
    void resize(double W, double H) override {
        set_width(W);
        set_height(H);
    }

protected:
    FakeWidget() = default;
};

using aster::test::TraceRecorder;

/// Fresh engine statics in tile mode with a game size, and a "default" asset library whose
/// text documents the test writes.
class UIFixture : public ::testing::Test {
protected:
    UIFixture() {
        NxG::restoreProgramStart();
        NxG::renderBlit = false;
        NxG::renderTile = true;
        NxG::width = 800;
        NxG::height = 600;
        // Process id, fixture address and test name together, as in uikit_1234_<address>_SomeTest,
        // keep concurrent fixtures out of each other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("uikit_" + std::to_string(::getpid()) + "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        library = std::make_shared<aster::AssetLibrary>();
        aster::Assets::registerLibrary(aster::Assets::DEFAULT_LIBRARY, library);
    }
    ~UIFixture() override {
        // Owned objects go first, while the library and folder still exist.
        for (const auto& object : owned) object->destroy();
        aster::Assets::reset();
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        NxG::restoreProgramStart();
        NxG::width = 0;
        NxG::height = 0;
    }

    /// A text asset under `id` holding `text`.
    void addDocument(const std::string& id, const std::string& text) {
        // Named after the library's entry count: the first asset is written to folder/0 and the
        // next to folder/1 (or 1.png for an image), so files of earlier entries are kept.
        const auto file = folder / std::to_string(library->list().size());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the library records it.
        std::ofstream(file, std::ios::binary) << text;
        library->add(id, {aster::AssetType::TEXT, file.string(), false});
    }

    /// An image asset under `id` with the bitmap's pixels.
    void addImage(const std::string& id, const aster::BitmapData& bitmap) {
        const auto file = folder / (std::to_string(library->list().size()) + ".png");
        aster::PngWriter::write(bitmap, file.string());
        library->add(id, {aster::AssetType::IMAGE, file.string(), false});
    }

    /// Destroyed at the end of the test.
    template <class T>
    std::shared_ptr<T> own(std::shared_ptr<T> object) {
        owned.push_back(object);
        return object;
    }

    std::filesystem::path folder;
    std::shared_ptr<aster::AssetLibrary> library;
    std::vector<std::shared_ptr<NxBasic>> owned;
};

}  // namespace nova::test
