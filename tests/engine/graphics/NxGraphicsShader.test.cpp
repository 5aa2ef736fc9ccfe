/*
 * Checks the engine's default graphics shader in two ways. The static tests confirm that building
 * an NxGraphicsShader binds each GLSL attribute and uniform by name into its parameter map and
 * mirrors them in named fields. They also check that it keeps a single bitmap input and that its
 * sources carry no version header. The rendered tests draw 2 x 2 texels through a camera into a
 * headless offscreen backend and read back straight ARGB, to test how colour transforms combine
 * with texture colour and alpha. The rendered tests are skipped when no offscreen OpenGL context
 * can be made.
 */
#include "engine/graphics/NxGraphicsShader.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/NxCamera.hpp"
#include "engine/foundation/NxMatrix.hpp"
#include "engine/graphics/NxFrame.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "engine/graphics/NxImageFrame.hpp"
#include "platform/Error.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Graphics.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "tests/engine/graphics/GraphicsFixture.hpp"

namespace nova {
namespace {

// The names are the contract with the renderer, which binds by name.
struct Declared {
    const char* name;
    // kind separates per-vertex attributes from per-draw uniforms; type is the GLSL type spelled
    // as the parameter's glslType holds it.
    NxShaderParameterKind kind;
    const char* type;
};

// Constructing the shader is all it takes, so a missing, misnamed or retyped input fails here with
// the input's name in the trace; each input appears both bare and with the aster_ prefix.
TEST(NxGraphicsShader, BindsEveryDeclaredInputByName) {
    const Declared cases[] = {
        {"alpha", NxShaderParameterKind::ATTRIBUTE, "float"},
        {"colorMultiplier", NxShaderParameterKind::ATTRIBUTE, "vec4"},
        {"colorOffset", NxShaderParameterKind::ATTRIBUTE, "vec4"},
        {"hasColorTransform", NxShaderParameterKind::UNIFORM, "bool"},
        {"hasTransform", NxShaderParameterKind::UNIFORM, "bool"},
        {"aster_Alpha", NxShaderParameterKind::ATTRIBUTE, "float"},
        {"aster_ColorMultiplier", NxShaderParameterKind::ATTRIBUTE, "vec4"},
        {"aster_ColorOffset", NxShaderParameterKind::ATTRIBUTE, "vec4"},
        {"aster_Position", NxShaderParameterKind::ATTRIBUTE, "vec4"},
        {"aster_TextureCoord", NxShaderParameterKind::ATTRIBUTE, "vec2"},
        {"aster_Matrix", NxShaderParameterKind::UNIFORM, "mat4"},
        {"aster_HasColorTransform", NxShaderParameterKind::UNIFORM, "bool"},
        {"aster_TextureSize", NxShaderParameterKind::UNIFORM, "vec2"},
    };
    NxGraphicsShader shader;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = shader.parameters.find(c.name);
        // ASSERT rather than EXPECT, because the next two lines dereference the iterator, and
        // dereferencing end() would be undefined.
        ASSERT_NE(found, shader.parameters.end());
        EXPECT_EQ(found->second->kind, c.kind);
        EXPECT_EQ(found->second->glslType, c.type);
    }
    // The loop only proves the thirteen listed names are present; comparing the sizes also catches
    // any extra entry.
    EXPECT_EQ(shader.parameters.size(), std::size(cases)) << "varyings and locals are not parameters";
    // The sampler lives in inputs, not in parameters, and the bitmap field must compare equal to
    // that single entry.
    ASSERT_EQ(shader.inputs.size(), 1u);
    EXPECT_EQ(shader.bitmap, shader.inputs.at("bitmap"));
    // The flag is expected to be set right after construction, with no GL context created in this
    // test.
    EXPECT_TRUE(shader.glProgramGenerated);
}

TEST(NxGraphicsShader, TheNamedFieldsAreTheBoundParameters) {
    NxGraphicsShader shader;
    // Each named field must be non-null before the identity checks below compare it with its map
    // entry.
    ASSERT_TRUE(shader.alpha && shader.colorMultiplier && shader.colorOffset);
    ASSERT_TRUE(shader.hasColorTransform && shader.hasTransform && shader.bitmap);
    EXPECT_EQ(shader.alpha, shader.parameters.at("alpha"));
    EXPECT_EQ(shader.hasTransform, shader.parameters.at("hasTransform"));
    // With NEAREST sampling, each screen pixel takes exactly one texel's colour, which the
    // rendered tests rely on when they read inside a quad scaled by 4.
    EXPECT_EQ(shader.bitmap->filter, NxShaderFilter::NEAREST);
    // Each shader has its own value arrays: a batch's values never leak into another graphic's.
    NxGraphicsShader other;
    shader.alpha->value = {0.5, 0.5, 0.5, 0.5};
    EXPECT_TRUE(other.alpha->value.empty());
}

TEST(NxGraphicsShader, ProgramsAreGlslEs100TextsStartingWithALineBreak) {
    NxGraphicsShader shader;
    for (const std::string* text : {&shader.glVertexSource, &shader.glFragmentSource}) {
        ASSERT_FALSE(text->empty());
        // A leading newline keeps whatever header line is prepended separate from the first line
        // of the program.
        EXPECT_EQ(text->front(), '\n');
        EXPECT_EQ(text->find("#version"), std::string::npos) << "the renderer chooses the header";
    }
    // The fragment colour is the bitmap sampled at the interpolated coordinate, and the vertex
    // stage scales the per-vertex alpha by the alpha attribute.
    EXPECT_NE(shader.glFragmentSource.find("gl_FragColor = nova_texture2D(bitmap, aster_TextureCoordv)"),
              std::string::npos);
    EXPECT_NE(shader.glVertexSource.find("aster_Alphav = aster_Alpha * alpha"), std::string::npos);
    // vertexProgram() is static, so an instance's source can be compared with it directly.
    EXPECT_EQ(shader.glVertexSource, NxGraphicsShader::vertexProgram());
}

}  // namespace
}  // namespace nova

