#pragma once
// Shader sources in content/ are written once, in the subset GLSL 3.30 core and GLSL ES 3.00 share, without a
// #version line. The renderer puts a prelude in front: the version line of the dialect it runs on, then the
// engine's vertex attributes, built-in uniforms and helpers, then `#line 1` so GL's log counts lines in the
// file as written.
//
// Vertex attributes: a_Position, a_Normal, a_UV0, a_UV1 (vec2), a_Color (vec4; white where a mesh has none).
// Built-in uniforms (both stages):
//   tf_ObjectToWorld, tf_MatrixV, tf_MatrixP, tf_MatrixVP, tf_MatrixMVP (mat4), tf_NormalToWorld (mat3)
//   tf_CameraPosition (vec3, world), tf_Time (vec4: t / 20, t, 2t, 3t in seconds of game time)
//   tf_LightDirection (vec3, toward the first light), tf_LightColor (vec3, colour × intensity, black without
//   a light), tf_AmbientLight (vec3), tf_FogColor (vec3), tf_FogDensity (float, 0 when fog is off)
//   tf_LogDepth (vec2: 1 / near, 1 / log2(far / near); zero for ordinary depth)
// Constant: tf_GlyphSpread (float), the atlas texels a label glyph's distance field spans either side of its
// outline.
// Helper: float tf_FogFactor(float distance) — 1 near the eye, falling off with squared exponential fog.
// Fragment output: tf_FragColor.
//
// Depth: the scene holds things a few centimetres from the eye and others millions of units away, further
// than an ordinary depth buffer can tell apart (at 10^5 units it confuses surfaces 10^4 apart). So the
// engine wraps each shader's main: the vertex stage passes on the clip-space w and the fragment stage writes
// log2(w / near) / log2(far / near) as its depth, which is equally fine at every distance. Cameras that are
// orthographic or carry a projection from outside keep the ordinary depth (tf_LogDepth zero).
//
// Instancing: a program drawing many copies of one mesh in a call reads the object's matrix and its
// per-instance parameters from per-instance attributes instead of uniforms. The shader is written once: the
// prelude maps tf_ObjectToWorld, tf_NormalToWorld and tf_MatrixMVP in the vertex stage, and each per-instance
// parameter in both stages, onto the attributes (passed to the fragment stage as flat varyings), and drops
// the parameter's own "uniform vec4 _Name;" (or "uniform float _Name;") declaration. TF_INSTANCED is defined.
#include <span>
#include <string>
#include <string_view>

namespace engine {

enum class GlslDialect { Glsl330, Essl300 };
enum class ShaderStage { Vertex, Fragment };

// A parameter an instanced program reads per instance, in the order of its attribute slots.
struct InstancedParameter {
    std::string_view name;
    bool isFloat;  // a float (the slot's x), else a colour
};

// The full source GL compiles for one stage; instanced when `perInstance` is not empty. Throws
// std::invalid_argument when `body` carries its own #version line, since the prelude must come first, and
// when an instanced fragment stage reads the object's matrices, which only the vertex stage has per instance.
std::string ComposeGlsl(GlslDialect dialect, ShaderStage stage, std::string_view body,
                        std::span<const InstancedParameter> perInstance = {});

// The attribute locations the prelude's inputs are bound to before linking. The instance's matrix takes four
// locations, one per column.
enum AttributeLocation : unsigned {
    kPositionAttribute,
    kNormalAttribute,
    kUV0Attribute,
    kUV1Attribute,
    kColorAttribute,
    kInstanceMatrixAttribute,
    kInstanceValueAttribute = kInstanceMatrixAttribute + 4,
};
inline constexpr const char* kAttributeNames[] = {"a_Position", "a_Normal", "a_UV0", "a_UV1", "a_Color"};
inline constexpr const char* kInstanceMatrixName = "a_InstanceObjectToWorld";
inline constexpr const char* kInstanceValueNames[] = {"a_InstanceValue0", "a_InstanceValue1",
                                                      "a_InstanceValue2", "a_InstanceValue3"};

}  // namespace engine
