// The mirror samples its reflection where each point lands on the screen, so it passes on the clip-space
// position as well as the unlit inputs.
out vec4 v_Screen;
out vec2 v_UV;
out float v_FogDistance;

void main() {
    vec4 world = tf_ObjectToWorld * vec4(a_Position, 1.0);
    gl_Position = tf_MatrixVP * world;
    v_Screen = gl_Position;
    v_UV = a_UV0;
    v_FogDistance = distance(world.xyz, tf_CameraPosition);
}
