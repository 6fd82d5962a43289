// A planar mirror: the reflection camera renders the mirrored scene from the viewer's own projection into
// _ReflectionTex, so each point shows the texel under it on the screen. _Fade is the reflection's strength
// (0 shows nothing), _Color tints it, and it thins out toward the rim of the surface.
uniform sampler2D _ReflectionTex;
uniform vec4 _Color;
uniform float _Fade;

in vec4 v_Screen;
in vec2 v_UV;
in float v_FogDistance;

void main() {
    vec2 screen = v_Screen.xy / v_Screen.w * 0.5 + 0.5;
    vec3 reflection = texture(_ReflectionTex, screen).rgb * _Color.rgb;
    float rim = 1.0 - smoothstep(0.6, 1.0, length(v_UV * 2.0 - 1.0));
    float alpha = clamp(_Fade, 0.0, 1.0) * _Color.a * rim * tf_FogFactor(v_FogDistance);
    if (alpha <= 0.0) discard;
    tf_FragColor = vec4(reflection, alpha);
}
