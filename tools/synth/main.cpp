// Writes every synthesised sound of Tenfold into one folder: the two music loops and the interface sounds.
// The build runs it; its output depends on nothing but this program, so it is the same on every machine.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "Dsp.h"
#include "Music.h"
#include "Sounds.h"
#include "Wav.h"

namespace {

struct Output {
    const char* file;
    int channels;
    std::function<std::vector<float>()> make;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::vector<Output> outputs = {
        {"menu_music.wav", 2, synth::MenuMusic},
        {"journey_music.wav", 2, synth::JourneyMusic},
        {"scale_blip.wav", 1, synth::ScaleBlip},
        {"scale_tick.wav", 1, synth::ScaleTick},
        {"menu_highlight.wav", 1, synth::MenuHighlight},
        {"menu_press_1.wav", 1, [] { return synth::MenuPress(0); }},
        {"menu_press_2.wav", 1, [] { return synth::MenuPress(1); }},
        {"menu_press_3.wav", 1, [] { return synth::MenuPress(2); }},
    };
    try {
        std::filesystem::create_directories(folder);
        // The music takes most of the time; each sound is independent, so they render side by side.
        std::vector<std::future<void>> jobs;
        for (const Output& o : outputs)
            jobs.push_back(std::async(std::launch::async, [&folder, &o] {
                synth::WriteWav(folder / o.file, o.make(), o.channels, synth::kRate);
            }));
        for (auto& job : jobs)
            job.get();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tenfold_synth: %s\n", e.what());
        return 1;
    }
    return 0;
}
