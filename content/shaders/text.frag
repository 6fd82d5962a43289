// Signed-distance glyphs: 0.5 is the outline, and the field spans tf_GlyphSpread atlas texels either side
// of it. A label far away covers only a few pixels per glyph, fewer than the atlas has texels: one sample
// per pixel then falls between thin strokes and drops them. So each pixel takes four samples spread over
// its footprint, each read from a mip level fine enough for a quarter of the pixel, and turns each into a
// coverage from its distance to the outline measured in screen pixels. Strokes thinner than a pixel then
// fade instead of vanishing, and large text keeps an edge one pixel wide.
uniform sampler2D _MainTex;

in vec2 v_UV;
in vec4 v_Color;

// Coverage of one sample whose footprint is half a pixel across.
float SampleCoverage(vec2 uv, vec2 dx, vec2 dy, float texelsPerPixel) {
    float d = textureGrad(_MainTex, uv, dx * 0.5, dy * 0.5).r;
    float pixels = (d - 0.5) * 2.0 * tf_GlyphSpread / texelsPerPixel;
    return clamp(pixels * 2.0 + 0.5, 0.0, 1.0);
}

void main() {
    vec2 dx = dFdx(v_UV), dy = dFdy(v_UV);
    vec2 texels = vec2(textureSize(_MainTex, 0));
    float texelsPerPixel = max(0.5 * (length(dx * texels) + length(dy * texels)), 1e-4);
    // A rotated grid: no two samples share a row or a column of the pixel.
    float coverage = SampleCoverage(v_UV + dx * 0.125 + dy * 0.375, dx, dy, texelsPerPixel) +
                     SampleCoverage(v_UV - dx * 0.375 + dy * 0.125, dx, dy, texelsPerPixel) +
                     SampleCoverage(v_UV + dx * 0.375 - dy * 0.125, dx, dy, texelsPerPixel) +
                     SampleCoverage(v_UV - dx * 0.125 - dy * 0.375, dx, dy, texelsPerPixel);
    float alpha = v_Color.a * coverage * 0.25;
    if (alpha <= 0.0) discard;
    tf_FragColor = vec4(v_Color.rgb, alpha);
}
