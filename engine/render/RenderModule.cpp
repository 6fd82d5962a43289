#include "engine/render/RenderModule.h"

#include "engine/core/Assets.h"
#include "engine/core/ComponentType.h"
#include "engine/core/ContentError.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderLists.h"
#include "engine/render/Shader.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

void RegisterRenderComponents() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<MeshHolder>("MeshHolder");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<TextMesh>("TextMesh");
    ComponentRegistry::Register<Light>("Light");
    ComponentRegistry::Register<Animator>("Animator");

    Assets::RegisterLoader<Shader>(".shader.json", [](const std::filesystem::path&, const std::string& path) {
        return Shader::Load(path);
    });
    Assets::RegisterLoader<Material>(
        ".material.json",
        [](const std::filesystem::path&, const std::string& path) { return Material::Load(path); });
    Assets::RegisterLoader<Texture2D>(".png", [](const std::filesystem::path& file, const std::string& path) {
        try {
            return Texture2D::LoadPng(file);
        } catch (const std::runtime_error& e) {
            throw ContentError(path, "", e.what());
        }
    });
}

void AddBuiltinMeshAssets(Assets& assets) {
    for (const char* name : {"Quad", "Cube", "Sphere", "Cylinder", "Cone", "Torus", "Plane"})
        assets.Add<Mesh>(std::string("builtin:") + name, BuiltinMesh(name));
}

}  // namespace

void InstallRender(World& world) {
    RegisterRenderComponents();
    world.AddService<RenderLists>();
    AddBuiltinMeshAssets(world.Get<Assets>());
}

}  // namespace engine
