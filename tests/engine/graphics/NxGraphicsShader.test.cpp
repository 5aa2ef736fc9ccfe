#include "engine/graphics/NxGraphicsShader.hpp"

#include <gtest/gtest.h>

#include <string>

namespace nova {
namespace {

// The names are the contract with the renderer, which binds by name.
struct Declared {
    const char* name;
    NxShaderParameterKind kind;
    const char* type;
};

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
        ASSERT_NE(found, shader.parameters.end());
        EXPECT_EQ(found->second->kind, c.kind);
        EXPECT_EQ(found->second->glslType, c.type);
    }
    EXPECT_EQ(shader.parameters.size(), std::size(cases)) << "varyings and locals are not parameters";
    ASSERT_EQ(shader.inputs.size(), 1u);
    EXPECT_EQ(shader.bitmap, shader.inputs.at("bitmap"));
    EXPECT_TRUE(shader.glProgramGenerated);
}

TEST(NxGraphicsShader, TheNamedFieldsAreTheBoundParameters) {
    NxGraphicsShader shader;
    ASSERT_TRUE(shader.alpha && shader.colorMultiplier && shader.colorOffset);
    ASSERT_TRUE(shader.hasColorTransform && shader.hasTransform && shader.bitmap);
    EXPECT_EQ(shader.alpha, shader.parameters.at("alpha"));
    EXPECT_EQ(shader.hasTransform, shader.parameters.at("hasTransform"));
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
        EXPECT_EQ(text->front(), '\n');
        EXPECT_EQ(text->find("#version"), std::string::npos) << "the renderer chooses the header";
    }
    EXPECT_NE(shader.glFragmentSource.find("gl_FragColor = nova_texture2D(bitmap, aster_TextureCoordv)"),
              std::string::npos);
    EXPECT_NE(shader.glVertexSource.find("aster_Alphav = aster_Alpha * alpha"), std::string::npos);
    EXPECT_EQ(shader.glVertexSource, NxGraphicsShader::vertexProgram());
}

}  // namespace
}  // namespace nova
