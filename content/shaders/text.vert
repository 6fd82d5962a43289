// Labels arrive already in world space, batched across labels.
out vec2 v_UV;
out vec4 v_Color;

void main() {
    gl_Position = tf_MatrixVP * vec4(a_Position, 1.0);
    v_UV = a_UV0;
    v_Color = a_Color;
}
