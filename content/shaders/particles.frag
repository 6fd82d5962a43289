// Billboards add their light: atlas cell × vertex colour × _TintColor, faded by _Fade and by the distance
// band the vertex stage worked out.
uniform vec4 _TintColor;
uniform sampler2D _MainTex;
uniform float _Fade;

in vec2 v_UV;
in vec4 v_Color;
in float v_FogDistance;
in float v_Visibility;

void main() {
    vec4 c = _TintColor * v_Color * texture(_MainTex, v_UV);
    float strength = c.a * v_Visibility * _Fade * tf_FogFactor(v_FogDistance);
    if (strength <= 0.0) discard;
    tf_FragColor = vec4(c.rgb, strength);
}
