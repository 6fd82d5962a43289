// A floor grid of _Cells × _Cells squares over the surface, drawn as lines about _LineWidth pixels wide
// at any distance and angle, tinted by _TintColor (the scale's current tint) and _Color, and fading out
// toward the rim so that no edge shows. The lines add their light; _Fade fades them.
uniform vec4 _TintColor;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Cells;
uniform float _LineWidth;
uniform float _Fade;

in vec2 v_UV;
in vec4 v_Color;
in float v_FogDistance;

void main() {
    vec2 cell = v_UV * _Cells;
    vec2 width = max(fwidth(cell), vec2(1e-5)) * _LineWidth;
    vec2 toLine = abs(fract(cell + 0.5) - 0.5);
    vec2 lines = 1.0 - smoothstep(width * 0.5, width, toLine);
    float line = max(lines.x, lines.y);
    // Lines thinner than a pixel would shimmer; they fade instead.
    line *= clamp(1.5 - max(width.x, width.y) * 4.0, 0.0, 1.0);
    float rim = 1.0 - smoothstep(0.55, 1.0, length(v_UV * 2.0 - 1.0));
    vec4 c = _TintColor * _Color * v_Color * texture(_MainTex, v_UV);
    float strength = c.a * line * rim * _Fade * tf_FogFactor(v_FogDistance);
    if (strength <= 0.0) discard;
    tf_FragColor = vec4(c.rgb, strength);
}
