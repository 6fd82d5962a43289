// Lambert lighting from the first directional light over the ambient light; _Fade fades through alpha.
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Fade;

in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
in float v_FogDistance;

void main() {
    vec4 albedo = _Color * v_Color * texture(_MainTex, v_UV);
    float diffuse = max(dot(normalize(v_Normal), tf_LightDirection), 0.0);
    vec3 rgb = albedo.rgb * (tf_AmbientLight + tf_LightColor * diffuse);
    tf_FragColor = vec4(mix(tf_FogColor, rgb, tf_FogFactor(v_FogDistance)), albedo.a * _Fade);
}
