#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/GLFunctions.hpp"
#include "platform/render/ShaderDialect.hpp"

namespace aster {

class Shader;

/// Internal to platform/render: one linked program per pair of program texts, shared by every
/// Shader that carries those texts; locations looked up by name once.
class GLProgramCache {
public:
    /// Generic attribute slots of the platform's own per-vertex inputs.
    enum Slot : GLuint { POSITION = 0, TEXTURE_COORD, ALPHA, COLOR_MULTIPLIER, COLOR_OFFSET, kSlots };

    struct Program {
        GLuint id = 0;
        GLint matrix = -1;
        GLint hasColorTransform = -1;
        GLint textureSize = -1;
        /// Which of the platform's per-vertex inputs the program declares (bit = slot); a slot
        /// it leaves free may hold one of its own attributes.
        unsigned slotsUsed = 0;
        /// The shader's texts as given, before any flag was made a constant.
        std::string vertexSource;
        std::string fragmentSource;
        std::unordered_map<std::string, GLint> uniforms;
        std::unordered_map<std::string, GLint> attributes;
    };

    GLProgramCache(const GLFunctions& gl, ShaderDialect dialect) : gl(gl), dialect(dialect) {}
    ~GLProgramCache();
    GLProgramCache(const GLProgramCache&) = delete;
    GLProgramCache& operator=(const GLProgramCache&) = delete;

    /// A boolean uniform fixed for one draw: the program is built with it as a constant.
    struct Constant {
        const std::string* name;
        bool value;
    };

    /// The shader's program, built on first use (binding its parameters first when the shader
    /// has not done so). Throws aster::Error with the compiler's log when the texts do not build.
    /// Each `constants` entry declared as a plain `uniform bool` becomes a constant of that
    /// value in a program of its own, so the compiler drops the branches, inputs and
    /// interpolated values the flag turns off; a text where that does not build falls back to
    /// the program as written.
    Program& program(Shader& shader, const std::vector<Constant>& constants = {});
    [[nodiscard]] GLint uniform(Program& program, const std::string& name);
    [[nodiscard]] GLint attribute(Program& program, const std::string& name);

private:
    GLuint build(const std::string& vertex, const std::string& fragment, ShaderDialect as,
                 std::string& log);
    GLuint compile(GLenum stage, const std::string& text, std::string& log);

    const GLFunctions& gl;
    ShaderDialect dialect;
    Program& built(std::string vertex, std::string fragment, const Shader& shader);

    std::map<std::pair<std::string, std::string>, std::unique_ptr<Program>> programs;
    /// Texts that did not build, with the compiler's log: they are not compiled again.
    std::map<std::pair<std::string, std::string>, std::string> failures;
    /// The program each shader used last with each set of constants, checked against its texts
    /// before reuse.
    std::unordered_map<const Shader*, std::unordered_map<uint64_t, Program*>> lastUsed;
};

}  // namespace aster
