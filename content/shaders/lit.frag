// Lambert lighting from the first directional light over the ambient light; _Fade fades through alpha.
// _Emission adds light of the surface's own (eyes, lamps, hot rock), _Specular a highlight of sharpness
// _Gloss for polished and wet things. Faces seen from behind (shaders drawn without culling) are lit as
// their front, so thin sheets read the same from both sides. A mesh joined from parts of several materials
// carries each part's colour in its vertex colour and its highlight strength and sharpness in its second
// UV, added to the material's.
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Fade;
uniform vec4 _Emission;
uniform float _Specular;
uniform float _Gloss;

in vec3 v_Normal;
in vec3 v_WorldPosition;
in vec2 v_UV;
in vec2 v_Highlight;
in vec4 v_Color;
in float v_FogDistance;

void main() {
    vec4 albedo = _Color * v_Color * texture(_MainTex, v_UV);
    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, tf_LightDirection), 0.0);
    vec3 rgb = albedo.rgb * (tf_AmbientLight + tf_LightColor * diffuse) + _Emission.rgb;
    float specular = _Specular + v_Highlight.x;
    if (specular > 0.0) {
        vec3 toEye = normalize(tf_CameraPosition - v_WorldPosition);
        float facing = max(dot(n, normalize(tf_LightDirection + toEye)), 0.0);
        rgb += tf_LightColor * (specular * pow(facing, _Gloss + v_Highlight.y) * step(0.0, diffuse - 1e-4));
    }
    tf_FragColor = vec4(mix(tf_FogColor, rgb, tf_FogFactor(v_FogDistance)), albedo.a * _Fade);
}
