// Light, see-through volumes drawn on a closed surface: an electron cloud, an atmosphere, a bubble, a
// dust shell. _Core makes the middle dense (sharpened by _CorePower), _Rim makes the edge dense (sharpened
// by _RimPower), so one shader covers clouds that thin outward and shells that thicken at the limb.
// Colour × texture; _Fade fades it.
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Core;
uniform float _CorePower;
uniform float _Rim;
uniform float _RimPower;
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
    float facing = clamp(abs(dot(n, toEye)), 0.0, 1.0);
    float density = _Core * pow(facing, max(_CorePower, 0.01)) + _Rim * pow(1.0 - facing, max(_RimPower, 0.01));
    float alpha = clamp(c.a * density, 0.0, 1.0) * _Fade * tf_FogFactor(v_FogDistance);
    if (alpha <= 0.002) discard;
    tf_FragColor = vec4(c.rgb, alpha);
}
