// Material files: a material built on a base takes the base's shader, parameters and queue and overrides
// what it lists; a missing base or a ring of bases is an error naming the file and "/base".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"
#include "engine/core/ContentError.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "tests/engine/EngineWorld.h"

using namespace engine;

namespace {

class MaterialTest : public ::testing::Test {
  protected:
    MaterialTest()
        : root(std::filesystem::temp_directory_path() / ("tenfold-materials-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root / "shaders");
        std::filesystem::create_directories(root / "materials");
        Write("shaders/plain.vert", "void main() {}");
        Write("shaders/plain.frag", "void main() {}");
        Write("shaders/plain.shader.json",
              R"({"vertex": "shaders/plain.vert", "fragment": "shaders/plain.frag",
            "properties": {"_Color": {"type": "color", "default": [1, 1, 1, 1]},
                           "_Emission": {"type": "color", "default": [0, 0, 0, 1]},
                           "_Glow": {"type": "float", "default": 0.5}}})");
    }
    ~MaterialTest() override { std::filesystem::remove_all(root); }

    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }

    // Each world has an asset cache of its own, so a fresh one sees the files as they are now.
    std::shared_ptr<Material> Load(const std::string& path) { return Assets::Current().Load<Material>(path); }

    std::filesystem::path root;
};

TEST_F(MaterialTest, AMaterialOnABaseOverridesOnlyWhatItLists) {
    EngineWorld world;
    Assets::Current().SetRoots({root});
    Write("materials/rock.material.json", R"({"shader": "shaders/plain.shader.json", "queue": 2100,
        "floats": {"_Glow": 0.25}, "colors": {"_Color": [0.5, 0.5, 0.5], "_Emission": [0.1, 0, 0]}})");
    Write("materials/red-rock.material.json",
          R"({"base": "materials/rock.material.json", "colors": {"_Color": [1, 0, 0]}})");
    Write("materials/glowing-red-rock.material.json",
          R"({"base": "materials/./red-rock.material.json", "floats": {"_Glow": 2}})");

    const auto rock = Load("materials/rock.material.json");
    const auto red = Load("materials/red-rock.material.json");
    EXPECT_EQ(red->GetShader(), rock->GetShader());
    EXPECT_EQ(red->Queue(), 2100);
    EXPECT_FLOAT_EQ(red->GetFloat("_Glow"), 0.25f);
    EXPECT_EQ(red->GetColor("_Color"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(red->GetColor("_Emission"), (Color{0.1f, 0, 0, 1}));
    EXPECT_EQ(rock->GetColor("_Color"), (Color{0.5f, 0.5f, 0.5f, 1})) << "the base is not changed";
    EXPECT_EQ(red->name, "materials/red-rock.material.json");

    const auto glowing = Load("materials/glowing-red-rock.material.json");
    EXPECT_FLOAT_EQ(glowing->GetFloat("_Glow"), 2.0f);
    EXPECT_EQ(glowing->GetColor("_Color"), (Color{1, 0, 0, 1})) << "bases chain";
}

TEST_F(MaterialTest, BaseFaultsNameTheFileAndPointer) {
    struct Case {
        const char* scene;
        std::vector<std::pair<const char*, const char*>> files;
        const char* load;
        const char* file;
        const char* pointer;
        const char* words;
    };
    const Case cases[] = {
        {"a missing base is the fault of the file naming it",
         {{"materials/a.material.json", R"({"base": "materials/gone.material.json"})"}},
         "materials/a.material.json",
         "materials/a.material.json",
         "/base",
         "no such asset"},
        {"a material that is its own base is a cycle",
         {{"materials/a.material.json", R"({"base": "materials/a.material.json"})"}},
         "materials/a.material.json",
         "materials/a.material.json",
         "/base",
         "cycle: materials/a.material.json -> materials/a.material.json"},
        {"a ring of three bases names the file that closes it",
         {{"materials/a.material.json", R"({"base": "materials/b.material.json"})"},
          {"materials/b.material.json", R"({"base": "materials/c.material.json"})"},
          {"materials/c.material.json", R"({"base": "materials/../materials/a.material.json"})"}},
         "materials/a.material.json",
         "materials/c.material.json",
         "/base",
         "materials/a.material.json -> materials/b.material.json -> materials/c.material.json -> "
         "materials/a.material.json"},
        {"a fault inside the base names the base",
         {{"materials/a.material.json", R"({"base": "materials/b.material.json"})"},
          {"materials/b.material.json", R"({"shader": "shaders/plain.shader.json", "floats": {"_Glw": 1}})"}},
         "materials/a.material.json",
         "materials/b.material.json",
         "/floats/_Glw",
         "no parameter \"_Glw\""},
        {"a material on a base cannot name another shader",
         {{"materials/b.material.json", R"({"shader": "shaders/plain.shader.json"})"},
          {"materials/a.material.json",
           R"({"base": "materials/b.material.json", "shader": "shaders/plain.shader.json"})"}},
         "materials/a.material.json",
         "materials/a.material.json",
         "/shader",
         "takes the base's shader"},
        {"a material with neither names what it lacks",
         {{"materials/a.material.json", R"({"colors": {}})"}},
         "materials/a.material.json",
         "materials/a.material.json",
         "",
         "\"shader\" or a \"base\""},
        {"a base that is no material",
         {{"materials/a.material.json", R"({"base": "shaders/plain.shader.json"})"}},
         "materials/a.material.json",
         "materials/a.material.json",
         "/base",
         "cannot be loaded from this file type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        EngineWorld world;
        Assets::Current().SetRoots({root});
        std::filesystem::remove_all(root / "materials");
        std::filesystem::create_directories(root / "materials");
        for (const auto& [path, text] : c.files)
            Write(path, text);
        try {
            Load(c.load);
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), c.file) << e.what();
            EXPECT_EQ(e.Pointer(), c.pointer) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
        }
    }
}

