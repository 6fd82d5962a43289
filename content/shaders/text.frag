// Signed-distance glyphs: 0.5 is the outline. The edge is smoothed over about one pixel at any size.
uniform sampler2D _MainTex;

in vec2 v_UV;
in vec4 v_Color;

void main() {
    float d = texture(_MainTex, v_UV).r;
    float w = max(fwidth(d) * 0.7, 0.0001);
    float alpha = v_Color.a * smoothstep(0.5 - w, 0.5 + w, d);
    if (alpha <= 0.0) discard;
    tf_FragColor = vec4(v_Color.rgb, alpha);
}
