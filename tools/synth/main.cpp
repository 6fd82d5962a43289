// Writes every synthesised sound of Tenfold into one folder: the two music loops, the interface
// sounds and the objects' reactions.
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
#include "Reactions.h"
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
        {"react_cat.wav", 1, synth::CatMeow},
        {"react_whale.wav", 1, synth::WhaleSong},
        {"react_elephant.wav", 1, synth::ElephantTrumpet},
        {"react_bee.wav", 1, synth::BeeBuzz},
        {"react_fly.wav", 1, synth::FlyBuzz},
        {"react_dinosaur.wav", 1, synth::DinosaurRoar},
        {"react_guitar.wav", 1, synth::GuitarStrum},
        {"react_violin.wav", 1, synth::ViolinNote},
        {"react_bus.wav", 1, synth::BusHorn},
        {"react_bicycle.wav", 1, synth::BicycleBell},
        {"react_door.wav", 1, synth::DoorKnock},
        {"react_ship.wav", 1, synth::ShipHorn},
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
