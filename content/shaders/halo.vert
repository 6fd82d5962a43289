// A quad that always faces the camera: its corners are laid out along the camera's right and up axes
// around the node's position, at the node's scale times _Spread, so a glow looks round from any side. The
// spread lets a glow reach past the object it surrounds without making the object measure larger.
uniform float _Spread;

out vec2 v_UV;
out vec4 v_Color;
out float v_FogDistance;

void main() {
    vec3 centre = (tf_ObjectToWorld * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    vec3 right = vec3(tf_MatrixV[0][0], tf_MatrixV[1][0], tf_MatrixV[2][0]);
    vec3 up = vec3(tf_MatrixV[0][1], tf_MatrixV[1][1], tf_MatrixV[2][1]);
    vec2 size = vec2(length(tf_ObjectToWorld[0].xyz), length(tf_ObjectToWorld[1].xyz)) * _Spread;
    vec3 world = centre + right * (a_Position.x * size.x) + up * (a_Position.y * size.y);
    gl_Position = tf_MatrixVP * vec4(world, 1.0);
    v_UV = a_UV0;
    v_Color = a_Color;
    v_FogDistance = distance(world, tf_CameraPosition);
}