// --- the colour rule on rendered pixels ---

namespace nova {
namespace {

// Sizes both the offscreen backend and the camera, so stage pixels and game pixels match one to
// one.
constexpr int kSize = 32;

/// Quads drawn the way sprites draw them: through a camera's batches and the graphic's own
/// shader, rendered offscreen over a transparent stage and read back as straight ARGB.
class RenderedShaderTest : public test::GraphicsFixture {
protected:
    void SetUp() override {
        try {
            // If enabling rendering throws, GTEST_SKIP in SetUp keeps the test body from running,
            // and TearDown still runs.
            backend.enableRendering();
        } catch (const aster::Error& error) {
            GTEST_SKIP() << "no offscreen OpenGL context on this machine: " << error.what();
        }
        // A fully transparent stage means any pixel no quad covers reads back as 0, which the
        // out-of-quad checks expect.
        backend.stage().color = 0x00000000;
        // Without a measured scale mode the camera maps game pixels 1:1 onto the stage.
        NxG::scaleMode = nullptr;
        // The camera covers the whole 32 x 32 stage at zoom 1, and its sprite goes under the
        // current Lib root so the backend draws it along with the stage.
        camera = NxCamera::create(0, 0, kSize, kSize, 1);
        aster::Lib::current()->addChild(camera->flashSprite);
    }
    void TearDown() override {
        // camera is still null when SetUp skipped before creating it, hence the check.
        if (camera) camera->destroy();
    }

    /// A 2 x 2 graphic of one straight-ARGB colour, uncached.
    std::shared_ptr<NxFrame> texel(uint32_t argb) {
        auto graphic = NxGraphic::fromBitmapData(std::make_shared<aster::BitmapData>(2, 2, true, argb), false,
                                                 std::nullopt, false);
        // keep holds each graphic for the fixture's lifetime, so the returned frame still has its
        // graphic when render() runs.
        keep.push_back(graphic);
        return graphic->get_imageFrame()->get_frame();
    }

    /// The frame scaled 4 times with its corner at (x, y).
    void draw(const std::shared_ptr<NxFrame>& frame, double x, double y,
              const std::optional<aster::ColorTransform>& transform) {
        // Scale 4 turns the 2 x 2 texel into an 8 x 8 quad: drawn at (4, 4) it covers pixels 4 to
        // 11, so (8, 8) falls inside and (20, 20) outside.
        const NxMatrix matrix(4, 0, 0, 4, x, y);
        camera->drawPixels(frame, nullptr, matrix, transform);
    }

    std::shared_ptr<aster::BitmapData> render() {
        // The order matters: the camera flushes its batches, the backend draws a frame, and only
        // then are the pixels read. Clearing the draw stack and the canvas graphics afterwards
        // keeps one render's quads out of the next.
        camera->render();
        backend.frame();
        auto pixels = backend.readPixels();
        camera->clearDrawStack();
        camera->canvas->graphics.clear();
        return pixels;
    }

    // Compares each 8-bit channel with a tolerance of 3 to absorb rounding in the GL pipeline. For
    // example, 0x7F34669A passes against 0x80336699, while 0x84336699 does not.
    static ::testing::AssertionResult near(uint32_t actual, uint32_t expected) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int a = static_cast<int>((actual >> shift) & 0xFF);
            const int e = static_cast<int>((expected >> shift) & 0xFF);
            if (std::abs(a - e) > 3)
                return ::testing::AssertionFailure() << std::hex << actual << " is not " << expected;
        }
        return ::testing::AssertionSuccess();
    }

