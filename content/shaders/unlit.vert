// Shared by the unlit shaders: world position for fog, the mesh's colour and first texture coordinates.
out vec2 v_UV;
out vec4 v_Color;
out float v_FogDistance;

void main() {
    vec4 world = tf_ObjectToWorld * vec4(a_Position, 1.0);
    gl_Position = tf_MatrixVP * world;
    v_UV = a_UV0;
    v_Color = a_Color;
    v_FogDistance = distance(world.xyz, tf_CameraPosition);
}
