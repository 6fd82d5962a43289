#pragma once
// A shader with float, colour and texture parameter values. Parameters a material does not set read as
// the shader's declared defaults. Material assets are ".material.json" files:
// {"shader": "shaders/lit.shader.json", "floats": {"_Fade": 1}, "colors": {"_Color": [1, 0.5, 0]},
//  "textures": {"_MainTex": "textures/rock.png"}, "queue": 3000}
// A material may instead name a "base" material (a path like any asset's) and take its shader, parameters
// and queue, overriding only the parameters it lists: {"base": "materials/rock.material.json",
// "colors": {"_Color": [0.4, 0.3, 0.2]}}. A base that is missing or leads back to the material is an error
// at "/base". A GPU backend draws the renderers of one mesh whose materials differ only in the shader's
// per-instance parameters in a single call wherever that leaves the picture as it is; "instancing": true
// lets it join them among the transparent things also where their order may change: worth it for many small
// copies (sticks, bars) whose order among the transparent things does not matter, as they are drawn where
// the nearest one stands.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/PropertyId.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

class Material {
  public:
    Material() = default;
    explicit Material(std::shared_ptr<Shader> shader_) : shader(std::move(shader_)) {}
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const std::shared_ptr<Shader>& GetShader() const { return shader; }
    void SetShader(std::shared_ptr<Shader> value);

    bool HasProperty(PropertyId id) const { return shader && shader->HasProperty(id); }
    bool HasProperty(std::string_view name) const { return HasProperty(PropertyId(name)); }

    void SetFloat(PropertyId id, float value);
    float GetFloat(PropertyId id) const;
    void SetColor(PropertyId id, Color value);
    Color GetColor(PropertyId id) const;
    void SetTexture(PropertyId id, std::shared_ptr<Texture> value);
    std::shared_ptr<Texture> GetTexture(PropertyId id) const;

    // String forms for set-up code; per-frame code keeps PropertyIds.
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyId(name), value); }
    float GetFloat(std::string_view name) const { return GetFloat(PropertyId(name)); }
    void SetColor(std::string_view name, Color value) { SetColor(PropertyId(name), value); }
    Color GetColor(std::string_view name) const { return GetColor(PropertyId(name)); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
        SetTexture(PropertyId(name), std::move(value));
    }

    int Queue() const { return queueOverride >= 0 ? queueOverride : (shader ? shader->queue : 2000); }
    void SetQueue(int queue) { queueOverride = queue; }
    bool Transparent() const { return Queue() >= 2500; }

    // Bumped on every change, so a renderer can tell when to upload parameters again.
    uint64_t Version() const { return version; }

    std::string name;
    // Copies of the material keep it; see the file comment.
    bool instancing = false;

    template <class T>
    struct Slot {
        PropertyId id;
        T value;
    };
    const std::vector<Slot<float>>& Floats() const { return floats; }
    const std::vector<Slot<Color>>& Colors() const { return colors; }
    const std::vector<Slot<std::shared_ptr<Texture>>>& Textures() const { return textures; }

    static std::shared_ptr<Material> Load(const std::string& path);

  private:
    std::shared_ptr<Shader> shader;
    std::vector<Slot<float>> floats;
    std::vector<Slot<Color>> colors;
    std::vector<Slot<std::shared_ptr<Texture>>> textures;
    int queueOverride = -1;
    uint64_t version = 0;
};

}  // namespace engine
