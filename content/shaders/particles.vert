// A cloud of billboards: the four corners of each billboard arrive at its centre, and the first texture
// coordinates give the corner's direction on the unit circle (mapped to 0..1), already turned by the
// billboard's roll. The corners are spread along the camera's right and up axes, _Size across at the node's
// scale; the colour's alpha is a random value per billboard, used to vary size and twinkle.
//
// A cloud of stars is seen from far and near: left at its own size a billboard shrinks below a pixel, where
// it flickers, or grows into a blob that merges with its neighbours. So the size seen from the eye is held
// between _MinAngle and _MaxAngle (radians across). A billboard drawn larger than its own size would, with
// all its neighbours, pile up into a patch of light; instead only the share of billboards that keeps the
// cloud's total light is drawn (picked by the billboard's random value), each at full brightness, so a far
// galaxy stays a spray of separate stars as bright, taken together, as its stars. The cloud's mesh lists its
// billboards in order of the value that picks them, so the renderer can leave out those this would not draw.
uniform float _Size;
uniform float _MinAngle;
uniform float _MaxAngle;
uniform float _SizeJitter;
uniform float _Twinkle;
uniform float _FadeStart;
uniform float _FadeEnd;

out vec2 v_UV;
out vec4 v_Color;
out float v_FogDistance;
out float v_Visibility;

void main() {
    vec3 centre = (tf_ObjectToWorld * vec4(a_Position, 1.0)).xyz;
    float random = a_Color.a;
    float size = _Size * length(tf_ObjectToWorld[0].xyz) * mix(1.0 - _SizeJitter, 1.0 + _SizeJitter, random);
    float d = distance(centre, tf_CameraPosition);
    float natural = size / max(d, 1e-6);
    float angle = clamp(natural, _MinAngle, _MaxAngle);
    float spread = min(1.0, natural / angle);
    // Independent of the size jitter and twinkle the same random value drives.
    bool drawn = fract(random * 113.0) <= spread * spread;
    size = drawn ? angle * d : 0.0;
    vec2 corner = a_UV0 * 2.0 - 1.0;
    vec3 right = vec3(tf_MatrixV[0][0], tf_MatrixV[1][0], tf_MatrixV[2][0]);
    vec3 up = vec3(tf_MatrixV[0][1], tf_MatrixV[1][1], tf_MatrixV[2][1]);
    // Half-diagonal 1 on the unit circle: a square of side sqrt(2), scaled to _Size across.
    vec3 world = centre + (right * corner.x + up * corner.y) * (size * 0.70710678);
    gl_Position = tf_MatrixVP * vec4(world, 1.0);

    // Particles fade out across the band from _FadeStart to _FadeEnd away from the eye; both at 10000
    // leave every particle in view.
    float band = clamp((_FadeEnd - d) / max(_FadeEnd - _FadeStart, 1e-4), 0.0, 1.0);
    // One that comes closer than a couple of its own sizes fades too, instead of filling the view.
    float near = clamp(d / max(size * 3.0, 1e-6) - 0.5, 0.0, 1.0);
    float twinkle = 1.0 - _Twinkle * 0.5 * (1.0 + sin(tf_Time.y * (1.5 + 2.0 * random) + random * 40.0));
    v_Visibility = drawn ? band * near * twinkle : 0.0;
    v_UV = a_UV1;
    v_Color = vec4(a_Color.rgb, 1.0);
    v_FogDistance = d;
}
