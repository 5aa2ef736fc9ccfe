/*
 * Turns a shader's vertex and fragment texts into linked GL programs and keeps them for reuse.
 * `program` memoises per shader and flag set, rewrites flagged `uniform bool` declarations into
 * constants, and asks `built` for the program of the resulting pair of texts. `built` returns a
 * program it already has, throws again for a pair that failed before, or else calls `build`, which
 * compiles both stages with `compile` and links them with the platform's attributes bound to fixed
 * slots. ES 1.00 is tried first unless the cache is fixed to GLSL 3.30; 3.30 is tried next unless
 * it is fixed to ES. Programs stay in `programs` until the cache is destroyed, and each caches its
 * uniform and attribute locations by name.
 */
#include "platform/render/GLProgramCache.hpp"

#include <algorithm>
#include <cctype>
#include <functional>
#include <vector>

#include "platform/Error.hpp"
#include "platform/display/GraphicsShader.hpp"

namespace aster {

namespace {
// Whole-word replacement: `gl_FragColor` but not `my_gl_FragColorX`.
std::string replaceWord(const std::string& text, const std::string& word, const std::string& with) {
    // Letters, digits and underscore count as part of an identifier, so a match next to one of
    // them lies inside a longer name.
    const auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::string out;
    size_t from = 0;
    // Each search resumes past the previous hit, whether it was replaced or skipped, so matches
    // never overlap; e.g. replacing `a` in `a_a a` skips the first `a` (followed by `_`) and the
    // second (preceded by `_`), and replaces only the third.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) {
        const bool before = at > 0 && isName(text[at - 1]);
        const bool after = at + word.size() < text.size() && isName(text[at + word.size()]);
        if (before || after) continue;
        out.append(text, from, at - from);
        out += with;
        from = at + word.size();
    }
    // The tail after the last replacement; with no match at all this copies the whole text.
    out.append(text, from, std::string::npos);
    return out;
}

std::string vertexText(const std::string& source, ShaderDialect as) {
    if (as == ShaderDialect::GLSL330) {
        // The defines let texts written with ES 1.00's `attribute` and `varying` compile as 3.30
        // vertex inputs and outputs.
        return "#version 330 core\n#define attribute in\n#define varying out\n" + source;
    }
    return "#version 100\n" + source;
}

// A fragment program of GLSL ES must choose a float precision; the texts may leave it to us.
std::string fragmentText(const std::string& source, ShaderDialect as) {
    if (as == ShaderDialect::GLSL330) {
        // In the fragment stage `varying` means an input, `texture2D` becomes 3.30's `texture`,
        // and `gl_FragColor`, which the core profile lacks, is swapped for a declared output.
        return "#version 330 core\n#define varying in\n#define texture2D texture\n"
               "out vec4 aster_FragColor;\n" +
               replaceWord(source, "gl_FragColor", "aster_FragColor");
    }
    return "#version 100\nprecision mediump float;\n" + source;
}

// Indexed by Slot: entry i names the attribute bound to slot i in `build` and tested in `built`,
// so the order must follow the enum.
const char* const kSlotNames[] = {"aster_Position", "aster_TextureCoord", "aster_Alpha",
                                  "aster_ColorMultiplier", "aster_ColorOffset"};
}  // namespace

GLProgramCache::~GLProgramCache() {
    // Only linked programs are stored; shader objects are deleted as soon as a link succeeds or
    // fails.
    for (auto& [texts, program] : programs) gl.DeleteProgram(program->id);
}

namespace {
bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

size_t skipSpace(const std::string& text, size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    return at;
}

/// The word at `at` when it is `word` as a whole; the position after it, else npos.
size_t expectWord(const std::string& text, size_t at, const std::string& word) {
    if (text.compare(at, word.size(), word) != 0) return std::string::npos;
    const size_t end = at + word.size();
    // A longer name that merely starts with the word, such as `uniformX`, is not a match.
    if (end < text.size() && isNameChar(text[end])) return std::string::npos;
    return end;
}

// "uniform bool name;" turned into "const bool name = value;"; any other form stays a uniform.
bool makeConstant(std::string& text, const std::string& name, bool value) {
    bool changed = false;
    // The search goes on past each match, so every plain declaration of the name is rewritten, not
    // only the first.
    for (size_t at = text.find("uniform"); at != std::string::npos; at = text.find("uniform", at + 1)) {
        if (at > 0 && isNameChar(text[at - 1])) continue;
        size_t p = expectWord(text, at, "uniform");
        // Requiring whitespace after each word rejects forms such as `uniform(`; precision
        // qualifiers, arrays or several names in one declaration fail a later check and stay
        // uniforms.
        if (p == std::string::npos || p == skipSpace(text, p)) continue;
        p = expectWord(text, skipSpace(text, p), "bool");
        if (p == std::string::npos || p == skipSpace(text, p)) continue;
        p = expectWord(text, skipSpace(text, p), name);
        if (p == std::string::npos) continue;
        p = skipSpace(text, p);
        if (p >= text.size() || text[p] != ';') continue;
        const std::string declaration = "const bool " + name + " = " + (value ? "true" : "false") + ";";
        // Replaces from `uniform` through the semicolon; e.g. `uniform  bool  flip ;` with value
        // true becomes `const bool flip = true;`.
        text.replace(at, p + 1 - at, declaration);
        changed = true;
    }
    return changed;
}
}  // namespace

