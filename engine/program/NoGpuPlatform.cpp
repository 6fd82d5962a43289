// Headless without a GPU: frames run on a fixed clock and nothing is drawn.
#include "engine/program/Platform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderLists.h"

namespace engine {

namespace {

class NoGpuPlatform : public Platform {
  public:
    bool Open(const ProgramOptions& options, World&, std::string&) override {
        dt = options.fixedDt > 0 ? options.fixedDt : 1.0f / 60.0f;
        return true;
    }
    float NextFrameTime() override { return dt; }
    // Nothing is uploaded here, so a mesh that would live on the GPU alone is done with its CPU arrays as
    // soon as it would be drawn: the run keeps the memory a GPU run keeps.
    void Render(World&) override {
        for (MeshRenderer* renderer : RenderLists::Current().renderers) {
            Mesh* mesh = renderer->GetMesh();
            if (mesh && mesh->WantsRelease()) mesh->ReleaseCpuCopy();
        }
    }
    bool QuitRequested() const override { return false; }
    bool SaveScreenshot(const std::filesystem::path&, std::string& error) override {
        error = "screenshots need rendering; run without --no-gpu";
        return false;
    }

  private:
    float dt = 1.0f / 60.0f;
};

}  // namespace

std::unique_ptr<Platform> MakeNoGpuPlatform() {
    return std::make_unique<NoGpuPlatform>();
}

}  // namespace engine
