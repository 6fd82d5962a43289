// Colour times texture, faded by _Fade through alpha.
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Fade;

in vec2 v_UV;
in vec4 v_Color;
in float v_FogDistance;

void main() {
    vec4 c = _Color * v_Color * texture(_MainTex, v_UV);
    vec3 rgb = mix(tf_FogColor, c.rgb, tf_FogFactor(v_FogDistance));
    tf_FragColor = vec4(rgb, c.a * _Fade);
}
