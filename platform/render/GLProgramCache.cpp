#include "platform/render/GLProgramCache.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/Error.hpp"
#include "platform/display/GraphicsShader.hpp"

namespace aster {

namespace {
// Whole-word replacement: `gl_FragColor` but not `my_gl_FragColorX`.
std::string replaceWord(const std::string& text, const std::string& word, const std::string& with) {
    const auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) {
        const bool before = at > 0 && isName(text[at - 1]);
        const bool after = at + word.size() < text.size() && isName(text[at + word.size()]);
        if (before || after) continue;
        out.append(text, from, at - from);
        out += with;
        from = at + word.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

std::string vertexText(const std::string& source, ShaderDialect as) {
    if (as == ShaderDialect::GLSL330) {
        return "#version 330 core\n#define attribute in\n#define varying out\n" + source;
    }
    return "#version 100\n" + source;
}

// A fragment program of GLSL ES must choose a float precision; the texts may leave it to us.
std::string fragmentText(const std::string& source, ShaderDialect as) {
    if (as == ShaderDialect::GLSL330) {
        return "#version 330 core\n#define varying in\n#define texture2D texture\n"
               "out vec4 aster_FragColor;\n" +
               replaceWord(source, "gl_FragColor", "aster_FragColor");
    }
    return "#version 100\nprecision mediump float;\n" + source;
}

const char* const kSlotNames[] = {"aster_Position", "aster_TextureCoord", "aster_Alpha",
                                  "aster_ColorMultiplier", "aster_ColorOffset"};
}  // namespace

GLProgramCache::~GLProgramCache() {
    for (auto& [texts, program] : programs) gl.DeleteProgram(program->id);
}

GLProgramCache::Program& GLProgramCache::program(Shader& shader) {
    if (!shader.glProgramGenerated) shader.init();
    // Most draws meet the shader of an earlier draw: compare its texts without copying them.
    if (const auto memo = lastUsed.find(&shader); memo != lastUsed.end()) {
        Program& last = *memo->second;
        if (*last.vertexSource == shader.glVertexSource && *last.fragmentSource == shader.glFragmentSource) {
            return last;
        }
    }
    // Shaders come and go (one per engine graphic): forget them all now and then.
    if (lastUsed.size() > 4096) lastUsed.clear();

    auto key = std::make_pair(shader.glVertexSource, shader.glFragmentSource);
    if (const auto found = programs.find(key); found != programs.end()) {
        lastUsed[&shader] = found->second.get();
        return *found->second;
    }
    if (const auto failed = failures.find(key); failed != failures.end()) {
        throw Error("GLRenderer: cannot build the shader program:\n" + failed->second);
    }

    std::string log;
    GLuint id = 0;
    if (dialect != ShaderDialect::GLSL330) id = build(key.first, key.second, ShaderDialect::ES100, log);
    if (id == 0 && dialect != ShaderDialect::ES100) {
        std::string desktopLog;
        id = build(key.first, key.second, ShaderDialect::GLSL330, desktopLog);
        log += desktopLog;
    }
    if (id == 0) {
        failures.emplace(std::move(key), log);
        throw Error("GLRenderer: cannot build the shader program:\n" + log);
    }

    auto made = std::make_unique<Program>();
    made->id = id;
    made->matrix = gl.GetUniformLocation(id, "aster_Matrix");
    made->hasColorTransform = gl.GetUniformLocation(id, "aster_HasColorTransform");
    made->textureSize = gl.GetUniformLocation(id, "aster_TextureSize");
    for (GLuint slot = 0; slot < kSlots; ++slot) {
        if (gl.GetAttribLocation(id, kSlotNames[slot]) == static_cast<GLint>(slot)) made->slotsUsed |= 1u << slot;
    }
    Program& result = *made;
    const auto placed = programs.emplace(std::move(key), std::move(made)).first;
    result.vertexSource = &placed->first.first;
    result.fragmentSource = &placed->first.second;
    lastUsed[&shader] = &result;
    return result;
}

GLint GLProgramCache::uniform(Program& program, const std::string& name) {
    const auto found = program.uniforms.find(name);
    if (found != program.uniforms.end()) return found->second;
    const GLint location = gl.GetUniformLocation(program.id, name.c_str());
    program.uniforms.emplace(name, location);
    return location;
}

GLint GLProgramCache::attribute(Program& program, const std::string& name) {
    const auto found = program.attributes.find(name);
    if (found != program.attributes.end()) return found->second;
    const GLint location = gl.GetAttribLocation(program.id, name.c_str());
    program.attributes.emplace(name, location);
    return location;
}

GLuint GLProgramCache::build(const std::string& vertex, const std::string& fragment, ShaderDialect as,
                             std::string& log) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexText(vertex, as), log);
    const GLuint fs = vs == 0 ? 0 : compile(GL_FRAGMENT_SHADER, fragmentText(fragment, as), log);
    if (fs == 0) {
        if (vs != 0) gl.DeleteShader(vs);
        return 0;
    }
    const GLuint id = gl.CreateProgram();
    gl.AttachShader(id, vs);
    gl.AttachShader(id, fs);
    // Fixed slots let one vertex layout serve every program.
    for (GLuint slot = 0; slot < kSlots; ++slot) gl.BindAttribLocation(id, slot, kSlotNames[slot]);
    gl.LinkProgram(id);
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint linked = 0;
    gl.GetProgramiv(id, GL_LINK_STATUS, &linked);
    if (!linked) {
        GLint length = 0;
        gl.GetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
        gl.GetProgramInfoLog(id, static_cast<GLsizei>(text.size()), nullptr, text.data());
        log += std::string("link: ") + text.data() + "\n";
        gl.DeleteProgram(id);
        return 0;
    }
    return id;
}

GLuint GLProgramCache::compile(GLenum stage, const std::string& text, std::string& log) {
    const GLuint id = gl.CreateShader(stage);
    const char* source = text.c_str();
    gl.ShaderSource(id, 1, &source, nullptr);
    gl.CompileShader(id);
    GLint compiled = 0;
    gl.GetShaderiv(id, GL_COMPILE_STATUS, &compiled);
    if (compiled) return id;
    GLint length = 0;
    gl.GetShaderiv(id, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> message(static_cast<size_t>(std::max(length, 1)));
    gl.GetShaderInfoLog(id, static_cast<GLsizei>(message.size()), nullptr, message.data());
    log += std::string(stage == GL_VERTEX_SHADER ? "vertex program: " : "fragment program: ") +
           message.data() + "\n";
    gl.DeleteShader(id);
    return 0;
}

}  // namespace aster
