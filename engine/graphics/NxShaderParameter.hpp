#pragma once

#include "platform/display/GraphicsShader.hpp"

namespace nova {

/// The engine's names for the platform's shader inputs: parameters bound by name with value
/// arrays, and the sampler with its bitmap, filter and wrap.
using NxShaderParameterKind = aster::ShaderParameterKind;
using NxShaderParameterBase = aster::ShaderParameterBase;
template <class T>
using NxShaderParameter = aster::ShaderParameter<T>;
using NxShaderFilter = aster::ShaderFilter;
using NxShaderWrap = aster::ShaderWrap;
using NxShaderInput = aster::ShaderInput;

}  // namespace nova
