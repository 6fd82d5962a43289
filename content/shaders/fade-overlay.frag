// The view darkens toward black as _Fade rises to 1 and brightens toward white as _White rises to 1; the
// white flash shows over the black. Blended as alpha: the view keeps (1 - a) of itself and gains
// colour × a, so a colour of white / a over a = 1 - (1 - fade)(1 - white) gives exactly that.
uniform float _Fade;
uniform float _White;

void main() {
    float fade = clamp(_Fade, 0.0, 1.0);
    float white = clamp(_White, 0.0, 1.0);
    float a = 1.0 - (1.0 - fade) * (1.0 - white);
    if (a <= 0.0) discard;
    tf_FragColor = vec4(vec3(white / a), a);
}
