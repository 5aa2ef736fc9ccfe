#include "engine/graphics/NxGraphicsShader.hpp"

#include <sstream>
#include <vector>

namespace nova {

namespace {
// Texels arrive premultiplied; a colour transform works on straight colour, so it divides by
// alpha first and premultiplies again after.
const std::string kFragment = R"(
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

uniform bool hasTransform;
uniform bool hasColorTransform;

vec4 nova_texture2D(sampler2D sampler, vec2 coord) {
	vec4 color = texture2D(sampler, coord);
	if (!hasTransform) {
		return color;
	}
	if (color.a == 0.0) {
		return vec4(0.0, 0.0, 0.0, 0.0);
	}
	if (!hasColorTransform) {
		return color * aster_Alphav;
	}
	color = vec4(color.rgb / color.a, color.a);
	mat4 colorMultiplier = mat4(0.0);
	colorMultiplier[0][0] = aster_ColorMultiplierv.x;
	colorMultiplier[1][1] = aster_ColorMultiplierv.y;
	colorMultiplier[2][2] = aster_ColorMultiplierv.z;
	colorMultiplier[3][3] = aster_ColorMultiplierv.w;
	color = clamp(aster_ColorOffsetv + (color * colorMultiplier), 0.0, 1.0);
	if (color.a > 0.0) {
		return vec4(color.rgb * color.a * aster_Alphav, color.a * aster_Alphav);
	}
	return vec4(0.0, 0.0, 0.0, 0.0);
}

void main(void) {
	gl_FragColor = nova_texture2D(bitmap, aster_TextureCoordv);
}
)";

const std::string kVertex = R"(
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

attribute float alpha;
attribute vec4 colorMultiplier;
attribute vec4 colorOffset;
uniform bool hasColorTransform;

void main(void) {
	aster_Alphav = aster_Alpha;
	aster_TextureCoordv = aster_TextureCoord;
	if (aster_HasColorTransform) {
		aster_ColorMultiplierv = aster_ColorMultiplier;
		aster_ColorOffsetv = aster_ColorOffset / 255.0;
	}
	gl_Position = aster_Matrix * aster_Position;
	aster_Alphav = aster_Alpha * alpha;
	if (hasColorTransform) {
		aster_ColorOffsetv = colorOffset / 255.0;
		aster_ColorMultiplierv = colorMultiplier;
	}
}
)";

bool isPrecision(const std::string& word) { return word == "lowp" || word == "mediump" || word == "highp"; }

bool isBooleanType(const std::string& type) { return type == "bool" || type.starts_with("bvec"); }
}  // namespace

const std::string& NxGraphicsShader::fragmentProgram() { return kFragment; }

const std::string& NxGraphicsShader::vertexProgram() { return kVertex; }

NxGraphicsShader::NxGraphicsShader() {
    if (glFragmentSource.empty()) glFragmentSource = kFragment;
    if (glVertexSource.empty()) glVertexSource = kVertex;
    bindDeclarations(glVertexSource);
    bindDeclarations(glFragmentSource);
    glProgramGenerated = true;

    bitmap = inputs["bitmap"];
    alpha = parameter<double>("alpha");
    colorMultiplier = parameter<double>("colorMultiplier");
    colorOffset = parameter<double>("colorOffset");
    hasColorTransform = parameter<bool>("hasColorTransform");
    hasTransform = parameter<bool>("hasTransform");
}

// A declaration is a statement ending in "attribute|uniform [precision] type name". A name
// declared in both programs (a uniform they share) is bound once.
void NxGraphicsShader::bindDeclarations(const std::string& source) {
    std::string code;
    std::istringstream lines(source);
    for (std::string line; std::getline(lines, line);) {
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] != '#') code += line + '\n';
    }
    std::istringstream statements(code);
    std::string statement;
    while (std::getline(statements, statement, ';')) {
        std::istringstream words(statement);
        std::vector<std::string> tokens;
        for (std::string word; words >> word;) {
            if (!isPrecision(word)) tokens.push_back(word);
        }
        if (tokens.size() < 3) continue;
        const std::string& qualifier = tokens[tokens.size() - 3];
        const std::string& type = tokens[tokens.size() - 2];
        const std::string& name = tokens[tokens.size() - 1];
        NxShaderParameterKind kind;
        if (qualifier == "attribute") {
            kind = NxShaderParameterKind::ATTRIBUTE;
        } else if (qualifier == "uniform") {
            kind = NxShaderParameterKind::UNIFORM;
        } else {
            continue;
        }
        if (parameters.contains(name) || inputs.contains(name)) continue;
        if (type.starts_with("sampler")) {
            inputs[name] = std::make_shared<NxShaderInput>(name);
        } else if (isBooleanType(type)) {
            parameters[name] = std::make_shared<NxShaderParameter<bool>>(name, kind, type);
        } else {
            parameters[name] = std::make_shared<NxShaderParameter<double>>(name, kind, type);
        }
    }
}

}  // namespace nova
