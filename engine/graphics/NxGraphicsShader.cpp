#include "engine/graphics/NxGraphicsShader.hpp"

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

}  // namespace

const std::string& NxGraphicsShader::fragmentProgram() { return kFragment; }

const std::string& NxGraphicsShader::vertexProgram() { return kVertex; }

NxGraphicsShader::NxGraphicsShader() : aster::GraphicsShader(kVertex, kFragment) {
    alpha = parameter<double>("alpha");
    colorMultiplier = parameter<double>("colorMultiplier");
    colorOffset = parameter<double>("colorOffset");
    hasColorTransform = parameter<bool>("hasColorTransform");
    hasTransform = parameter<bool>("hasTransform");
}

}  // namespace nova
