// Added light: colour × texture, as strong as _GlowBoost (0 shows nothing, 1 the authored look, more
// glows brighter) and faded by _Fade. Fog swallows it with distance like any other surface.
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _GlowBoost;
uniform float _Fade;

in vec2 v_UV;
in vec4 v_Color;
in float v_FogDistance;

void main() {
    vec4 c = _Color * v_Color * texture(_MainTex, v_UV);
    float strength = c.a * max(_GlowBoost, 0.0) * _Fade * tf_FogFactor(v_FogDistance);
    if (strength <= 0.0) discard;
    tf_FragColor = vec4(c.rgb, strength);
}