GLProgramCache::Program& GLProgramCache::program(Shader& shader, const std::vector<Constant>& constants) {
    // The texts exist only after init, and both the memo check and the rewrite below read them.
    if (!shader.glProgramGenerated) shader.init();
    // Starts from the count and mixes in each name's string hash and then its value (2 for true, 1
    // for false), in order, so the same flags listed differently give another key.
    uint64_t signature = constants.size();
    for (const Constant& c : constants) {
        signature = signature * 1099511628211ull ^ std::hash<std::string>()(*c.name);
        signature = signature * 1099511628211ull ^ (c.value ? 2u : 1u);
    }
    // Most draws meet the shader of an earlier draw: compare its texts without copying them.
    auto& memos = lastUsed[&shader];
    if (const auto memo = memos.find(signature); memo != memos.end()) {
        Program& last = *memo->second;
        // A program keeps the unspecialised texts, which is what the shader holds; a shader whose
        // texts changed misses here and goes through `built` again.
        if (last.vertexSource == shader.glVertexSource && last.fragmentSource == shader.glFragmentSource) {
            return last;
        }
    }
    // Shaders come and go (one per engine graphic): forget them all now and then.
    if (lastUsed.size() > 4096) {
        // `memos` refers into the map just cleared, so the call starts over; only memos are
        // dropped, and `built` still finds existing programs without compiling.
        lastUsed.clear();
        return program(shader, constants);
    }

    // Copies, because makeConstant edits in place and the shader's texts must stay as written.
    std::string vertex = shader.glVertexSource;
    std::string fragment = shader.glFragmentSource;
    bool specialised = false;
    for (const Constant& c : constants) {
        // Either text may declare it; both must agree, so both are rewritten.
        specialised |= makeConstant(vertex, *c.name, c.value);
        specialised |= makeConstant(fragment, *c.name, c.value);
    }
    Program* result = nullptr;
    // Only when a flag was rewritten; otherwise the texts equal the originals and the plain
    // program serves.
    if (specialised) {
        try {
            result = &built(std::move(vertex), std::move(fragment), shader);
        } catch (const Error&) {
            // A specialisation that does not build falls back to the texts as written; `built` has
            // recorded it in `failures`, so later attempts throw at once without compiling.
            result = nullptr;
        }
    }
    // An Error from the unspecialised texts reaches the caller and nothing is memoised.
    if (result == nullptr) result = &built(shader.glVertexSource, shader.glFragmentSource, shader);
    // The fallback is memoised too, so a failing specialisation is not tried again for this shader
    // and flag set.
    memos[signature] = result;
    return *result;
}

GLProgramCache::Program& GLProgramCache::built(std::string vertex, std::string fragment, const Shader& shader) {
    // The exact pair of texts is the key, so identical texts from different shaders share one
    // program.
    auto key = std::make_pair(std::move(vertex), std::move(fragment));
    if (const auto found = programs.find(key); found != programs.end()) return *found->second;
    if (const auto failed = failures.find(key); failed != failures.end()) {
        throw Error("GLRenderer: cannot build the shader program:\n" + failed->second);
    }

    std::string log;
    GLuint id = 0;
    if (dialect != ShaderDialect::GLSL330) id = build(key.first, key.second, ShaderDialect::ES100, log);
    if (id == 0 && dialect != ShaderDialect::ES100) {
        std::string desktopLog;
        id = build(key.first, key.second, ShaderDialect::GLSL330, desktopLog);
        // The log gathers the messages of every dialect tried.
        log += desktopLog;
    }
    if (id == 0) {
        // The same texts later throw with this log without compiling again.
        failures.emplace(std::move(key), log);
        throw Error("GLRenderer: cannot build the shader program:\n" + log);
    }

    auto made = std::make_unique<Program>();
    made->id = id;
    made->matrix = gl.GetUniformLocation(id, "aster_Matrix");
    made->hasColorTransform = gl.GetUniformLocation(id, "aster_HasColorTransform");
    made->textureSize = gl.GetUniformLocation(id, "aster_TextureSize");
    for (GLuint slot = 0; slot < kSlots; ++slot) {
        // A slot counts as used only when the linked program reports the attribute at exactly its
        // bound slot; an undeclared or inactive attribute gives -1 and the bit stays clear.
        if (gl.GetAttribLocation(id, kSlotNames[slot]) == static_cast<GLint>(slot)) made->slotsUsed |= 1u << slot;
    }
    // The unspecialised texts even for a specialised program, because `program` compares them with
    // the shader's texts.
    made->vertexSource = shader.glVertexSource;
    made->fragmentSource = shader.glFragmentSource;
    // Taken before the move: the Program stays where the unique_ptr put it, so the reference
    // outlives the emplace.
    Program& result = *made;
    programs.emplace(std::move(key), std::move(made));
    return result;
}

GLint GLProgramCache::uniform(Program& program, const std::string& name) {
    const auto found = program.uniforms.find(name);
    // Absent names are cached too, as -1, so GL is asked about each name once per program.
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
    // The fragment stage is skipped when the vertex stage failed, so the log holds that one
    // stage's error.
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
        // At least one byte, so the buffer holds a terminated string even when the driver reports
        // an empty log.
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
    // On success the caller owns the shader object; on failure it is deleted here and 0 is
    // returned.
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
