#pragma once

#include <memory>
#include <vector>

#include "platform/display/GraphicsShader.hpp"
#include "platform/render/GLFunctions.hpp"
#include "platform/render/GLProgramCache.hpp"

namespace aster {

/// Internal to platform/render: what a shader's own parameters and inputs hold for one draw
/// (the values a fill recorded, else the current ones) and their upload by name.
class GLShaderParameters {
public:
    GLShaderParameters(const GLFunctions& gl, GLProgramCache& programs);
    ~GLShaderParameters();
    GLShaderParameters(const GLShaderParameters&) = delete;
    GLShaderParameters& operator=(const GLShaderParameters&) = delete;

    struct InputState {
        std::shared_ptr<BitmapData> bitmap;
        ShaderFilter filter;
        ShaderWrap wrap;
    };

    /// An input as the fill recorded it, or as it is now when it was bound after.
    [[nodiscard]] static InputState stateOf(const ShaderInput& input, const ShaderValues* values);
    /// The sampler whose size the programs are told: `bitmap`, else the first.
    [[nodiscard]] static std::shared_ptr<ShaderInput> mainInput(const Shader& shader);

    /// The boolean uniforms' values for this draw, the platform's colour-transform flag included:
    /// the program is built with them as constants.
    const std::vector<GLProgramCache::Constant>& flagsOf(const Shader& shader, const ShaderValues* values,
                                                         bool hasColorTransform);
    /// Switches off the attribute arrays of the draw before; called before the platform's own
    /// arrays are set, as a program may put its own attribute in a slot another program uses.
    void switchOffArrays();
    /// Uniforms and attribute arrays other than the platform's, for `vertexCount` vertices;
    /// `cornersAround`: the vertices are quads reordered by GLBatch::cornersAround, so are the arrays.
    void upload(Shader& shader, const ShaderValues* values, GLProgramCache::Program& program,
                size_t vertexCount, bool cornersAround = false);

private:
    /// A parameter's numbers or flags, as the fill recorded them or as they are now.
    struct ValuesView {
        const std::vector<double>* numbers = nullptr;
        const std::vector<bool>* flags = nullptr;

        [[nodiscard]] size_t size() const;
        void read(size_t from, size_t count, float* out) const;
    };
    struct PendingAttribute {
        GLuint location;
        GLint size;
        size_t offset;
    };

    static ValuesView viewOf(const ShaderParameterBase& parameter, const ShaderValues* values);
    void setUniform(GLint location, const ShaderParameterBase& p, const ValuesView& view);

    const GLFunctions& gl;
    GLProgramCache& programs;
    GLuint buffer = 0;
    std::vector<float> extra;
    std::vector<GLuint> enabled;
    std::vector<PendingAttribute> pending;
    std::vector<GLProgramCache::Constant> flags;
};

}  // namespace aster
