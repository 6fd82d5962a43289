#pragma once
// The engine's mixer played through Web Audio: a script processor pulls stereo blocks from the mixer at the
// mixer's own rate. Browsers start sound only after the viewer has touched the page, so the page's start
// screen resumes the context.
#include <vector>

namespace engine {

class Mixer;

class WebAudio {
  public:
    static constexpr int kFramesPerBlock = 2048;  // about 43 ms at 48 kHz

    WebAudio() = default;
    ~WebAudio();
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    // False when the browser has no Web Audio.
    bool Open(Mixer& mixer);
    void Close();
    // Fills the block the processor reads, interleaved left and right; returns its address.
    float* Pull(int frames);

  private:
    Mixer* mixer = nullptr;
    std::vector<float> block;
};

}  // namespace engine
