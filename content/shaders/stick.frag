// The thin stick from the floor up to an object: _Color (the scale's tint, its alpha the stick's own fade)
// brightest at the top, where it meets the object, and fading into the floor at the bottom.
uniform vec4 _Color;
uniform float _Bottom;

in vec2 v_UV;
in vec4 v_Color;
in float v_FogDistance;

void main() {
    float up = clamp(v_UV.y, 0.0, 1.0);
    vec4 c = _Color * v_Color;
    float alpha = c.a * mix(_Bottom, 1.0, up) * smoothstep(0.0, 0.08, up);
    if (alpha <= 0.0) discard;
    vec3 rgb = mix(c.rgb, vec3(1.0), 0.35 * up * up);
    tf_FragColor = vec4(mix(tf_FogColor, rgb, tf_FogFactor(v_FogDistance)), alpha);
}
