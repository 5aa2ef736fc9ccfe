#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/graphics/NxShaderParameter.hpp"

namespace nova {

/// The default tile-mode shader: the platform's quad programs extended with per-vertex alpha,
/// colour multipliers and colour offsets, so one draw call renders a batch of quads that are
/// each tinted and faded differently. One instance per graphic.
class NxGraphicsShader {
public:
    /// Sets the two programs, then binds one parameter per declared attribute and uniform.
    NxGraphicsShader();
    virtual ~NxGraphicsShader() = default;

    /// The program texts, GLSL ES 1.00.
    [[nodiscard]] static const std::string& fragmentProgram();
    [[nodiscard]] static const std::string& vertexProgram();

    /// A declared parameter of type T by name; nullptr when there is none of that type.
    template <class T>
    [[nodiscard]] std::shared_ptr<NxShaderParameter<T>> parameter(const std::string& name) const {
        const auto found = parameters.find(name);
        if (found == parameters.end()) return nullptr;
        return std::dynamic_pointer_cast<NxShaderParameter<T>>(found->second);
    }

    std::string glFragmentSource;
    std::string glVertexSource;
    /// True once the parameters have been bound from the sources.
    bool glProgramGenerated = false;
    /// Every declared attribute and uniform, the platform's `aster_` ones included.
    std::map<std::string, std::shared_ptr<NxShaderParameterBase>> parameters;
    /// Every declared sampler.
    std::map<std::string, std::shared_ptr<NxShaderInput>> inputs;

    /// The texture the quads sample.
    std::shared_ptr<NxShaderInput> bitmap;
    /// One value per vertex.
    std::shared_ptr<NxShaderParameter<double>> alpha;
    /// Four values per vertex.
    std::shared_ptr<NxShaderParameter<double>> colorMultiplier;
    /// Four values per vertex, 0 to 255.
    std::shared_ptr<NxShaderParameter<double>> colorOffset;
    std::shared_ptr<NxShaderParameter<bool>> hasColorTransform;
    std::shared_ptr<NxShaderParameter<bool>> hasTransform;

private:
    void bindDeclarations(const std::string& source);
};

}  // namespace nova
