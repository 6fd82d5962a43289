// The engine's shaders build in both GLSL dialects the renderer targets, and a broken one says where and why.
#include <filesystem>

#include "engine/backend/gl/GlProgram.h"
#include "tests/engine/backend/gl/gl_fixture.h"

namespace engine::testing {
namespace {

TEST_F(GlTest, EveryContentShaderBuildsAsGlsl330AndAsEssl300) {
    const std::filesystem::path folder = std::filesystem::path(TENFOLD_SOURCE_DIR) / "content/shaders";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".shader.json")) continue;
        const auto shader = world.Get<Assets>().Load<Shader>("shaders/" + name);
        for (GlslDialect dialect : {GlslDialect::Glsl330, GlslDialect::Essl300})
            EXPECT_NO_THROW(GlProgram(*shader, dialect)) << name << " dialect " << static_cast<int>(dialect);
        ++checked;
    }
    EXPECT_GE(checked, 5);
}

TEST_F(GlTest, ABrokenShaderNamesItsFileTheStageAndWhatGlSaid) {
    struct Case {
        const char* vertex;
        const char* fragment;
        const char* stage;
        const char* detail;
    };
    const char* goodVertex = "void main() { gl_Position = tf_MatrixMVP * vec4(a_Position, 1.0); }";
    const Case cases[] = {
        {goodVertex, "void main() { tf_FragColor = vec4(missingValue); }", "fragment", "missingValue"},
        {"void main() { gl_Position = vec4(oops); }", "void main() { tf_FragColor = vec4(1.0); }", "vertex",
         "oops"},
        {goodVertex, "#version 330 core\nvoid main() {}", "fragment", "#version"},
    };
    for (const Case& c : cases) {
        Shader shader;
        shader.name = "shaders/broken.shader.json";
        shader.vertexSource = c.vertex;
        shader.fragmentSource = c.fragment;
        try {
            GlProgram program(shader, GlslDialect::Glsl330);
            ADD_FAILURE() << "built: " << c.fragment;
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("shaders/broken.shader.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.stage), std::string::npos) << message;
            EXPECT_NE(message.find(c.detail), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace engine::testing
