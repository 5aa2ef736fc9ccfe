/*
 * Holds the platform's built-in GLSL texts, finds the declarations in program sources, and
 * snapshots parameter values for shader fills. Shader::init strips comments and preprocessor lines
 * from each source, splits the rest into statements, and binds one ShaderParameter<bool>,
 * ShaderParameter<double> or ShaderInput per new name. It raises sourceVersion_ when the texts
 * differ from those last bound, or on the first bind. captureValues copies every parameter's array
 * and every input's bitmap and sampling into a ShaderValues, which BeginShaderFill's constructor
 * takes when a fill is recorded. GraphicsShader builds its default programs from the header and
 * body texts and binds its bitmap sampler when constructed.
 */
#include "platform/display/GraphicsShader.hpp"

#include "platform/display/GraphicsCommand.hpp"

#include <sstream>

namespace aster {

namespace {
// Constant texts, so that programs built on them are safe to make at any time, even while the
// program's statics are still being initialised.
// The declarations every program of this platform starts with: the inputs the renderer feeds.
constexpr const char kVertexHeader[] = R"(
attribute float aster_Alpha;
attribute vec4 aster_ColorMultiplier;
attribute vec4 aster_ColorOffset;
attribute vec4 aster_Position;
attribute vec2 aster_TextureCoord;

varying float aster_Alphav;
varying vec4 aster_ColorMultiplierv;
varying vec4 aster_ColorOffsetv;
varying vec2 aster_TextureCoordv;

uniform mat4 aster_Matrix;
uniform bool aster_HasColorTransform;
uniform vec2 aster_TextureSize;
)";

// Statements only, without main's braces, so that defaultVertexProgram and programs built on
// vertexHeader can wrap them in a main of their own. The offset is divided by 255 because it is
// fed in 0..255 while colours are 0..1; the colour varyings are written only when a transform is
// present, and the fragment program reads them only then.
constexpr const char kVertexBody[] = R"(	aster_Alphav = aster_Alpha;
	aster_TextureCoordv = aster_TextureCoord;
	if (aster_HasColorTransform) {
		aster_ColorMultiplierv = aster_ColorMultiplier;
		aster_ColorOffsetv = aster_ColorOffset / 255.0;
	}
	gl_Position = aster_Matrix * aster_Position;
)";

// Repeats the vertex header's varyings so that the two stages link, and declares the sampler named
// bitmap that GraphicsShader looks up; the precision line reaches only ES compilers, which have no
// default float precision in fragment shaders.
constexpr const char kFragmentHeader[] = R"(
#ifdef GL_ES
precision mediump float;
#endif

varying float aster_Alphav;
varying vec4 aster_ColorMultiplierv;
varying vec4 aster_ColorOffsetv;
varying vec2 aster_TextureCoordv;

uniform bool aster_HasColorTransform;
uniform vec2 aster_TextureSize;
uniform sampler2D bitmap;
)";

// The texture holds premultiplied colour; a colour transform is defined on straight colour, and
// its alpha multiplier (aster_Alpha) comes before its alpha offset. A transparent texel stays so:
// premultiplied, it is all zeros, which scaling keeps without a test.
constexpr const char kFragmentMain[] = R"(
void main(void) {
	vec4 color = texture2D(bitmap, aster_TextureCoordv);
	if (!aster_HasColorTransform) {
		gl_FragColor = color * aster_Alphav;
	} else if (color.a == 0.0) {
		gl_FragColor = vec4(0.0);
	} else {
		color = vec4(color.rgb / color.a, color.a * aster_Alphav);
		color = clamp(color * aster_ColorMultiplierv + aster_ColorOffsetv, 0.0, 1.0);
		gl_FragColor = vec4(color.rgb * color.a, color.a);
	}
}
)";

// Dropping precision words lets `uniform highp vec4 x` still end in qualifier, type, name.
bool isPrecision(const std::string& word) { return word == "lowp" || word == "mediump" || word == "highp"; }

// bool and bvec2..bvec4 become ShaderParameter<bool>; every other non-sampler type is stored as
// doubles.
bool isBooleanType(const std::string& type) { return type == "bool" || type.starts_with("bvec"); }

