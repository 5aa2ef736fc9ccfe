#include "engine/graphics/NxGraphicsShader.hpp"

namespace nova {

namespace {
// Texels arrive premultiplied; a colour transform works on straight colour, so it divides by
// alpha first and premultiplies again after. Without one, a transparent texel is all zeros and
// stays so when scaled: the rasteriser's cheapest case, texture times a varying, needs no test.
constexpr const char kFragmentBody[] = R"(
uniform bool hasTransform;
uniform bool hasColorTransform;

vec4 nova_texture2D(sampler2D sampler, vec2 coord) {
	vec4 color = texture2D(sampler, coord);
	if (!hasTransform) {
		return color;
	}
	if (!hasColorTransform) {
		return color * aster_Alphav;
	}
	if (color.a == 0.0) {
		return vec4(0.0, 0.0, 0.0, 0.0);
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

// The engine's per-quad alpha and colour arrays come on top of the platform's own inputs.
constexpr const char kVertexDeclarations[] = R"(
attribute float alpha;
attribute vec4 colorMultiplier;
attribute vec4 colorOffset;
uniform bool hasColorTransform;
)";

constexpr const char kVertexBody[] = R"(	aster_Alphav = aster_Alpha * alpha;
	if (hasColorTransform) {
		aster_ColorOffsetv = colorOffset / 255.0;
		aster_ColorMultiplierv = colorMultiplier;
	}
)";

}  // namespace

const std::string& NxGraphicsShader::fragmentProgram() {
    static const std::string text = aster::GraphicsShader::fragmentHeader() + kFragmentBody;
    return text;
}

const std::string& NxGraphicsShader::vertexProgram() {
    static const std::string text = aster::GraphicsShader::vertexHeader() + kVertexDeclarations +
                                    "\nvoid main(void) {\n" + aster::GraphicsShader::defaultVertexBody() +
                                    kVertexBody + "}\n";
    return text;
}

NxGraphicsShader::NxGraphicsShader() : aster::GraphicsShader(vertexProgram(), fragmentProgram()) {
    alpha = parameter<double>("alpha");
    colorMultiplier = parameter<double>("colorMultiplier");
    colorOffset = parameter<double>("colorOffset");
    hasColorTransform = parameter<bool>("hasColorTransform");
    hasTransform = parameter<bool>("hasTransform");
}

}  // namespace nova
