#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 _ObjectToClip;
void main() { gl_Position = _ObjectToClip * vec4(position, 1.0); }
