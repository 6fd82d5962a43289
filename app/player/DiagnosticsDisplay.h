#pragma once
// A small text in the corner of the view with the headset's current performance levels ("CPU=1 GPU=2"), and
// on the desktop the frame rate and the draw calls of the last frame. It keeps itself across scene loads and
// follows whichever camera is the main one. Hidden unless the program was started with --diagnostics; F3
// shows and hides it.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {
struct ProgramHooks;
class Node;
class TextMesh;
}  // namespace engine

namespace app {

class DiagnosticsDisplay : public engine::Component {
  public:
    engine::Ref<engine::TextMesh> Text;
    // Where the text stands in the main camera's frame, in scene units.
    engine::Vec3 ViewOffset{-0.28f, -0.2f, 0.6f};

    // Set from the command line (--diagnostics) before the first scene loads.
    static inline bool ShowAtStart = false;
    static void AddProgramOption(engine::ProgramHooks& hooks);

    // "CPU=1 GPU=2", followed on the desktop by a line with the frame rate and draw calls.
    static std::string Describe(int cpuLevel, int gpuLevel, bool desktop, float framesPerSecond,
                                int drawCalls);

    bool Shown() const { return shown; }

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnLateTick() override;

  private:
    void Show(bool value);
    void FollowCamera();
    void Refresh();

    bool shown = false;
    engine::Ref<engine::Node> camera;
    float frameTimeSum = 0;
    int framesCounted = 0;
    float framesPerSecond = 0;
    int shownCpu = -1;
    int shownGpu = -1;
    int shownFps = -1;
    int shownDrawCalls = -1;
};

}  // namespace app