// Copies of one mesh drawn in a single call read some parameters per copy: only numbers and colours can be
// such, a shader has at most four, and a material may ask for instancing only of a shader that has any.
TEST_F(MaterialTest, InstancingFaultsNameTheFileAndPointer) {
    struct Case {
        const char* scene;
        const char* shaderProperties;
        const char* material;
        const char* file;
        const char* pointer;
        const char* words;
    };
    const Case cases[] = {
        {"a texture cannot differ per instance", R"({"_Tex": {"type": "texture", "perInstance": true}})",
         nullptr, "shaders/i.shader.json", "/properties/_Tex/perInstance", "only float and colour"},
        {"five per-instance parameters are one too many",
         R"({"_A": {"type": "float", "perInstance": true}, "_B": {"type": "float", "perInstance": true},
             "_C": {"type": "color", "perInstance": true}, "_D": {"type": "float", "perInstance": true},
             "_E": {"type": "color", "perInstance": true}})",
         nullptr, "shaders/i.shader.json", "/properties", "at most 4"},
        {"a material cannot ask for instancing of a shader without per-instance parameters",
         R"({"_A": {"type": "float"}})", R"({"shader": "shaders/i.shader.json", "instancing": true})",
         "materials/a.material.json", "/instancing", "no \"perInstance\" parameter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        EngineWorld world;
        Assets::Current().SetRoots({root});
        Write("shaders/i.shader.json", std::string(R"({"vertex": "shaders/plain.vert", "fragment": )") +
                                           R"("shaders/plain.frag", "properties": )" + c.shaderProperties +
                                           "}");
        if (c.material) Write("materials/a.material.json", c.material);
        try {
            if (c.material)
                Load("materials/a.material.json");
            else
                Assets::Current().Load<Shader>("shaders/i.shader.json");
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), c.file) << e.what();
            EXPECT_EQ(e.Pointer(), c.pointer) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
        }
    }
}

}  // namespace
