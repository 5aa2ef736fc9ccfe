#pragma once

#include <memory>
#include <string>
#include <vector>

namespace aster {
class BitmapData;
}

namespace nova {

/// Per-vertex input or per-draw constant of a shader program.
enum class NxShaderParameterKind { ATTRIBUTE, UNIFORM };

/// A declared input of a shader program, bound by name. The batch items write `value`; the
/// renderer uploads it under `name`.
class NxShaderParameterBase {
public:
    NxShaderParameterBase(std::string name, NxShaderParameterKind kind, std::string glslType)
        : name(std::move(name)), kind(kind), glslType(std::move(glslType)) {}
    virtual ~NxShaderParameterBase() = default;

    std::string name;
    NxShaderParameterKind kind;
    /// As declared: "float", "vec4", "bool", "mat4" ...
    std::string glslType;
};

/// Numbers (floats, vectors, matrices) as doubles; booleans as bools.
template <class T>
class NxShaderParameter : public NxShaderParameterBase {
public:
    using NxShaderParameterBase::NxShaderParameterBase;

    std::vector<T> value;
};

enum class NxShaderFilter { NEAREST, LINEAR };
enum class NxShaderWrap { CLAMP, REPEAT };

/// A texture sampler of a shader program: the bitmap it reads and how.
class NxShaderInput {
public:
    explicit NxShaderInput(std::string name) : name(std::move(name)) {}

    std::string name;
    std::shared_ptr<aster::BitmapData> input;
    NxShaderFilter filter = NxShaderFilter::NEAREST;
    NxShaderWrap wrap = NxShaderWrap::CLAMP;
};

}  // namespace nova
