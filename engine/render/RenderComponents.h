#pragma once

namespace engine {

// Makes the render components known to scene files by name, and the render assets loadable:
// ".shader.json", ".material.json", ".png", and the built-in meshes as "builtin:NAME".
void RegisterRenderComponents();
// The built-in meshes are assets of each world's asset cache.
void AddBuiltinMeshAssets();

}  // namespace engine
