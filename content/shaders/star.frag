// A star's glowing surface: colour × texture at full brightness, darker toward the limb as a ball of hot
// gas looks (_LimbDarkening 0 keeps it flat), never lit from outside; _Fade fades it through alpha.
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _LimbDarkening;
uniform float _Fade;

in vec3 v_Normal;
in vec3 v_WorldPosition;
in vec2 v_UV;
in vec4 v_Color;
in float v_FogDistance;

void main() {
    vec4 c = _Color * v_Color * texture(_MainTex, v_UV);
    vec3 n = normalize(v_Normal);
    vec3 toEye = normalize(tf_CameraPosition - v_WorldPosition);
    float mu = clamp(dot(n, toEye), 0.0, 1.0);
    float limb = 1.0 - _LimbDarkening * (1.0 - sqrt(mu));
    vec3 rgb = c.rgb * limb;
    tf_FragColor = vec4(mix(tf_FogColor, rgb, tf_FogFactor(v_FogDistance)), c.a * _Fade);
}