// Line comments and preprocessor lines carry no declarations; block comments are rare enough
// in these programs to be treated the same way.
std::string declarationsText(const std::string& source) {
    std::string code;
    bool inBlock = false;
    // Copies the characters outside comments; a block comment is dropped with nothing put in its
    // place.
    for (size_t i = 0; i < source.size(); ++i) {
        if (inBlock) {
            // Skips the second character of the closing mark as well, so the scan resumes after
            // it.
            if (source.compare(i, 2, "*/") == 0) {
                inBlock = false;
                ++i;
            }
            continue;
        }
        if (source.compare(i, 2, "/*") == 0) {
            inBlock = true;
            ++i;
            continue;
        }
        if (source.compare(i, 2, "//") == 0) {
            while (i < source.size() && source[i] != '\n') ++i;
            code += '\n';
            continue;
        }
        code += source[i];
    }
    std::string out;
    std::istringstream lines(code);
    for (std::string line; std::getline(lines, line);) {
        const auto first = line.find_first_not_of(" \t");
        // Drops lines whose first non-blank character is '#', such as #ifdef GL_ES, and keeps
        // blank lines.
        if (first == std::string::npos || line[first] != '#') out += line + '\n';
    }
    return out;
}
}  // namespace

// Example: "vec3" contains vec and ends in 3, giving 3, and "ivec2" or "bvec4" match the same way;
// "float", "int" and "bool" fall through to 1.
int ShaderParameterBase::components() const {
    if (glslType == "mat2") return 4;
    if (glslType == "mat3") return 9;
    if (glslType == "mat4") return 16;
    // Guarded so that an empty type never calls back() on an empty string.
    const char last = glslType.empty() ? '\0' : glslType.back();
    if (glslType.find("vec") != std::string::npos && last >= '2' && last <= '4') return last - '0';
    return 1;
}

// Matches by pointer identity, so an entry belongs to the exact object that was bound when the
// values were captured.
const ShaderValues::Parameter* ShaderValues::find(const ShaderParameterBase* parameter) const {
    for (const Parameter& p : parameters) {
        if (p.parameter.get() == parameter) return &p;
    }
    return nullptr;
}

const ShaderValues::Input* ShaderValues::find(const ShaderInput* input) const {
    for (const Input& i : inputs) {
        if (i.input.get() == input) return &i;
    }
    return nullptr;
}

// Walks the maps in name order, so the entries come out sorted by name. The vectors are copied, so
// later writes to a parameter do not change the snapshot; bitmaps are shared pointers, so it
// refers to the same BitmapData and not to a copy of its pixels.
std::shared_ptr<const ShaderValues> Shader::captureValues() const {
    auto values = std::make_shared<ShaderValues>();
    values->parameters.reserve(parameters.size());
    for (const auto& [name, parameter] : parameters) {
        ShaderValues::Parameter& p = values->parameters.emplace_back();
        p.parameter = parameter;
        if (const auto* numbers = dynamic_cast<const ShaderParameter<double>*>(parameter.get())) {
            p.numbers = numbers->value;
        } else if (const auto* flags = dynamic_cast<const ShaderParameter<bool>*>(parameter.get())) {
            p.flags = flags->value;
        }
    }
    values->inputs.reserve(inputs.size());
    for (const auto& [name, input] : inputs) {
        values->inputs.push_back({input, input->input, input->filter, input->wrap});
    }
    return values;
}

namespace gfx {
BeginShaderFill::BeginShaderFill(std::shared_ptr<Shader> shader, std::optional<Matrix> matrix)
    : shader(std::move(shader)), matrix(matrix) {
    // A fill recorded with a null shader leaves values null.
    if (this->shader) values = this->shader->captureValues();
}
}  // namespace gfx

void Shader::init() {
    // A repeated init with unchanged texts keeps the version, so a renderer can keep its program.
    if (glVertexSource != boundVertex || glFragmentSource != boundFragment || !glProgramGenerated) {
        ++sourceVersion_;
    }
    // Binding is redone every time, but bindDeclarations skips names already bound: existing
    // objects keep their values, and names dropped from the sources stay in the maps.
    bindDeclarations(glVertexSource);
    bindDeclarations(glFragmentSource);
    // Stored after binding, so the next init compares against the texts actually scanned.
    boundVertex = glVertexSource;
    boundFragment = glFragmentSource;
    glProgramGenerated = true;
}

