#pragma once

namespace aster {

/// Which GLSL the renderer compiles shader programs as. The program texts are GLSL ES 1.00;
/// AUTO compiles them as such (`#version 100`) and, where the driver refuses, as desktop GLSL
/// 3.30 with the ES words mapped onto their desktop forms.
enum class ShaderDialect { AUTO, ES100, GLSL330 };

}  // namespace aster
