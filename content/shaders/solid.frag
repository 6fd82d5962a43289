// Colour times texture, drawn opaque.
uniform vec4 _Color;
uniform sampler2D _MainTex;

in vec2 v_UV;
in vec4 v_Color;
in float v_FogDistance;

void main() {
    vec4 c = _Color * v_Color * texture(_MainTex, v_UV);
    tf_FragColor = vec4(mix(tf_FogColor, c.rgb, tf_FogFactor(v_FogDistance)), 1.0);
}
