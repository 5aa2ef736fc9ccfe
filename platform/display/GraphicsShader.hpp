#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace aster {

class BitmapData;

/// Per-vertex input or per-draw constant of a shader program.
enum class ShaderParameterKind { ATTRIBUTE, UNIFORM };

/// A declared input of a shader program, bound by name. Callers write `value`; the renderer
/// uploads it under `name`.
class ShaderParameterBase {
public:
    ShaderParameterBase(std::string name, ShaderParameterKind kind, std::string glslType)
        : name(std::move(name)), kind(kind), glslType(std::move(glslType)) {}
    virtual ~ShaderParameterBase() = default;

    /// Values of one element: 1 for float/bool/int, 2..4 for vectors, 4/9/16 for matrices.
    [[nodiscard]] int components() const;

    std::string name;
    ShaderParameterKind kind;
    /// As declared: "float", "vec4", "bool", "mat4" ...
    std::string glslType;
};

/// Numbers (floats, ints, vectors, matrices) as doubles; booleans as bools.
///
/// An attribute's `value` holds `components()` numbers per vertex. For a quad batch that is
/// four vertices per quad, in the order: top-left, top-right, bottom-left, bottom-right. An
/// attribute array of any other length is not read: a length of exactly `components()` is one
/// value for every vertex, anything else (empty included) gives the vertices (0, 0, 0, 1).
/// A uniform reads the first `components()` values; missing ones are 0 (false).
template <class T>
class ShaderParameter : public ShaderParameterBase {
public:
    using ShaderParameterBase::ShaderParameterBase;

    std::vector<T> value;
};

enum class ShaderFilter { NEAREST, LINEAR };
enum class ShaderWrap { CLAMP, REPEAT };

/// A texture sampler of a shader program: the bitmap it reads and how. The renderer uploads the
/// bitmap with premultiplied alpha, so the program samples premultiplied colour.
class ShaderInput {
public:
    explicit ShaderInput(std::string name) : name(std::move(name)) {}

    std::string name;
    std::shared_ptr<BitmapData> input;
    ShaderFilter filter = ShaderFilter::NEAREST;
    ShaderWrap wrap = ShaderWrap::CLAMP;
};

/// A GPU program given as two GLSL ES 1.00 texts (no `#version` line: the renderer adds it),
/// with one parameter object per declared attribute and uniform and one input per sampler.
class Shader {
public:
    Shader() = default;
    virtual ~Shader() = default;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    /// Scans both sources for `attribute` and `uniform` declarations and binds one parameter
    /// (or sampler input) per new name; names already bound keep their objects and values.
    /// Sets `glProgramGenerated`.
    void init();

    /// A declared parameter of type T by name; nullptr when there is none of that type.
    template <class T>
    [[nodiscard]] std::shared_ptr<ShaderParameter<T>> parameter(const std::string& name) const {
        const auto found = parameters.find(name);
        if (found == parameters.end()) return nullptr;
        return std::dynamic_pointer_cast<ShaderParameter<T>>(found->second);
    }
    /// A declared sampler by name; nullptr when there is none.
    [[nodiscard]] std::shared_ptr<ShaderInput> input(const std::string& name) const;

    /// Identifies this shader's program texts: grows whenever `init()` sees them changed, so a
    /// renderer knows to rebuild its program.
    [[nodiscard]] uint64_t sourceVersion() const { return sourceVersion_; }

    std::string glFragmentSource;
    std::string glVertexSource;
    /// True once the parameters have been bound from the sources.
    bool glProgramGenerated = false;
    /// Every declared attribute and uniform, the platform's `aster_` ones included.
    std::map<std::string, std::shared_ptr<ShaderParameterBase>> parameters;
    /// Every declared sampler.
    std::map<std::string, std::shared_ptr<ShaderInput>> inputs;

private:
    void bindDeclarations(const std::string& source);

    std::string boundFragment;
    std::string boundVertex;
    uint64_t sourceVersion_ = 0;
};

/// The shader of shader fills: samples the sampler `bitmap` and applies the drawn object's alpha
/// and colour transform, which the renderer feeds through the `aster_` inputs:
/// attributes `aster_Position` (vec4), `aster_TextureCoord` (vec2, 0..1 over the bitmap),
/// `aster_Alpha` (float), `aster_ColorMultiplier` (vec4), `aster_ColorOffset` (vec4, 0..255);
/// uniforms `aster_Matrix` (mat4, to clip space), `aster_HasColorTransform` (bool),
/// `aster_TextureSize` (vec2, pixels). The fragment program outputs premultiplied colour.
class GraphicsShader : public Shader {
public:
    /// The platform's own programs.
    GraphicsShader() : GraphicsShader(std::string(), std::string()) {}

    [[nodiscard]] static const std::string& defaultVertexProgram();
    [[nodiscard]] static const std::string& defaultFragmentProgram();

    /// The sampler every fill reads; nullptr when the programs declare none.
    std::shared_ptr<ShaderInput> bitmap;

protected:
    /// For shaders with programs of their own; an empty text takes the default program.
    GraphicsShader(std::string vertexSource, std::string fragmentSource);
};

}  // namespace aster
