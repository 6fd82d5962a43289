// A ring that fills clockwise from the top as _CircleLerp goes from 0 to 1, over a faint track. The ring
// lies between _Inner and _Outer, as fractions of the quad's half-width.
uniform vec4 _Color;
uniform vec4 _TrackColor;
uniform float _CircleLerp;
uniform float _Inner;
uniform float _Outer;
uniform float _Fade;

in vec2 v_UV;
in vec4 v_Color;

const float kTau = 6.28318531;

void main() {
    vec2 p = v_UV * 2.0 - 1.0;
    float r = length(p);
    float aa = max(fwidth(r), 1e-4);
    float band = smoothstep(_Inner - aa, _Inner + aa, r) * (1.0 - smoothstep(_Outer - aa, _Outer + aa, r));
    if (band <= 0.0) discard;
    // Turn as a fraction from twelve o'clock, growing clockwise as seen on the quad's face.
    float turn = fract(atan(p.x, p.y) / kTau + 1.0);
    float filled = clamp(_CircleLerp, 0.0, 1.0);
    // The edge is smoothed over about a pixel of arc; fwidth of the turn itself jumps at twelve o'clock.
    float edge = aa / (kTau * max(r, 1e-3));
    float on = filled >= 1.0 ? 1.0 : 1.0 - smoothstep(filled - edge, filled + edge, turn);
    if (filled <= 0.0) on = 0.0;
    vec4 c = mix(_TrackColor, _Color, on) * v_Color;
    tf_FragColor = vec4(c.rgb, c.a * band * _Fade);
}
