// The fade covers the whole view wherever its node stands: the quad's corners (±0.5) are stretched to the
// corners of the screen; it needs no depth.
void main() {
    gl_Position = vec4(a_Position.xy * 2.0, 0.0, 1.0);
}
