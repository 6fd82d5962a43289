// A two-colour gradient up the surface's v coordinate, from _Color0 at the bottom to _Color1 at the top,
// shaded by the light as much as _Shading says (0: flat colour, 1: fully lit); _Fade fades through alpha.
uniform vec4 _Color0;
uniform vec4 _Color1;
uniform float _Shading;
uniform float _Fade;

in vec3 v_Normal;
in vec3 v_WorldPosition;
in vec2 v_UV;
in vec4 v_Color;
in float v_FogDistance;

void main() {
    vec4 c = mix(_Color0, _Color1, smoothstep(0.0, 1.0, v_UV.y)) * v_Color;
    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = tf_AmbientLight + tf_LightColor * max(dot(n, tf_LightDirection), 0.0);
    vec3 rgb = c.rgb * mix(vec3(1.0), light, _Shading);
    tf_FragColor = vec4(mix(tf_FogColor, rgb, tf_FogFactor(v_FogDistance)), c.a * _Fade);
}