    /// The frames only point at their graphics.
    std::vector<std::shared_ptr<NxGraphic>> keep;
    aster::HeadlessBackend backend{kSize, kSize};
    std::shared_ptr<NxCamera> camera;
};

aster::ColorTransform transform(std::array<double, 4> multipliers, std::array<double, 4> offsets) {
    aster::ColorTransform t;
    t.redMultiplier = multipliers[0];
    t.greenMultiplier = multipliers[1];
    t.blueMultiplier = multipliers[2];
    t.alphaMultiplier = multipliers[3];
    t.redOffset = offsets[0];
    t.greenOffset = offsets[1];
    t.blueOffset = offsets[2];
    t.alphaOffset = offsets[3];
    return t;
}

TEST_F(RenderedShaderTest, TheColourRuleHoldsOnRenderedPixels) {
    struct Case {
        const char* name;
        uint32_t texel;  // straight ARGB
        std::optional<aster::ColorTransform> transform;
        uint32_t expected;  // straight ARGB over a transparent stage
    };
    // Worked cases: 0xFF336699 with a red offset of 255 gives red 0x33 + 0xFF, clamped to 0xFF, so
    // 0xFFFF6699. A green multiplier of 3 gives 0x66 * 3 = 0x132, clamped to 0xFF. The texel
    // 0x80FF0000 with green doubled keeps green at 0 * 2 = 0 and alpha at 0x80, so the tint acts
    // on straight colour.
    const Case cases[] = {
        {"no transform", 0xFF336699, std::nullopt, 0xFF336699},
        {"alpha alone fades without colouring", 0xFF336699, transform({1, 1, 1, 0.5}, {0, 0, 0, 0}),
         0x80336699},
        {"a transparent texel ignores offsets", 0x00000000, transform({1, 1, 1, 1}, {255, 255, 255, 255}), 0},
        {"a full red offset saturates red only", 0xFF336699, transform({1, 1, 1, 1}, {255, 0, 0, 0}),
         0xFFFF6699},
        {"multipliers clamp at full intensity", 0xFF336699, transform({1, 3, 1, 1}, {0, 0, 0, 0}),
         0xFF33FF99},
        {"negative offsets clamp at zero", 0xFF336699, transform({1, 1, 1, 1}, {-255, 0, 0, 0}), 0xFF006699},
        {"a half-transparent texel keeps its colour", 0x80FF0000, transform({1, 2, 1, 1}, {0, 0, 0, 0}),
         0x80FF0000},
        {"alpha applies after the tint", 0xFFFFFFFF, transform({0, 1, 1, 0.5}, {0, 0, 0, 0}), 0x8000FFFF},
        {"alpha zero hides even a positive alpha offset", 0xFF336699,
         transform({0.5, 1, 1, 0}, {0, 0, 0, 255}), 0},
        {"an alpha offset can remove the texel", 0xFF336699, transform({1, 1, 1, 1}, {0, 0, 0, -255}), 0},
    };
    // Each case draws one fresh quad at (4, 4) and renders it alone, since render() clears the
    // draw stack between cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        draw(texel(c.texel), 4, 4, c.transform);
        const auto pixels = render();
        // The expected colours are straight ARGB, so a faded case such as 0x80336699 keeps its RGB
        // unchanged.
        EXPECT_TRUE(near(pixels->getPixel32(8, 8), c.expected));
        EXPECT_TRUE(near(pixels->getPixel32(20, 20), 0)) << "nothing outside the quad";
    }
}

// Two draws with different transforms go through the same shader. The second changes only alpha,
// and its pixels must not pick up the first draw's red offset.
TEST_F(RenderedShaderTest, AnUncolouredBatchIgnoresTheColoursAnEarlierBatchLeftInTheShader) {
    const auto frame = texel(0xFF336699);
    draw(frame, 0, 0, transform({1, 1, 1, 1}, {255, 0, 0, 0}));
    draw(frame, 16, 16, transform({1, 1, 1, 0.5}, {0, 0, 0, 0}));
    const auto pixels = render();
    // The first quad covers 0..7 and the second 16..23, so (4, 4) and (20, 20) each sample exactly
    // one batch.
    EXPECT_TRUE(near(pixels->getPixel32(4, 4), 0xFFFF6699));
    EXPECT_TRUE(near(pixels->getPixel32(20, 20), 0x80336699));
}

}  // namespace
}  // namespace nova
