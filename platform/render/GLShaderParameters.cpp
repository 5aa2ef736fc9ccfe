/*
 * Gathers the values a shader's own parameters and inputs hold for one draw and sends them to GL
 * by name. Each parameter's numbers or flags come through a ValuesView: the values a fill recorded
 * when it has an entry for that parameter, else the parameter's current value. flagsOf turns bool
 * uniforms into program constants, and upload sets the remaining uniforms and vertex attributes.
 * Attribute arrays are packed end to end in `extra` and sent to the one `buffer`; their locations
 * are kept in `enabled` so switchOffArrays can disable them before the next draw sets its arrays.
 */
#include "platform/render/GLShaderParameters.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/render/GLBatch.hpp"

namespace aster {

GLShaderParameters::GLShaderParameters(const GLFunctions& gl, GLProgramCache& programs)
    : gl(gl), programs(programs) {
    // One array buffer serves the attribute arrays of every draw; upload refills it each time.
    gl.GenBuffers(1, &buffer);
}

GLShaderParameters::~GLShaderParameters() { gl.DeleteBuffers(1, &buffer); }

// A recorded entry for this input wins; without one, the input's current bitmap, filter and wrap
// are used.
GLShaderParameters::InputState GLShaderParameters::stateOf(const ShaderInput& input, const ShaderValues* values) {
    if (values != nullptr) {
        if (const auto* captured = values->find(&input)) return {captured->bitmap, captured->filter, captured->wrap};
    }
    return {input.input, input.filter, input.wrap};
}

std::shared_ptr<ShaderInput> GLShaderParameters::mainInput(const Shader& shader) {
    if (auto bitmap = shader.input("bitmap")) return bitmap;
    // Falls back to the first entry in the order of `inputs` itself; null when the shader has no
    // inputs.
    return shader.inputs.empty() ? nullptr : shader.inputs.begin()->second;
}

size_t GLShaderParameters::ValuesView::size() const {
    // Numbers take precedence over flags when a view has both; an empty view has size 0.
    return numbers ? numbers->size() : flags ? flags->size() : 0;
}

void GLShaderParameters::ValuesView::read(size_t from, size_t count, float* out) const {
    // Fast path: the numbers cover the whole range and are only narrowed from double to float.
    if (numbers && from + count <= numbers->size()) {
        std::transform(numbers->begin() + static_cast<std::ptrdiff_t>(from),
                       numbers->begin() + static_cast<std::ptrdiff_t>(from + count), out,
                       [](double v) { return static_cast<float>(v); });
        return;
    }
    // Otherwise each slot is filled on its own, from numbers, else from flags as 1 or 0, else 0:
    // two numbers read with count 4 give {n0, n1, 0, 0}.
    for (size_t i = 0; i < count; ++i) {
        const size_t k = from + i;
        out[i] = numbers && k < numbers->size() ? static_cast<float>((*numbers)[k])
                 : flags && k < flags->size()   ? ((*flags)[k] ? 1.0f : 0.0f)
                                                : 0.0f;
    }
}

GLShaderParameters::ValuesView GLShaderParameters::viewOf(const ShaderParameterBase& parameter,
                                                          const ShaderValues* values) {
    if (values != nullptr) {
        // A recorded entry gives both of its vectors; a parameter that is neither double nor bool
        // gives an empty view, which reads as zeros.
        if (const auto* captured = values->find(&parameter)) return {&captured->numbers, &captured->flags};
    }
    if (const auto* d = dynamic_cast<const ShaderParameter<double>*>(&parameter)) return {&d->value, nullptr};
    if (const auto* b = dynamic_cast<const ShaderParameter<bool>*>(&parameter)) return {nullptr, &b->value};
    return {};
}

const std::vector<GLProgramCache::Constant>& GLShaderParameters::flagsOf(const Shader& shader,
                                                                         const ShaderValues* values,
                                                                         bool hasColorTransform) {
    // Static so that the pointer stored in the Constant stays valid after the call.
    static const std::string kHasColorTransform = "aster_HasColorTransform";
    // The member is reused, so the returned reference holds only until the next call, and its
    // entries point at the names in shader.parameters.
    flags.clear();
    flags.push_back({&kHasColorTransform, hasColorTransform});
    for (const auto& [name, parameter] : shader.parameters) {
        if (parameter->kind != ShaderParameterKind::UNIFORM || parameter->glslType != "bool") continue;
        // Names starting with aster_ are the platform's own and are not taken from the shader.
        if (std::string_view(name).starts_with("aster_")) continue;
        float value = 0;
        viewOf(*parameter, values).read(0, 1, &value);
        // Only the first value counts, and any non-zero value is true.
        flags.push_back({&name, value != 0});
    }
    return flags;
}

void GLShaderParameters::switchOffArrays() {
    for (GLuint location : enabled) gl.DisableVertexAttribArray(location);
    // Emptied so that each location is disabled once, and only the locations that upload enabled.
    enabled.clear();
}

void GLShaderParameters::upload(Shader& shader, const ShaderValues* values, GLProgramCache::Program& program,
                                size_t vertexCount, bool cornersAround) {
    // Offsets into `extra` are counted in floats, not bytes.
    extra.clear();

    // Attribute arrays go into one buffer, so the pointers are set after one upload.
    pending.clear();
    for (const auto& [name, parameter] : shader.parameters) {
        if (std::string_view(name).starts_with("aster_")) continue;
        if (parameter->kind == ShaderParameterKind::ATTRIBUTE) {
            const GLint location = programs.attribute(program, name);
            if (location < 0) continue;
            // A vertex attribute has at most 4 components, so larger parameters are cut down to 4.
            const int size = std::min(parameter->components(), 4);
            const ValuesView view = viewOf(*parameter, values);
            const size_t count = view.size();
            // GL's own default for components that are not given.
            float constant[4] = {0, 0, 0, 1};
            // One value set per vertex makes an array: a vec2 over 6 vertices needs 12 numbers,
            // appended at the current end of `extra` and reordered like the quads when
            // cornersAround is set.
            if (count == vertexCount * static_cast<size_t>(size) && vertexCount > 0) {
                const size_t offset = extra.size();
                extra.resize(offset + count);
                view.read(0, count, extra.data() + offset);
                if (cornersAround) GLBatch::cornersAround(extra.data() + offset, count, static_cast<size_t>(size));
                pending.push_back({static_cast<GLuint>(location), size, offset});
                continue;
            }
            // Exactly one vertex's worth of values becomes a constant for all vertices; any other
            // count leaves (0, 0, 0, 1). Components beyond `size` keep their defaults.
            if (count == static_cast<size_t>(size)) view.read(0, count, constant);
            gl.VertexAttrib4f(static_cast<GLuint>(location), constant[0], constant[1], constant[2], constant[3]);
        } else {
            const GLint location = programs.uniform(program, name);
            if (location < 0) continue;
            setUniform(location, *parameter, viewOf(*parameter, values));
        }
    }
    // With no arrays, the array buffer binding is left untouched.
    if (pending.empty()) return;
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    // All arrays go up in one call; GL_STREAM_DRAW because the data is rewritten for each draw.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(extra.size() * sizeof(float)), extra.data(),
                  GL_STREAM_DRAW);
    for (const PendingAttribute& p : pending) {
        gl.EnableVertexAttribArray(p.location);
        // The last argument is a byte offset into the bound buffer (floats times sizeof(float)),
        // and stride 0 means tightly packed.
        gl.VertexAttribPointer(p.location, p.size, GL_FLOAT, GL_FALSE, 0,
                               reinterpret_cast<const void*>(p.offset * sizeof(float)));
        // Kept so switchOffArrays can undo this before another program's draw.
        enabled.push_back(p.location);
    }
}

