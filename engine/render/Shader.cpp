#include "engine/render/Shader.h"

#include <algorithm>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentJson.h"

namespace engine {

namespace {

BlendMode ReadBlend(const JsonReader& r, const nlohmann::json& j, const std::string& at) {
    const std::string v = r.String(j, at);
    if (v == "opaque") return BlendMode::Opaque;
    if (v == "alpha") return BlendMode::Alpha;
    if (v == "additive") return BlendMode::Additive;
    if (v == "premultiplied") return BlendMode::Premultiplied;
    r.Fail(at, "blend is one of \"opaque\", \"alpha\", \"additive\", \"premultiplied\", got \"" + v + "\"");
}

CullMode ReadCull(const JsonReader& r, const nlohmann::json& j, const std::string& at) {
    const std::string v = r.String(j, at);
    if (v == "back") return CullMode::Back;
    if (v == "front") return CullMode::Front;
    if (v == "off") return CullMode::Off;
    r.Fail(at, "cull is one of \"back\", \"front\", \"off\", got \"" + v + "\"");
}

Color ReadColor(const JsonReader& r, const nlohmann::json& j, const std::string& at) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        r.Fail(at, "expected a colour [r, g, b] or [r, g, b, a]");
    Color c;
    c.r = r.Number(j[0], at + "/0");
    c.g = r.Number(j[1], at + "/1");
    c.b = r.Number(j[2], at + "/2");
    c.a = j.size() == 4 ? r.Number(j[3], at + "/3") : 1.0f;
    return c;
}

ShaderProperty ReadProperty(const JsonReader& r, const std::string& name, const nlohmann::json& j,
                            const std::string& at) {
    r.Object(j, at);
    r.RefuseUnknown(j, at, {"type", "default", "perInstance"});
    ShaderProperty p;
    p.id = PropertyId(name);
    if (!j.contains("type")) r.Fail(at, "a property needs a \"type\"");
    const std::string type = r.String(j["type"], at + "/type");
    const bool hasDefault = j.contains("default");
    const std::string dat = at + "/default";
    if (type == "float") {
        p.type = PropertyType::Float;
        if (hasDefault) p.defaultFloat = r.Number(j["default"], dat);
    } else if (type == "color") {
        p.type = PropertyType::Color;
        if (hasDefault) p.defaultColor = ReadColor(r, j["default"], dat);
    } else if (type == "texture") {
        p.type = PropertyType::Texture;
        if (hasDefault) p.defaultTexture = r.String(j["default"], dat);
        if (p.defaultTexture != "white" && p.defaultTexture != "black" && p.defaultTexture != "grey")
            r.Fail(dat, "a texture default is \"white\", \"black\" or \"grey\"");
    } else {
        r.Fail(at + "/type", "type is \"float\", \"color\" or \"texture\", got \"" + type + "\"");
    }
    if (j.contains("perInstance")) p.perInstance = r.Bool(j["perInstance"], at + "/perInstance");
    if (p.perInstance && p.type == PropertyType::Texture)
        r.Fail(at + "/perInstance", "only float and colour properties can differ per instance");
    return p;
}

// The GLSL source `stage` ("vertex" or "fragment") names. An empty one would fail to compile with a word
// about the renderer's own wrapping; it is refused here, naming the file.
std::string ReadSource(Assets& assets, const JsonReader& r, const nlohmann::json& doc,
                       const std::string& stage, std::string& file) {
    const std::string at = "/" + stage;
    file = r.String(doc[stage], at);
    std::string source;
    try {
        source = ReadContentText(assets, file);
    } catch (const ContentError& e) {
        // A source that cannot be found is this file's fault.
        r.Fail(at, "source " + std::string(e.what()));
    }
    if (source.find_first_not_of(" \t\r\n") == std::string::npos)
        throw ContentError(
            file, "",
            "the " + stage + " shader is empty (" + r.file + " names it at " + at + "); it needs a main()");
    return source;
}

}  // namespace

const ShaderProperty* Shader::FindProperty(PropertyId id) const {
    for (const auto& p : properties)
        if (p.id == id) return &p;
    return nullptr;
}

bool Shader::SupportsInstancing() const {
    return std::any_of(properties.begin(), properties.end(),
                       [](const ShaderProperty& p) { return p.perInstance; });
}

std::shared_ptr<Shader> Shader::Load(const std::string& path) {
    Assets& assets = Assets::Current();
    const nlohmann::json doc = ReadContentJson(assets, path);
    const JsonReader r{path};
    r.Object(doc, "");
    r.RefuseUnknown(doc, "",
                    {"vertex", "fragment", "blend", "cull", "depthWrite", "depthTest", "queue", "properties",
                     "outsideMeshBounds"});
    auto shader = std::make_shared<Shader>();
    shader->name = path;
    if (!doc.contains("vertex") || !doc.contains("fragment"))
        r.Fail("", "a shader names its \"vertex\" and \"fragment\" sources");
    shader->vertexSource = ReadSource(assets, r, doc, "vertex", shader->vertexFile);
    shader->fragmentSource = ReadSource(assets, r, doc, "fragment", shader->fragmentFile);
    if (doc.contains("blend")) shader->blend = ReadBlend(r, doc["blend"], "/blend");
    if (doc.contains("cull")) shader->cull = ReadCull(r, doc["cull"], "/cull");
    if (doc.contains("depthWrite")) shader->depthWrite = r.Bool(doc["depthWrite"], "/depthWrite");
    if (doc.contains("depthTest")) shader->depthTest = r.Bool(doc["depthTest"], "/depthTest");
    if (doc.contains("outsideMeshBounds"))
        shader->outsideMeshBounds = r.Bool(doc["outsideMeshBounds"], "/outsideMeshBounds");
    shader->queue = shader->blend == BlendMode::Opaque ? 2000 : 3000;
    if (doc.contains("queue")) shader->queue = r.Integer(doc["queue"], "/queue");
    if (doc.contains("properties")) {
        const auto& props = r.Object(doc["properties"], "/properties");
        for (auto it = props.begin(); it != props.end(); ++it)
            shader->properties.push_back(ReadProperty(r, it.key(), it.value(), "/properties/" + it.key()));
        const auto perInstance = std::count_if(shader->properties.begin(), shader->properties.end(),
                                               [](const ShaderProperty& p) { return p.perInstance; });
        if (perInstance > static_cast<std::ptrdiff_t>(kMaxPerInstance))
            r.Fail("/properties", "at most " + std::to_string(kMaxPerInstance) +
                                      " properties can be \"perInstance\", got " +
                                      std::to_string(perInstance));
    }
    return shader;
}

}  // namespace engine
