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

/// The values of a shader's parameters and inputs at one moment. A shader fill records them
/// when it begins, so a batch drawn later shows what it was recorded with, even when the same
/// shader is filled again for another batch meanwhile.
struct ShaderValues {
    struct Parameter {
        std::shared_ptr<const ShaderParameterBase> parameter;
        std::vector<double> numbers;
        std::vector<bool> flags;
    };
    struct Input {
        std::shared_ptr<const ShaderInput> input;
        std::shared_ptr<BitmapData> bitmap;
        ShaderFilter filter = ShaderFilter::NEAREST;
        ShaderWrap wrap = ShaderWrap::CLAMP;
    };

    /// The entry of this parameter or input; nullptr when it was bound after the values were taken.
    [[nodiscard]] const Parameter* find(const ShaderParameterBase* parameter) const;
    [[nodiscard]] const Input* find(const ShaderInput* input) const;

    std::vector<Parameter> parameters;
    std::vector<Input> inputs;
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
    /// Every parameter's value array and every input's bitmap and sampling, as they are now.
    [[nodiscard]] std::shared_ptr<const ShaderValues> captureValues() const;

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

/// The shader of shader fills. Its programs sample the sampler `bitmap` and may read these
/// inputs, which the renderer feeds for every draw:
/// - attribute `aster_Position` (vec4): the vertex in the drawing object's coordinates;
/// - attribute `aster_TextureCoord` (vec2): 0..1 across the bitmap input;
/// - attribute `aster_Alpha` (float): the object's alpha, its ancestors' included;
/// - attributes `aster_ColorMultiplier` (vec4: red, green, blue multipliers, then 1) and
///   `aster_ColorOffset` (vec4: red, green, blue, alpha offsets, 0..255) of the object's
///   combined colour transform;
/// - uniform `aster_HasColorTransform` (bool): a multiplier above differs from 1 or an offset
///   from 0;
/// - uniform `aster_Matrix` (mat4): the object's coordinates to clip space;
/// - uniform `aster_TextureSize` (vec2): the bitmap input's size in pixels.
/// The default fragment program applies the colour transform to straight colour and outputs
/// premultiplied colour, as every fragment program must.
class GraphicsShader : public Shader {
public:
    /// The platform's own programs.
    GraphicsShader() : GraphicsShader(std::string(), std::string()) {}

    [[nodiscard]] static const std::string& defaultVertexProgram();
    [[nodiscard]] static const std::string& defaultFragmentProgram();
    /// The declarations of the renderer's inputs that every vertex / fragment program starts
    /// with, and the statements of the default vertex program's main, for programs built on them.
    [[nodiscard]] static const std::string& vertexHeader();
    [[nodiscard]] static const std::string& defaultVertexBody();
    [[nodiscard]] static const std::string& fragmentHeader();

    /// The sampler every fill reads; nullptr when the programs declare none.
    std::shared_ptr<ShaderInput> bitmap;

protected:
    /// For shaders with programs of their own; an empty text takes the default program.
    GraphicsShader(std::string vertexSource, std::string fragmentSource);
};

}  // namespace aster
