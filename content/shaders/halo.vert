// A quad that always faces the eye: its corners are laid out square to the line from the eye to the node's
// position, at the node's scale times _Spread, so a glow looks round from any side. Facing the eye rather
// than lying in the screen's plane keeps a glow behind the ball it surrounds even at the edge of the view.
// The spread lets a glow reach past the object it surrounds without making the object measure larger.
uniform float _Spread;

out vec2 v_UV;
out vec4 v_Color;
out float v_FogDistance;

void main() {
    vec3 centre = (tf_ObjectToWorld * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    vec3 cameraUp = vec3(tf_MatrixV[0][1], tf_MatrixV[1][1], tf_MatrixV[2][1]);
    vec3 toEye = normalize(tf_CameraPosition - centre);
    vec3 right = cross(toEye, cameraUp);
    // Straight above or below the eye the camera's up is no help; its right axis is.
    right = dot(right, right) > 1e-6 ? normalize(right) : vec3(tf_MatrixV[0][0], tf_MatrixV[1][0], tf_MatrixV[2][0]);
    vec3 up = cross(right, toEye);
    vec2 size = vec2(length(tf_ObjectToWorld[0].xyz), length(tf_ObjectToWorld[1].xyz)) * _Spread;
    vec3 world = centre + right * (a_Position.x * size.x) + up * (a_Position.y * size.y);
    gl_Position = tf_MatrixVP * vec4(world, 1.0);
    v_UV = a_UV0;
    v_Color = a_Color;
    v_FogDistance = distance(world, tf_CameraPosition);
}