std::shared_ptr<ShaderInput> Shader::input(const std::string& name) const {
    const auto found = inputs.find(name);
    return found == inputs.end() ? nullptr : found->second;
}

// A declaration is a statement ending in "attribute|uniform [precision] type name". A name
// declared in both programs (a uniform they share) is bound once.
void Shader::bindDeclarations(const std::string& source) {
    // Example: `uniform highp vec2 aster_TextureSize` gives the tokens uniform, vec2,
    // aster_TextureSize once the precision word is dropped.
    std::istringstream statements(declarationsText(source));
    std::string statement;
    while (std::getline(statements, statement, ';')) {
        // A statement may follow a function body on the same run of text: only the part after
        // the last brace can be a declaration.
        const auto brace = statement.find_last_of("{}");
        // Example: the text "\n}\nuniform float t" keeps only "\nuniform float t".
        if (brace != std::string::npos) statement.erase(0, brace + 1);
        std::istringstream words(statement);
        std::vector<std::string> tokens;
        for (std::string word; words >> word;) {
            if (!isPrecision(word)) tokens.push_back(word);
        }
        // `precision mediump float` ends here, with two tokens left once mediump is removed.
        if (tokens.size() < 3) continue;
        const std::string& qualifier = tokens[tokens.size() - 3];
        const std::string& type = tokens[tokens.size() - 2];
        std::string name = tokens[tokens.size() - 1];
        // Strips an array suffix: `uniform float w[4]` binds the name w.
        name = name.substr(0, name.find('['));
        ShaderParameterKind kind;
        if (qualifier == "attribute") {
            kind = ShaderParameterKind::ATTRIBUTE;
        } else if (qualifier == "uniform") {
            kind = ShaderParameterKind::UNIFORM;
        } else {
            // Varyings and body statements land here; `gl_Position = aster_Matrix *
            // aster_Position` ends in aster_Matrix, *, aster_Position, with no qualifier in place.
            continue;
        }
        // The first declaration of a name wins, so a uniform in both texts, such as
        // aster_HasColorTransform, gets one object with the vertex program's type, since init
        // scans that program first.
        if (parameters.contains(name) || inputs.contains(name)) continue;
        // `sampler2D bitmap` in the fragment header lands here, and GraphicsShader's constructor
        // then finds it by name.
        if (type.starts_with("sampler")) {
            inputs[name] = std::make_shared<ShaderInput>(name);
        } else if (isBooleanType(type)) {
            parameters[name] = std::make_shared<ShaderParameter<bool>>(name, kind, type);
        } else {
            parameters[name] = std::make_shared<ShaderParameter<double>>(name, kind, type);
        }
    }
}

const std::string& GraphicsShader::defaultVertexProgram() {
    // The header, then a main wrapping kVertexBody; built once, on the first call.
    static const std::string text = vertexHeader() + "\nvoid main(void) {\n" + defaultVertexBody() + "}\n";
    return text;
}

const std::string& GraphicsShader::vertexHeader() {
    static const std::string text = kVertexHeader;
    return text;
}

const std::string& GraphicsShader::defaultVertexBody() {
    static const std::string text = kVertexBody;
    return text;
}

const std::string& GraphicsShader::fragmentHeader() {
    static const std::string text = kFragmentHeader;
    return text;
}

const std::string& GraphicsShader::defaultFragmentProgram() {
    // kFragmentMain brings its own main, so it is appended whole.
    static const std::string text = fragmentHeader() + kFragmentMain;
    return text;
}

GraphicsShader::GraphicsShader(std::string vertexSource, std::string fragmentSource) {
    // Each stage is chosen on its own, so a subclass can replace just one; init has to run before
    // input(), because the maps stay empty until it does.
    glVertexSource = vertexSource.empty() ? defaultVertexProgram() : std::move(vertexSource);
    glFragmentSource = fragmentSource.empty() ? defaultFragmentProgram() : std::move(fragmentSource);
    init();
    // Null when no program declares a sampler named bitmap; the pointer is shared with the inputs
    // map, so settings written through it are what captureValues records.
    bitmap = input("bitmap");
}

}  // namespace aster
