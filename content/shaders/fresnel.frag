// A sphere that glows at its rim: the rim light (_RimColor, sharpened by _RimPower) fades out as
// _FresnelFade goes from 0 to 1, leaving the flat face colour (_Color × _MainTex); the whole surface is
// as opaque as _AlphaFade (0 invisible, 1 opaque). Flattened to a disc it shows just its face.
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _RimColor;
uniform float _RimPower;
uniform float _AlphaFade;
uniform float _FresnelFade;

in vec3 v_Normal;
in vec3 v_WorldPosition;
in vec2 v_UV;
in vec4 v_Color;
in float v_FogDistance;

void main() {
    vec4 face = _Color * v_Color * texture(_MainTex, v_UV);
    float rimStrength = 0.0;
    // Squashed flat, the sphere's normals degenerate; by then the rim has faded and is not worked out.
    if (_FresnelFade < 1.0) {
        vec3 n = normalize(v_Normal);
        vec3 toEye = normalize(tf_CameraPosition - v_WorldPosition);
        float facing = dot(n, toEye);
        float rim = isnan(facing) ? 0.0 : pow(1.0 - clamp(abs(facing), 0.0, 1.0), max(_RimPower, 0.01));
        rimStrength = rim * _RimColor.a * (1.0 - clamp(_FresnelFade, 0.0, 1.0));
    }
    vec3 rgb = mix(face.rgb, _RimColor.rgb, rimStrength);
    float alpha = clamp(max(face.a, rimStrength), 0.0, 1.0) * clamp(_AlphaFade, 0.0, 1.0);
    if (alpha <= 0.0) discard;
    tf_FragColor = vec4(mix(tf_FogColor, rgb, tf_FogFactor(v_FogDistance)), alpha);
}
