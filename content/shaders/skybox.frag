// A vertical gradient: ground below the horizon, sky above.
uniform vec4 _SkyColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
uniform float _Exponent;

in vec3 v_Direction;

void main() {
    float h = normalize(v_Direction).y;
    vec4 far = h >= 0.0 ? _SkyColor : _GroundColor;
    tf_FragColor = vec4(mix(_HorizonColor, far, pow(abs(h), _Exponent)).rgb, 1.0);
}
