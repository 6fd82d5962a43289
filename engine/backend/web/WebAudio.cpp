#include "engine/backend/web/WebAudio.h"

#include <emscripten/emscripten.h>

#include <cstdint>

#include "engine/audio/Mixer.h"

namespace engine {

namespace {

WebAudio* playing = nullptr;  // the processor's way back in

// clang-format off
EM_JS(int, OpenAudioContext, (int sampleRate, int framesPerBlock), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    const context = new Context({sampleRate: sampleRate});
    const processor = context.createScriptProcessor(framesPerBlock, 0, 2);
    processor.onaudioprocess = function(event) {
        const output = event.outputBuffer;
        const frames = output.length;
        const address = Module._tenfold_pull_audio(frames) >> 2;
        const left = output.getChannelData(0), right = output.getChannelData(1);
        if (!address) {
            left.fill(0);
            right.fill(0);
            return;
        }
        const samples = HEAPF32;
        for (let i = 0; i < frames; ++i) {
            left[i] = samples[address + 2 * i];
            right[i] = samples[address + 2 * i + 1];
        }
    };
    processor.connect(context.destination);
    Module.tenfoldAudio = {context: context, processor: processor};
    return 1;
});

EM_JS(void, CloseAudioContext, (), {
    if (!Module.tenfoldAudio) return;
    Module.tenfoldAudio.processor.disconnect();
    Module.tenfoldAudio.context.close();
    Module.tenfoldAudio = null;
});
// clang-format on

}  // namespace

WebAudio::~WebAudio() {
    Close();
}

bool WebAudio::Open(Mixer& mixer_) {
    mixer = &mixer_;
    block.assign(2 * kFramesPerBlock, 0.0f);
    if (!OpenAudioContext(Mixer::kSampleRate, kFramesPerBlock)) return false;
    playing = this;
    return true;
}

void WebAudio::Close() {
    if (playing != this) return;
    CloseAudioContext();
    playing = nullptr;
}

float* WebAudio::Pull(int frames) {
    if (static_cast<size_t>(2 * frames) > block.size()) block.assign(2 * static_cast<size_t>(frames), 0.0f);
    mixer->Render(block.data(), frames);
    return block.data();
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE float* tenfold_pull_audio(int frames) {
    return engine::playing ? engine::playing->Pull(frames) : nullptr;
}
