// A vertical gradient: ground below the horizon, sky above. _Stars scatters fixed stars over it (0: none);
// _Fade dims the whole sky toward black, for scenes that fade their surroundings.
uniform vec4 _SkyColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
uniform float _Exponent;
uniform float _Stars;
uniform float _Fade;

in vec3 v_Direction;

float Hash(vec3 p) {
    p = fract(p * vec3(0.1031, 0.1030, 0.0973));
    p += dot(p, p.yxz + 33.33);
    return fract((p.x + p.y) * p.z);
}

// One candidate star per cell of a grid around the eye; about one cell in eight holds one.
float StarLight(vec3 direction) {
    vec3 p = direction * 90.0;
    vec3 cell = floor(p);
    float h = Hash(cell);
    if (h < 0.875) return 0.0;
    vec3 star = cell + vec3(Hash(cell + 7.1), Hash(cell + 19.3), Hash(cell + 31.7));
    float d = length(p - star);
    float brightness = (h - 0.875) * 8.0;
    return brightness * brightness * smoothstep(0.35, 0.0, d);
}

void main() {
    vec3 direction = normalize(v_Direction);
    float h = direction.y;
    vec4 far = h >= 0.0 ? _SkyColor : _GroundColor;
    vec3 rgb = mix(_HorizonColor, far, pow(abs(h), _Exponent)).rgb;
    if (_Stars > 0.0) rgb += vec3(_Stars * StarLight(direction) * smoothstep(-0.05, 0.1, h));
    tf_FragColor = vec4(rgb * clamp(_Fade, 0.0, 1.0), 1.0);
}
