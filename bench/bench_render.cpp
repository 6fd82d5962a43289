// One offscreen 1280x720 frame of 1,000 textured objects (each with its own material copy, a tenth of them
// changing their fade every frame) and 200 two-line labels: the CPU time to submit it, against the floor of
// issuing the same number of bare draws; the draw calls and triangles; the labels' share of the draws; and
// the heap allocations per steady-state frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/backend/gl/GlMeshCache.h"
#include "engine/backend/gl/GlProgramCache.h"
#include "engine/backend/offscreen/OffscreenPlatform.h"
#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderLists.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"

#include "bench/AllocationCounter.h"

using bench::allocations;

namespace {

using namespace engine;

constexpr int kObjects = 1000;
constexpr int kLabels = 200;
constexpr int kColumns = 40;

std::shared_ptr<Texture2D> Checker(Color a, Color b) {
    auto texture = std::make_shared<Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            texture->SetPixel(x, y, ((x / 8 + y / 8) % 2) ? a : b);
    return texture;
}

// Everything in front of one camera, so every object and label is drawn.
class BenchScene {
  public:
    bool Open(std::string& error) {
        InstallEngine(world);
        world.Get<Assets>().SetRoots({std::filesystem::path(TENFOLD_SOURCE_DIR) / "content"});
        ProgramOptions options;
        options.width = 1280;
        options.height = 720;
        if (!platform.Open(options, world, error)) return false;
        Build();
        return true;
    }

    void Frame() {
        // The app's fades: every frame some objects write their material's "_Fade".
        for (int i = tick % 10; i < kObjects; i += 10)
            fading[static_cast<size_t>(i)]->SetFloat(fade,
                                                     0.5f + 0.5f * static_cast<float>((tick + i) % 7) / 6);
        ++tick;
        platform.Render(world);
    }

    void SetLabelsShown(bool shown) {
        for (TextMesh* t : labels)
            t->SetEnabled(shown);
    }

    const RenderStats& Stats() { return world.Get<RenderLists>().lastFrame; }
    const std::vector<MeshRenderer*>& Renderers() const { return renderers; }
    Mat4 ViewProjection() const {
        return camera->ProjectionMatrix(1280.0f / 720.0f) * camera->WorldToCameraMatrix();
    }
    World& GetWorld() { return world; }

  private:
    void Build() {
        Node& eye = world.CreateNode("eye");
        camera = eye.AddComponent<Camera>();
        camera->farClip = 500;
        camera->skybox =
            std::make_shared<Material>(world.Get<Assets>().Load<Shader>("shaders/skybox.shader.json"));
        world.CreateNode("sun").AddComponent<Light>()->GetNode().SetEulerAngles({40, -30, 0});

        const std::shared_ptr<Texture2D> textures[] = {Checker({1, 1, 1, 1}, {0.2f, 0.3f, 0.8f, 1}),
                                                       Checker({1, 0.8f, 0.2f, 1}, {0.4f, 0.1f, 0.1f, 1})};
        const auto lit = world.Get<Assets>().Load<Shader>("shaders/lit.shader.json");
        const auto solid = world.Get<Assets>().Load<Shader>("shaders/solid.shader.json");
        const char* shapes[] = {"Cube", "Sphere", "Cylinder", "Torus"};
        for (int i = 0; i < kObjects; ++i) {
            Node& n = world.CreateNode("object");
            const float x = static_cast<float>(i % kColumns) - kColumns / 2.0f,
                        y = static_cast<float>(i / kColumns);
            n.SetPosition({x * 1.2f, y * 1.2f - 15, 40});
            n.SetEulerAngles({20.0f * static_cast<float>(i % 5), 15.0f * static_cast<float>(i % 7), 0});
            n.AddComponent<MeshHolder>()->SetMesh(BuiltinMesh(shapes[i % 4]));
            auto* renderer = n.AddComponent<MeshRenderer>();
            auto shared = std::make_shared<Material>(i % 2 ? lit : solid);
            shared->SetTexture("_MainTex", textures[i % 2]);
            renderer->SetSharedMaterial(shared);
            fading.push_back(renderer->Material().get());  // its own copy, as the app's fading objects take
            fading.back()->SetFloat(fade, 1);
            renderers.push_back(renderer);
        }
        for (int i = 0; i < kLabels; ++i) {
            Node& n = world.CreateNode("label");
            n.SetPosition(
                {static_cast<float>(i % 20) * 2.4f - 24, static_cast<float>(i / 20) * 2.4f - 12, 38});
            auto* text = n.AddComponent<TextMesh>();
            text->fontSize = 0.5f;
            text->SetText("Object " + std::to_string(i) + "\n<size=-4>(" + std::to_string(i * 37 % 1000) +
                          " km)</size>");
            labels.push_back(text);
        }
    }

