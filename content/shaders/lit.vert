// World-space normal for one directional light, plus what the unlit shaders pass on. The world position
// serves the shaders that need the direction to the eye (highlights, rims). The second UV carries a joined
// mesh's per-part highlight.
out vec3 v_Normal;
out vec3 v_WorldPosition;
out vec2 v_UV;
out vec2 v_Highlight;
out vec4 v_Color;
out float v_FogDistance;

void main() {
    vec4 world = tf_ObjectToWorld * vec4(a_Position, 1.0);
    gl_Position = tf_MatrixVP * world;
    v_Normal = tf_NormalToWorld * a_Normal;
    v_WorldPosition = world.xyz;
    v_UV = a_UV0;
    v_Highlight = a_UV1;
    v_Color = a_Color;
    v_FogDistance = distance(world.xyz, tf_CameraPosition);
}
