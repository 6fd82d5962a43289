#pragma once

namespace engine {

class World;

// Gives the world its RenderLists (what the renderer draws), makes the render components known to scene
// files by name and the render assets loadable: ".shader.json", ".material.json", ".png", and the built-in
// meshes as "builtin:NAME" in the world's asset cache.
void InstallRender(World& world);

}  // namespace engine
