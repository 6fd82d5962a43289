// Billboards add their light: atlas cell × vertex colour × _TintColor, faded by _Fade and by the distance
// band the vertex stage worked out. A cloud drawn with only the share _KeptShare of its stars gives each
// star kept the light of those left out.
uniform vec4 _TintColor;
uniform sampler2D _MainTex;
uniform float _Fade;
uniform float _KeptShare;

in vec2 v_UV;
in vec4 v_Color;
in float v_FogDistance;
in float v_Visibility;

void main() {
    vec4 c = _TintColor * v_Color * texture(_MainTex, v_UV);
    float strength = c.a * v_Visibility * _Fade * tf_FogFactor(v_FogDistance) / max(_KeptShare, 0.01);
    if (strength <= 0.0) discard;
    // A strength above one would be cut at the blend; it brightens the colour instead.
    tf_FragColor = vec4(c.rgb * max(strength, 1.0), min(strength, 1.0));
}
