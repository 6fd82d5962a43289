#pragma once
// The building blocks of every synthesised sound: note names, a deterministic random source, stereo buses,
// wavetable and FM voices, envelopes, and the shared echo and reverb.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace synth {

constexpr int kRate = 48000;
constexpr double kTwoPi = 6.283185307179586476925;

// "C4" is MIDI 60, "A4" 69 (440 Hz); sharps with '#', flats with 'b'. Throws std::invalid_argument.
int NoteNumber(std::string_view name);
// Every note of a space-separated list such as "F#3 A3 C#4".
std::vector<int> NoteNumbers(std::string_view names);
double NoteHz(double midi);

// The same numbers on every run and every machine: sounds must not change between builds.
class Random {
  public:
    explicit Random(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    // Uniform in 0..1.
    double Next();

  private:
    uint64_t state;
};

// Equal-power pan gains: −1 is left, 0 centre, +1 right.
struct Pan {
    explicit Pan(double position);
    float left, right;
};

struct Stereo {
    explicit Stereo(size_t frames) : l(frames, 0.0f), r(frames, 0.0f) {}
    size_t Frames() const { return l.size(); }
    // Frames past the end are dropped, so a note may ring past the buffer.
    void Add(size_t frame, float value, Pan pan) {
        if (frame >= l.size()) return;
        l[frame] += value * pan.left;
        r[frame] += value * pan.right;
    }
    // Adds a mono sound starting at `frame`.
    void Add(size_t frame, const std::vector<float>& mono, float gain, Pan pan);
    void Mix(const Stereo& other, double gain);

    std::vector<float> l, r;
};

// One cycle summed from harmonics: amplitudes[k] belongs to harmonic k + 1. Built per note, so each note
// carries only the harmonics that stay below the top of hearing and nothing aliases.
class Wavetable {
  public:
    explicit Wavetable(const std::vector<double>& amplitudes);
    // `phase` in cycles; only its fractional part matters.
    float operator()(double phase) const;

  private:
    static constexpr int kSize = 2048;
    std::vector<float> table;
};

// Harmonic amplitudes falling as 1 / k^slope, cut where harmonic k of `hz` would pass `ceilingHz`.
std::vector<double> HarmonicSeries(double hz, double slope, double ceilingHz);

// A gain that rises over `attack` seconds, holds, and falls to 0 over the last `release` seconds of
// `length`; both ramps are raised cosines, so the note starts and ends without a step.
double Swell(double t, double length, double attack, double release);

// Two-operator FM: a sine carrier whose phase is pushed by a sine modulator at `ratio` times its frequency.
// The modulation index and the amplitude both fall exponentially, which gives bells and plucks their
// bright start and mellow end.
struct FmPatch {
    double ratio = 1;
    double index = 1;
    double indexTime = 1;  // seconds for the index to fall to 1/e
    double decayTime = 1;  // seconds for the amplitude to fall to 1/e
    double attack = 0.004;
    double detuneCents = 0;  // a second carrier this far away, for a slow beating shimmer (0: none)
};
// Renders one FM note into `out` starting at frame `start`, until it has decayed below −80 dB, and
// returns the number of frames written.
size_t RenderFm(std::vector<float>& out, size_t start, double hz, double gain, const FmPatch& patch);

// A stereo echo whose repeats alternate between the two sides and darken as they fade.
void PingPongEcho(const Stereo& in, Stereo& out, double delaySeconds, double feedback, double damping);

// A room for the music: parallel damped feedback combs into series allpasses, with different delay lengths
// on the two sides so the tail is wide. Adds the reverberated `in` to `out`.
void Reverb(const Stereo& in, Stereo& out, double decay, double damping, double gain);
// The same on a mono signal, for the short interface sounds.
std::vector<float> MonoReverb(const std::vector<float>& in, double decay, double damping);
// A short sound with `mix` of its own reverberation added.
std::vector<float> WithRoom(const std::vector<float>& dry, double decay, double mix);

// The number of frames in `seconds` at the synthesiser's rate.
size_t Frames(double seconds);

// Wraps everything past `period` frames back onto the start, so a sound rendered once with its tails is a
// loop whose end runs into its beginning exactly as the next repetition would.
void FoldIntoLoop(Stereo& track, size_t period);

// Scales so the loudest sample reaches `peak` (linear), and interleaves.
std::vector<float> Normalised(const Stereo& track, double peak);
void Normalise(std::vector<float>& mono, double peak);

}  // namespace synth
