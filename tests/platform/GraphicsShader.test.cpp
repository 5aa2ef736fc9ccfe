/*
 * Checks GraphicsShader, which scans its vertex and fragment GLSL texts for attribute and uniform
 * declarations and binds each name to a shared parameter object, keeping sampler uniforms apart as
 * inputs with a filter and a wrap mode. A default-built shader uses the platform's own two
 * programs. init rescans after the texts change. beginShaderFill on Graphics copies the values of
 * that moment into the recorded command.
 */
#include "platform/display/GraphicsShader.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Graphics.hpp"

namespace aster {
namespace {

class TwoProgramShader : public GraphicsShader {
public:
    // Lets a test build a shader from two program texts of its own.
    TwoProgramShader(std::string vertex, std::string fragment)
        : GraphicsShader(std::move(vertex), std::move(fragment)) {}
};

struct Declared {
    const char* name;
    ShaderParameterKind kind;
    const char* type;
    int components;
};

TEST(GraphicsShader, TheDefaultProgramsDeclareEveryPlatformInput) {
    const GraphicsShader shader;
    EXPECT_TRUE(shader.glProgramGenerated);
    EXPECT_EQ(shader.glVertexSource, GraphicsShader::defaultVertexProgram());
    EXPECT_EQ(shader.glFragmentSource, GraphicsShader::defaultFragmentProgram());
    const Declared expected[] = {
        {"aster_Alpha", ShaderParameterKind::ATTRIBUTE, "float", 1},
        {"aster_ColorMultiplier", ShaderParameterKind::ATTRIBUTE, "vec4", 4},
        {"aster_ColorOffset", ShaderParameterKind::ATTRIBUTE, "vec4", 4},
        {"aster_Position", ShaderParameterKind::ATTRIBUTE, "vec4", 4},
        {"aster_TextureCoord", ShaderParameterKind::ATTRIBUTE, "vec2", 2},
        {"aster_Matrix", ShaderParameterKind::UNIFORM, "mat4", 16},
        {"aster_HasColorTransform", ShaderParameterKind::UNIFORM, "bool", 1},
        {"aster_TextureSize", ShaderParameterKind::UNIFORM, "vec2", 2},
    };
    for (const Declared& d : expected) {
        SCOPED_TRACE(d.name);
        const auto found = shader.parameters.find(d.name);
        ASSERT_NE(found, shader.parameters.end());
        EXPECT_EQ(found->second->kind, d.kind);
        EXPECT_EQ(found->second->glslType, d.type);
        EXPECT_EQ(found->second->components(), d.components);
    }
    // Equal counts mean the default programs declare nothing beyond the list; the bitmap sampler
    // is counted among inputs, not parameters.
    EXPECT_EQ(shader.parameters.size(), std::size(expected));
    ASSERT_NE(shader.bitmap, nullptr);
    EXPECT_EQ(shader.bitmap, shader.input("bitmap"));
    // The default shader's bitmap input starts with nearest filtering and clamped wrapping.
    EXPECT_EQ(shader.bitmap->filter, ShaderFilter::NEAREST);
    EXPECT_EQ(shader.bitmap->wrap, ShaderWrap::CLAMP);
}

TEST(GraphicsShader, BindsTheDeclarationsOfItsOwnProgramsByName) {
    // The vertex text hides declarations inside a line comment, a block comment and a #define, and
    // uses precision qualifiers, a local variable and an array; hasColorTransform is declared in
    // both texts.
    const TwoProgramShader shader(R"(
// attribute float commented;
attribute highp float alpha;
attribute vec4 colorMultiplier;
uniform bool hasColorTransform;
uniform mediump vec4 tints[3];
/* uniform float blocked; */
#define unused uniform float defined
void main(void) {
	float local = alpha;
	gl_Position = vec4(local);
}
)",
                                  R"(
precision mediump float;
uniform bool hasColorTransform;
uniform bool hasTransform;
uniform sampler2D bitmap;
uniform sampler2D mask;
void main(void) { gl_FragColor = vec4(0.0); }
)");
    EXPECT_NE(shader.parameter<double>("alpha"), nullptr);
    EXPECT_EQ(shader.parameter<double>("alpha")->kind, ShaderParameterKind::ATTRIBUTE);
    EXPECT_NE(shader.parameter<double>("colorMultiplier"), nullptr);
    EXPECT_NE(shader.parameter<bool>("hasColorTransform"), nullptr);
    EXPECT_NE(shader.parameter<bool>("hasTransform"), nullptr);
    // An array declaration is bound under its bare name, with its element type.
    EXPECT_NE(shader.parameter<double>("tints"), nullptr);
    EXPECT_EQ(shader.parameter<double>("tints")->glslType, "vec4");
    for (const char* absent : {"commented", "blocked", "defined", "local", "float", "precision"}) {
        SCOPED_TRACE(absent);
        EXPECT_EQ(shader.parameters.count(absent), 0u);
    }
    EXPECT_EQ(shader.parameter<bool>("alpha"), nullptr);  // a float is not a bool
    EXPECT_EQ(shader.parameter<double>("nothing"), nullptr);
    EXPECT_NE(shader.input("mask"), nullptr);
    EXPECT_EQ(shader.input("nothing"), nullptr);
    EXPECT_EQ(shader.bitmap, shader.input("bitmap"));
    // Five: alpha, colorMultiplier, hasColorTransform once despite appearing in both texts,
    // hasTransform and tints; the two samplers are inputs.
    EXPECT_EQ(shader.parameters.size(), 5u);
}

TEST(GraphicsShader, AnEmptyProgramTextTakesTheDefault) {
    const TwoProgramShader shader("", "\nuniform sampler2D image;\nvoid main(void) {}\n");
    // The empty vertex text falls back to the default while the fragment text is kept; with no
    // sampler named bitmap, the bitmap shortcut stays null.
    EXPECT_EQ(shader.glVertexSource, GraphicsShader::defaultVertexProgram());
    EXPECT_EQ(shader.bitmap, nullptr);  // the fragment program has no sampler of that name
    EXPECT_NE(shader.input("image"), nullptr);
}

TEST(GraphicsShader, InitAgainKeepsBoundParametersAndTheirValues) {
    GraphicsShader shader;
    // This same pointer must survive both init calls below, with its value.
    const auto alpha = shader.parameter<double>("aster_Alpha");
    alpha->value = {0.5};
    const auto version = shader.sourceVersion();
    shader.init();
    EXPECT_EQ(shader.sourceVersion(), version);  // same texts: same program
    // Adding a uniform changes the texts, so the second init raises the version yet reuses the
    // alpha object and adds extra.
    shader.glFragmentSource += "\nuniform float extra;\n";
    shader.init();
    EXPECT_GT(shader.sourceVersion(), version);
    EXPECT_EQ(shader.parameter<double>("aster_Alpha"), alpha);
    EXPECT_EQ(alpha->value, std::vector<double>{0.5});
    EXPECT_NE(shader.parameter<double>("extra"), nullptr);
}

TEST(GraphicsShader, ComponentsFollowTheDeclaredType) {
    const std::pair<const char*, int> cases[] = {{"float", 1}, {"bool", 1}, {"int", 1},  {"vec2", 2},
                                                 {"ivec3", 3}, {"bvec4", 4}, {"mat2", 4}, {"mat3", 9},
                                                 {"mat4", 16}};
    for (const auto& [type, components] : cases) {
        SCOPED_TRACE(type);
        // Scalars count 1, vecN and its int and bool kinds count N, and matN counts N×N, so mat3
        // gives 9.
        EXPECT_EQ(ShaderParameterBase("p", ShaderParameterKind::UNIFORM, type).components(), components);
    }
}

TEST(GraphicsShader, AShaderFillRecordsTheValuesOfItsMoment) {
    Graphics graphics;
    auto shader = std::make_shared<GraphicsShader>();
    auto image = std::make_shared<BitmapData>(2, 2);
    shader->parameter<double>("aster_Alpha")->value = {0.25};
    shader->parameter<bool>("aster_HasColorTransform")->value = {true};
    shader->bitmap->input = image;
    shader->bitmap->filter = ShaderFilter::LINEAR;
    graphics.beginShaderFill(shader);

    // Every value is changed after the fill; the recorded snapshot must still hold the earlier
    // ones.
    shader->parameter<double>("aster_Alpha")->value = {1, 1};
    shader->parameter<bool>("aster_HasColorTransform")->value.clear();
    shader->bitmap->input = nullptr;
    shader->bitmap->filter = ShaderFilter::NEAREST;

    const auto& fill = std::get<gfx::BeginShaderFill>(graphics.commands().front());
    EXPECT_EQ(fill.shader.get(), shader.get());
    ASSERT_NE(fill.values, nullptr);
    // Recorded values are looked up by the parameter's address.
    const auto* alpha = fill.values->find(shader->parameter<double>("aster_Alpha").get());
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->numbers, std::vector<double>{0.25});
    const auto* flag = fill.values->find(shader->parameter<bool>("aster_HasColorTransform").get());
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->flags, std::vector<bool>{true});
    const auto* input = fill.values->find(shader->bitmap.get());
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->bitmap, image);
    EXPECT_EQ(input->filter, ShaderFilter::LINEAR);
    // A parameter the shader did not have at fill time has no recorded value.
    const ShaderParameterBase later("later", ShaderParameterKind::UNIFORM, "float");
    EXPECT_EQ(fill.values->find(&later), nullptr);
}

}  // namespace
}  // namespace aster
