#include "app/player/DiagnosticsDisplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/headset/Headset.h"
#include "engine/input/Input.h"
#include "engine/program/Program.h"
#include "engine/render/RenderLists.h"
#include "engine/render/TextMesh.h"

namespace app {

namespace {
constexpr const char* kDiagnosticsFlag = "--diagnostics";
// The frame rate is averaged over this long, so that it can be read.
constexpr float kFrameRatePeriod = 0.5f;
}  // namespace

std::string DiagnosticsDisplay::Describe(int cpuLevel, int gpuLevel, bool desktop, float framesPerSecond,
                                         int drawCalls) {
    std::string text = "CPU=" + std::to_string(cpuLevel) + " GPU=" + std::to_string(gpuLevel);
    if (desktop)
        text += "\n" + std::to_string(static_cast<int>(std::lround(framesPerSecond))) + " fps " +
                std::to_string(drawCalls) + " draw calls";
    return text;
}

void DiagnosticsDisplay::AddProgramOption(engine::ProgramHooks& hooks) {
    hooks.extraFlags.push_back(kDiagnosticsFlag);
    hooks.extraHelp.push_back("--diagnostics         show the performance levels (F3 shows and hides them)");
    // Not a mode of its own: it only notes the flag, then lets the other modes or the frame loop run.
    hooks.runMode = [earlier = hooks.runMode](engine::World& world, const engine::ProgramOptions& options) {
        const auto& extra = options.extra;
        ShowAtStart = std::find(extra.begin(), extra.end(), kDiagnosticsFlag) != extra.end();
        return earlier ? earlier(world, options) : -1;
    };
}

void DiagnosticsDisplay::Fields(engine::FieldVisitor& v) {
    v("Text", Text);
    v("ViewOffset", ViewOffset);
}

void DiagnosticsDisplay::OnCreate() {
    engine::Node* root = &GetNode();
    while (root->Parent())
        root = root->Parent();
    GetWorld().KeepAcrossLoads(*root);
    Show(ShowAtStart);
}

void DiagnosticsDisplay::OnLateTick() {
    if (engine::Input::GetKeyDown(engine::Key::F3)) Show(!shown);
    if (!shown) return;
    FollowCamera();
    Refresh();
}

void DiagnosticsDisplay::Show(bool value) {
    shown = value;
    if (Text) Text->SetEnabled(value);
}

// The main camera changes with the scenes; it is looked up again only once the one followed has gone.
void DiagnosticsDisplay::FollowCamera() {
    if (!camera) {
        const std::vector<engine::Node*> found = GetWorld().FindNodesWithTag("MainCamera");
        if (found.empty()) return;
        camera = found.front();
    }
    engine::Node& node = GetNode();
    const engine::Quat rotation = camera->Rotation();
    node.SetPosition(camera->Position() + rotation * ViewOffset);
    node.SetRotation(rotation);
}

// The text is written again only when what it shows has changed, and the frame rate twice a second.
void DiagnosticsDisplay::Refresh() {
    frameTimeSum += engine::Time::DeltaTime();
    ++framesCounted;
    if (frameTimeSum >= kFrameRatePeriod) {
        framesPerSecond = static_cast<float>(framesCounted) / frameTimeSum;
        frameTimeSum = 0;
        framesCounted = 0;
    }
    const bool desktop = engine::Headset::Platform() == engine::HeadsetPlatform::Desktop;
    const int cpu = engine::Headset::CpuLevel();
    const int gpu = engine::Headset::GpuLevel();
    const int fps = desktop ? static_cast<int>(std::lround(framesPerSecond)) : 0;
    const int drawCalls = desktop ? GetWorld().Get<engine::RenderLists>().lastFrame.drawCalls : 0;
    if (cpu == shownCpu && gpu == shownGpu && fps == shownFps && drawCalls == shownDrawCalls) return;
    shownCpu = cpu;
    shownGpu = gpu;
    shownFps = fps;
    shownDrawCalls = drawCalls;
    if (Text) Text->SetText(Describe(cpu, gpu, desktop, framesPerSecond, drawCalls));
}

}  // namespace app
