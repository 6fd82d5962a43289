// A straight glowing line along the middle of a quad, from its left edge to its right: about _LineWidth
// pixels wide at any size or distance, with a soft glow _Glow of the quad's half-height to either side.
// The colour runs from _Color at the left end toward _EndColor at the right as far as _Gradient says
// (0: one colour). Adds its light; _Fade fades it.
uniform vec4 _Color;
uniform vec4 _EndColor;
uniform float _Gradient;
uniform float _LineWidth;
uniform float _Glow;
uniform float _Fade;

in vec2 v_UV;
in vec4 v_Color;
in float v_FogDistance;

void main() {
        float d = abs(v_UV.y * 2.0 - 1.0);
    // Measured on v itself: the fold of abs() at the middle would read as no change there.
    float w = max(fwidth(v_UV.y) * 2.0, 1e-5) * _LineWidth;
    float line = 1.0 - smoothstep(w * 0.5, w, d);
    float glow = _Glow > 0.0 ? 0.35 * exp(-d / _Glow) : 0.0;
    vec4 c = mix(_Color, _EndColor, clamp(v_UV.x * _Gradient, 0.0, 1.0)) * v_Color;
    float strength = c.a * max(line, glow) * _Fade * tf_FogFactor(v_FogDistance);
    if (strength <= 0.003) discard;
    tf_FragColor = vec4(c.rgb, strength);
}
