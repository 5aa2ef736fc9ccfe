#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/Error.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/render/GLRenderer.hpp"
#include "tests/platform/BitmapTestUtil.hpp"

namespace aster::test {

/// A headless back-end drawing offscreen; the test is skipped, saying why, on a machine where
/// no offscreen GL context can be made.
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override {
        backend = std::make_unique<HeadlessBackend>(kWidth, kHeight);
        try {
            backend->enableRendering();
        } catch (const Error& e) {
            GTEST_SKIP() << "no offscreen OpenGL context on this machine: " << e.what();
        }
        stage().color = 0xFF000000;
    }

    Stage& stage() { return backend->stage(); }
    std::shared_ptr<Sprite> root() { return Lib::current(); }

    /// One frame drawn and read back.
    std::shared_ptr<BitmapData> frame() {
        backend->frame();
        return backend->readPixels();
    }
    [[nodiscard]] const GLRenderer::FrameStats& stats() const { return backend->renderer()->lastFrame(); }

    static std::shared_ptr<BitmapData> solid(int width, int height, uint32_t argb) {
        return std::make_shared<BitmapData>(width, height, true, argb);
    }

    std::unique_ptr<HeadlessBackend> backend;
};

}  // namespace aster::test