void GLShaderParameters::setUniform(GLint location, const ShaderParameterBase& p, const ValuesView& view) {
    const std::string& type = p.glslType;
    // 16 floats hold the largest case, a mat4.
    float v[16];
    const int n = std::min(p.components(), 16);
    view.read(0, static_cast<size_t>(n), v);
    // Integer and bool types are truncated toward zero by the cast: 0.7 sends 0 and 1.0 sends 1.
    const auto i = [&v](int k) { return static_cast<GLint>(v[k]); };
    if (type == "bool" || type == "int") {
        gl.Uniform1i(location, i(0));
    } else if (type == "bvec2" || type == "ivec2") {
        gl.Uniform2i(location, i(0), i(1));
    } else if (type == "bvec3" || type == "ivec3") {
        gl.Uniform3i(location, i(0), i(1), i(2));
    } else if (type == "bvec4" || type == "ivec4") {
        gl.Uniform4i(location, i(0), i(1), i(2), i(3));
    } else if (type == "mat2") {
        // GL_FALSE: no transpose, so the values are taken in column-major order.
        gl.UniformMatrix2fv(location, 1, GL_FALSE, v);
    } else if (type == "mat3") {
        gl.UniformMatrix3fv(location, 1, GL_FALSE, v);
    } else if (type == "mat4") {
        gl.UniformMatrix4fv(location, 1, GL_FALSE, v);
    } else if (n == 2) {
        gl.Uniform2f(location, v[0], v[1]);
    } else if (n == 3) {
        gl.Uniform3f(location, v[0], v[1], v[2]);
    } else if (n == 4) {
        gl.Uniform4f(location, v[0], v[1], v[2], v[3]);
    } else {
        gl.Uniform1f(location, v[0]);
    }
}

}  // namespace aster
