// A thin glowing circle of radius _Radius (a fraction of the surface's half-width) drawn on a flat quad or
// plane: a line about _LineWidth pixels wide at any size, with a soft glow _Glow of the half-width around
// it. Tinted by _Color, adds its light, faded by _Fade.
uniform vec4 _Color;
uniform float _Radius;
uniform float _LineWidth;
uniform float _Glow;
uniform float _Fade;

in vec2 v_UV;
in vec4 v_Color;
in float v_FogDistance;

void main() {
    float r = length(v_UV * 2.0 - 1.0);
    float d = abs(r - _Radius);
    float w = max(fwidth(r), 1e-5) * _LineWidth;
    float line = 1.0 - smoothstep(w * 0.5, w, d);
    float glow = _Glow > 0.0 ? 0.35 * exp(-d / _Glow) : 0.0;
    vec4 c = _Color * v_Color;
    float strength = c.a * max(line, glow) * _Fade * tf_FogFactor(v_FogDistance);
    if (strength <= 0.003) discard;
    tf_FragColor = vec4(c.rgb, strength);
}
