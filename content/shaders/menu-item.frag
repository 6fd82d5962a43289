// A menu item's plate: a rounded rectangle inside the quad, faded by _Fade (the highlight), with a glow
// around its edge as strong as _GlowBoost. _Aspect is the quad's width over its height, so the corners
// stay round on a stretched quad; _Margin is the band around the plate, in half-heights, that the glow
// spreads into. Drawn premultiplied, so the glow adds light where the plate is not.
// _Fade runs from 0.4 for an item at rest to 1 for a highlighted one: over that range the plate is lifted
// towards the glow colour and the glow grows from half to twice its strength, so the aimed item stands out
// plainly and not only by a slightly darker plate.
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _GlowColor;
uniform float _Fade;
uniform float _GlowBoost;
uniform float _Aspect;
uniform float _Margin;
uniform float _Corner;

in vec2 v_UV;
in vec4 v_Color;

float RoundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
    vec2 extent = vec2(max(_Aspect, 0.01), 1.0);
    vec2 p = (v_UV * 2.0 - 1.0) * extent;
    vec2 halfSize = max(extent - _Margin, vec2(0.01));
    float d = RoundedBox(p, halfSize, min(_Corner, min(halfSize.x, halfSize.y)));
    float aa = max(fwidth(d), 1e-4);
    float inside = 1.0 - smoothstep(-aa, aa, d);

    float highlight = clamp((_Fade - 0.4) / 0.6, 0.0, 1.0);
    vec4 plate = _Color * v_Color * texture(_MainTex, v_UV);
    plate.rgb = mix(plate.rgb, _GlowColor.rgb, 0.3 * highlight);
    float plateAlpha = plate.a * inside * _Fade;
    // The glow falls off outside the edge and shows a little inside it, as a lit rim.
    float spread = max(_Margin * 0.4, 1e-3);
    float halo = exp(-abs(d) / spread) * (1.0 - smoothstep(_Margin * 0.8, _Margin, d));
    float strength = 0.5 + 1.5 * highlight;
    vec3 glow = _GlowColor.rgb * (_GlowColor.a * halo * max(_GlowBoost, 0.0) * strength);
    tf_FragColor = vec4(plate.rgb * plateAlpha + glow, plateAlpha);
}
