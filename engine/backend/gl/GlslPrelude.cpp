#include "engine/backend/gl/GlslPrelude.h"

#include <stdexcept>
#include <string>

#include "engine/backend/gl/SdfFontAtlas.h"

namespace engine {

namespace {

constexpr std::string_view kCommon = R"(uniform mat4 tf_ObjectToWorld;
uniform mat3 tf_NormalToWorld;
uniform mat4 tf_MatrixV;
uniform mat4 tf_MatrixP;
uniform mat4 tf_MatrixVP;
uniform mat4 tf_MatrixMVP;
uniform vec3 tf_CameraPosition;
uniform vec4 tf_Time;
uniform vec3 tf_LightDirection;
uniform vec3 tf_LightColor;
uniform vec3 tf_AmbientLight;
uniform vec3 tf_FogColor;
uniform float tf_FogDensity;
uniform vec2 tf_LogDepth;
float tf_FogFactor(float distance) {
    float f = tf_FogDensity * distance;
    return exp2(-f * f * 1.442695);
}
)";

constexpr std::string_view kVertexInputs = R"(in vec3 a_Position;
in vec3 a_Normal;
in vec2 a_UV0;
in vec2 a_UV1;
in vec4 a_Color;
)";

constexpr std::string_view kFragmentOutput = "out vec4 tf_FragColor;\n";

// The shader's own main is renamed, so the engine's main can run it and then do the depth work every shader
// needs. The vertex stage passes on the clip-space w (the distance along the view axis) for the fragment
// stage to turn into a logarithmic depth.
constexpr std::string_view kVertexMain = R"(
#undef main
void main() {
    tf_Main();
    tf_ClipW = gl_Position.w;
}
)";
constexpr std::string_view kFragmentMain = R"(
#undef main
void main() {
    tf_Main();
    gl_FragDepth = tf_LogDepth.x > 0.0 ? log2(max(tf_ClipW * tf_LogDepth.x, 1e-6)) * tf_LogDepth.y
                                       : gl_FragCoord.z;
}
)";

bool StartsWithVersion(std::string_view body) {
    const size_t first = body.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && body.substr(first).starts_with("#version");
}

}  // namespace

std::string ComposeGlsl(GlslDialect dialect, ShaderStage stage, std::string_view body) {
    if (StartsWithVersion(body))
        throw std::invalid_argument(
            "the source starts with #version; leave it out, the renderer adds its own");
    std::string source = dialect == GlslDialect::Glsl330
                             ? "#version 330 core\n"
                             : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    source += kCommon;
    source += "const float tf_GlyphSpread = " + std::to_string(SdfFontAtlas::kSpreadPixels) + ".0;\n";
    const bool vertex = stage == ShaderStage::Vertex;
    source += vertex ? kVertexInputs : kFragmentOutput;
    source += vertex ? "out float tf_ClipW;\n" : "in float tf_ClipW;\n";
    source += "#define main tf_Main\n";
    source += "#line 1\n";
    source += body;
    source += vertex ? kVertexMain : kFragmentMain;
    return source;
}

}  // namespace engine
