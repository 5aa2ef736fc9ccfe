#pragma once

#include <memory>
#include <string>

#include "engine/graphics/NxShaderParameter.hpp"
#include "platform/display/GraphicsShader.hpp"

namespace nova {

/// The default tile-mode shader: the platform's quad programs extended with per-vertex alpha,
/// colour multipliers and colour offsets, so one draw call renders a batch of quads that are
/// each tinted and faded differently. One instance per graphic.
class NxGraphicsShader : public aster::GraphicsShader {
public:
    /// Sets the two programs, then binds one parameter per declared attribute and uniform.
    NxGraphicsShader();

    /// The program texts, GLSL ES 1.00.
    [[nodiscard]] static const std::string& fragmentProgram();
    [[nodiscard]] static const std::string& vertexProgram();

    /// One value per vertex.
    std::shared_ptr<NxShaderParameter<double>> alpha;
    /// Four values per vertex.
    std::shared_ptr<NxShaderParameter<double>> colorMultiplier;
    /// Four values per vertex, 0 to 255.
    std::shared_ptr<NxShaderParameter<double>> colorOffset;
    std::shared_ptr<NxShaderParameter<bool>> hasColorTransform;
    std::shared_ptr<NxShaderParameter<bool>> hasTransform;
};

}  // namespace nova
