#pragma once
// A shader is a content file (".shader.json") naming its GLSL sources and declaring the parameters it
// reads, their defaults, its blend mode, depth use and draw queue:
//
// {"vertex": "shaders/lit.vert", "fragment": "shaders/lit.frag", "blend": "alpha", "depthWrite": false,
//  "cull": "back", "queue": 3000,
//  "properties": {"_Fade": {"type": "float", "default": 1}, "_Color": {"type": "color", "default":
//  [1,1,1,1]},
//                 "_MainTex": {"type": "texture", "default": "white"}}}
//
// "outsideMeshBounds": true tells that the vertex stage moves vertices past the mesh's box.
//
// A float or colour property marked "perInstance": true may differ between the copies of one mesh that a
// GPU backend draws in a single instanced call (materials that ask for it with "instancing"); a shader has
// at most kMaxPerInstance of them.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/PropertyId.h"

namespace engine {

enum class BlendMode { Opaque, Alpha, Additive, Premultiplied };
enum class CullMode { Back, Front, Off };
enum class PropertyType { Float, Color, Texture };

struct ShaderProperty {
    PropertyId id;
    PropertyType type = PropertyType::Float;
    float defaultFloat = 0;
    Color defaultColor{1, 1, 1, 1};
    std::string defaultTexture = "white";  // "white", "black" or "grey"
    bool perInstance = false;
};

class Shader {
  public:
    std::string name;  // the content path it came from
    std::string vertexSource;
    std::string fragmentSource;
    // The content paths of the two sources: one source may serve many shaders, and a fault in it is its
    // own. Empty for a shader made in code.
    std::string vertexFile;
    std::string fragmentFile;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthWrite = true;
    bool depthTest = true;
    // Its vertex stage places vertices beyond the mesh's box (a billboard, a quad over the whole view), so
    // the box tells nothing of the part of the view it covers.
    bool outsideMeshBounds = false;
    int queue = 2000;  // below 2500 draws in the opaque pass, from 2500 in the sorted transparent pass
    std::vector<ShaderProperty> properties;

    static constexpr size_t kMaxPerInstance = 4;

    const ShaderProperty* FindProperty(PropertyId id) const;
    // Whether copies of a mesh with this shader can be drawn in one call, their per-instance properties
    // apart.
    bool SupportsInstancing() const;
    bool HasProperty(PropertyId id) const { return FindProperty(id) != nullptr; }
    bool Transparent() const { return queue >= 2500; }

    // Reads a ".shader.json" file; errors name the file and the JSON pointer.
    static std::shared_ptr<Shader> Load(const std::string& path);
};

}  // namespace engine