    World world;
    OffscreenPlatform platform;
    std::vector<Material*> fading;
    std::vector<MeshRenderer*> renderers;
    Camera* camera = nullptr;
    std::vector<TextMesh*> labels;
    PropertyId fade{"_Fade"};
    int tick = 0;
};

BenchScene* scene = nullptr;

void SubmitFrame(benchmark::State& state) {
    for (auto _ : state)
        scene->Frame();
    state.counters["draws"] = scene->Stats().drawCalls;
    state.counters["triangles"] = scene->Stats().triangles;
}

void SubmitAndFinishFrame(benchmark::State& state) {
    for (auto _ : state) {
        scene->Frame();
        glFinish();
    }
}

// The floor: each object's mesh drawn with one program and nothing but its object matrix changing in between.
void BareDraws(benchmark::State& state) {
    GlState glState;
    GlMeshCache meshes(glState);
    GlProgramCache programs(GlslDialect::Glsl330);
    GlProgram& program =
        programs.Get(scene->GetWorld().Get<Assets>().Load<Shader>("shaders/solid.shader.json"));
    struct Draw {
        const GlMesh* mesh;
        Mat4 model;
    };
    std::vector<Draw> draws;
    for (const MeshRenderer* r : scene->Renderers())
        draws.push_back({meshes.Get(*r), r->GetNode().LocalToWorld()});
    const Mat4 viewProjection = scene->ViewProjection();
    glState.UseProgram(program.Id());
    glState.SetBlend(BlendMode::Opaque);
    glState.SetCull(CullMode::Back, false);
    glState.SetDepth(true, true);
    glUniformMatrix4fv(program.Location(Builtin::MatrixVP), 1, GL_FALSE, &viewProjection[0][0]);
    const GLint model = program.Location(Builtin::ObjectToWorld);
    for (auto _ : state) {
        for (const Draw& d : draws) {
            glState.BindVertexArray(d.mesh->vao);
            glUniformMatrix4fv(model, 1, GL_FALSE, &d.model[0][0]);
            glDrawElements(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        }
        glFlush();
    }
    glFinish();
}

class TimeKeeper : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            milliseconds[run.run_name.function_name] =
                run.GetAdjustedRealTime() * 1000 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
    double Milliseconds(const std::string& name) const { return milliseconds.at(name); }

  private:
    std::map<std::string, double> milliseconds;
};

void ReportFrame() {
    for (int i = 0; i < 5; ++i)
        scene->Frame();
    const RenderStats all = scene->Stats();
    scene->SetLabelsShown(false);
    scene->Frame();
    const RenderStats withoutLabels = scene->Stats();
    scene->SetLabelsShown(true);
    scene->Frame();
    const long before = allocations.load();
    constexpr int kFrames = 100;
    for (int i = 0; i < kFrames; ++i)
        scene->Frame();
    const long allocated = allocations.load() - before;
    const int labelDraws = all.drawCalls - withoutLabels.drawCalls;
    // One sky box draw besides the objects.
    const int objectDraws = withoutLabels.drawCalls - 1;
    std::printf(
        "frame: %d draw calls, %d triangles; objects %d draws for %d objects (budget: 1 per object per "
        "pass)\n",
        all.drawCalls, all.triangles, objectDraws, kObjects);
    std::printf("labels: %d draw calls for %d labels (budget 4 per camera)\n", labelDraws, kLabels);
    std::printf("heap allocations: %ld in %d frames (budget 0)\n", allocated, kFrames);
}

}  // namespace

int main(int argc, char** argv) {
    auto owned = std::make_unique<BenchScene>();
    std::string error;
    if (!owned->Open(error)) {
        std::printf("bench_render: skipped, no offscreen renderer: %s\n", error.c_str());
        return 0;
    }
    scene = owned.get();
    ReportFrame();
    benchmark::RegisterBenchmark("SubmitFrame", SubmitFrame)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SubmitAndFinishFrame", SubmitAndFinishFrame)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareDraws", BareDraws)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    TimeKeeper times;
    benchmark::RunSpecifiedBenchmarks(&times);
    std::printf("submit: %.2f ms per frame, %.2f ms with the GPU's work finished\n",
                times.Milliseconds("SubmitFrame"), times.Milliseconds("SubmitAndFinishFrame"));
    std::printf("submit / bare draws of the same count: %.2fx\n",
                times.Milliseconds("SubmitFrame") / times.Milliseconds("BareDraws"));
    benchmark::Shutdown();
    scene = nullptr;
    return 0;
}
