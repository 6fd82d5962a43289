#version 330 core
uniform float _Fade;
out vec4 color;
void main() { color = vec4(1.0, 1.0, 1.0, _Fade); }
