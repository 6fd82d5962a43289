#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "Dsp.h"

namespace synth {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Raised-cosine fade over the last `seconds`, ending at exactly zero.
void FadeTail(std::vector<float>& sound, double seconds) {
    const size_t n = std::min(Frames(seconds), sound.size());
    for (size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n);
        sound[sound.size() - n + i] *= static_cast<float>(0.5 + 0.5 * std::cos(kPi * x));
    }
    if (!sound.empty()) sound.back() = 0;
}

}  // namespace

std::vector<float> ScaleBlip() {
    // 620 Hz falling in from a little above: at the slowest pitch (0.4) it is a 250 Hz bloop, at full pitch a
    // light drop. A second-harmonic FM modulator gives it body for its first few milliseconds only.
    std::vector<float> sound(Frames(0.16), 0.0f);
    double carrier = 0, modulator = 0;
    for (size_t n = 0; n < sound.size(); ++n) {
        const double t = static_cast<double>(n) / kRate;
        const double hz = 620 + 140 * std::exp(-t / 0.018);
        const double index = 0.9 * std::exp(-t / 0.025);
        double amp = std::exp(-t / 0.045);
        if (t < 0.002) amp *= 0.5 - 0.5 * std::cos(kPi * t / 0.002);
        sound[n] =
            static_cast<float>(amp * std::sin(kTwoPi * carrier + index * std::sin(kTwoPi * modulator)));
        carrier += hz / kRate;
        modulator += 2 * hz / kRate;
    }
    FadeTail(sound, 0.03);
    Normalise(sound, 0.8);
    return sound;
}

std::vector<float> ScaleTick() {
    // Three inharmonic partials dying within a few milliseconds: a small, dry tap rather than a click.
    struct Partial {
        double hz, gain, decay;
    };
    static constexpr Partial kPartials[] = {{2650, 1.0, 0.006}, {4180, 0.6, 0.004}, {6930, 0.35, 0.0025}};
    std::vector<float> sound(Frames(0.05), 0.0f);
    for (size_t n = 0; n < sound.size(); ++n) {
        const double t = static_cast<double>(n) / kRate;
        const double attack = t < 0.0004 ? 0.5 - 0.5 * std::cos(kPi * t / 0.0004) : 1.0;
        double v = 0;
        for (const Partial& p : kPartials)
            v += p.gain * std::exp(-t / p.decay) * std::sin(kTwoPi * p.hz * t);
        sound[n] = static_cast<float>(attack * v);
    }
    FadeTail(sound, 0.01);
    Normalise(sound, 0.5);
    return sound;
}

std::vector<float> MenuHighlight() {
    static const FmPatch kGlass{
        .ratio = 2.0, .index = 1.1, .indexTime = 0.05, .decayTime = 0.13, .attack = 0.003, .detuneCents = 0};
    std::vector<float> dry(Frames(0.65), 0.0f);
    RenderFm(dry, 0, NoteHz(NoteNumber("E6")), 0.7, kGlass);
    RenderFm(dry, Frames(0.065), NoteHz(NoteNumber("B6")), 0.55, kGlass);
    std::vector<float> sound = WithRoom(dry, 0.9, 0.3);
    FadeTail(sound, 0.15);
    Normalise(sound, 0.6);
    return sound;
}

std::vector<float> MenuPress(int variant) {
    static const char* const kVoicings[] = {"D5 A5 F#6", "F#5 A5 D6", "A4 E5 C#6"};
    if (variant < 0 || variant > 2) throw std::invalid_argument("menu press variant must be 0, 1 or 2");
    static const FmPatch kKey{
        .ratio = 1.0, .index = 1.5, .indexTime = 0.12, .decayTime = 0.24, .attack = 0.004, .detuneCents = 4};
    std::vector<float> dry(Frames(0.95), 0.0f);
    // The notes roll upward by 14 ms each, like a quick strum.
    const std::vector<int> notes = NoteNumbers(kVoicings[variant]);
    for (size_t i = 0; i < notes.size(); ++i)
        RenderFm(dry, Frames(0.014 * static_cast<double>(i)), NoteHz(notes[i]), 0.5, kKey);
    // A soft low thump under the chord gives the press its weight.
    const double thumpHz = NoteHz(notes[0] - 24);
    for (size_t n = 0; n < Frames(0.4); ++n) {
        const double t = static_cast<double>(n) / kRate;
        const double attack = t < 0.003 ? 0.5 - 0.5 * std::cos(kPi * t / 0.003) : 1.0;
        dry[n] += static_cast<float>(0.6 * attack * std::exp(-t / 0.07) * std::sin(kTwoPi * thumpHz * t));
    }
    std::vector<float> sound = WithRoom(dry, 1.1, 0.3);
    FadeTail(sound, 0.2);
    Normalise(sound, 0.7);
    return sound;
}

}  // namespace synth
