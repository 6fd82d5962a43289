// A cube around the eye, turned with the view but never moved, pinned to the far plane.
out vec3 v_Direction;

void main() {
    v_Direction = a_Position;
    vec4 p = tf_MatrixP * vec4(mat3(tf_MatrixV) * a_Position, 1.0);
    gl_Position = p.xyww;
}
