// The floor under the viewer, a reference for up and down at every scale: concentric circles every
// _Spacing units and spokes every 30 degrees, drawn a pixel or two wide, tinted by _Color and _TintColor,
// fading out with distance from the centre (_Radius in units of the surface) so it has no edge.
uniform vec4 _Color;
uniform vec4 _TintColor;
uniform float _Spacing;
uniform float _Radius;
uniform float _Fade;

in vec3 v_Normal;
in vec3 v_WorldPosition;
in vec2 v_UV;
in vec4 v_Color;
in float v_FogDistance;

const float kTau = 6.28318531;

float Line(float x, float pixels) {
    float w = max(fwidth(x), 1e-5) * pixels;
    float d = abs(fract(x + 0.5) - 0.5);
    return (1.0 - smoothstep(w * 0.5, w, d)) * clamp(1.5 - w * 4.0, 0.0, 1.0);
}

void main() {
    vec2 p = (v_UV * 2.0 - 1.0) * _Radius;
    float r = length(p);
    float circles = Line(r / max(_Spacing, 1e-4), 1.5);
    float spokeTurn = atan(p.x, p.y) / kTau * 12.0;
    // Spokes thin out near the centre, where they would crowd together.
    float spokes = r > _Spacing ? Line(spokeTurn, 1.2) * 0.6 : 0.0;
    float rim = 1.0 - smoothstep(0.35, 1.0, r / max(_Radius, 1e-4));
    vec4 c = _Color * _TintColor * v_Color;
    float alpha = c.a * max(circles, spokes) * rim * _Fade * tf_FogFactor(v_FogDistance);
    if (alpha <= 0.0) discard;
    tf_FragColor = vec4(c.rgb, alpha);
}
