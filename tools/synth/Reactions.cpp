#include "Reactions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "Dsp.h"

namespace synth {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Harmonics stop below this, so nothing aliases at 48 kHz.
constexpr double kCeilingHz = 18000;

// A smooth step from a to b as x goes from 0 to 1.
double Ease(double a, double b, double x) {
    x = std::clamp(x, 0.0, 1.0);
    return a + (b - a) * (0.5 - 0.5 * std::cos(kPi * x));
}

// A resonance of the vocal tract or an instrument's body: how strongly it passes `hz`.
double Formant(double hz, double centre, double width) {
    const double d = (hz - centre) / width;
    return std::exp(-d * d);
}

// A voice of `harmonics` partials whose pitch and spectrum move over time: pitch(t) in hertz, shape(k, hz,
// t) the gain of harmonic k at frequency hz, amp(t) the envelope. Each harmonic keeps its own phase, so a
// glide stays smooth.
template <class Pitch, class Shape, class Amp>
std::vector<float> Additive(double seconds, int harmonics, Pitch pitch, Shape shape, Amp amp) {
    std::vector<float> out(Frames(seconds), 0.0f);
    std::vector<double> phase(static_cast<size_t>(harmonics), 0.0);
    for (size_t n = 0; n < out.size(); ++n) {
        const double t = static_cast<double>(n) / kRate;
        const double f0 = pitch(t);
        double v = 0;
        for (int k = 1; k <= harmonics; ++k) {
            const double hz = f0 * k;
            if (hz >= kCeilingHz) break;
            double& p = phase[static_cast<size_t>(k - 1)];
            v += shape(k, hz, t) * std::sin(kTwoPi * p);
            p += hz / kRate;
            p -= std::floor(p);
        }
        out[n] = static_cast<float>(amp(t) * v);
    }
    return out;
}

// White noise through a two-pole resonant band-pass around `centreHz`, shaped by amp(t).
template <class Amp>
std::vector<float> BandNoise(double seconds, double centreHz, double q, uint64_t seed, Amp amp) {
    std::vector<float> out(Frames(seconds), 0.0f);
    Random random(seed);
    const double w = kTwoPi * centreHz / kRate;
    const double r = std::exp(-w / (2 * q));
    const double a1 = 2 * r * std::cos(w), a2 = -r * r;
    double y1 = 0, y2 = 0;
    for (size_t n = 0; n < out.size(); ++n) {
        const double t = static_cast<double>(n) / kRate;
        const double x = random.Next() * 2 - 1;
        const double y = (1 - r) * x + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        out[n] = static_cast<float>(amp(t) * y);
    }
    return out;
}

void MixInto(std::vector<float>& out, const std::vector<float>& in, size_t start, double gain) {
    for (size_t i = 0; i < in.size() && start + i < out.size(); ++i)
        out[start + i] += static_cast<float>(gain * in[i]);
}

// Normalised, rising from silence over its first 2 ms (a plucked string or a knock would click) and brought
// down to exact silence over its last 20 ms.
std::vector<float> Finished(std::vector<float> sound, double peak) {
    const size_t head = std::min(Frames(0.002), sound.size());
    for (size_t i = 0; i < head; ++i)
        sound[i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(head));
    const size_t tail = std::min(Frames(0.02), sound.size());
    for (size_t i = 0; i < tail; ++i)
        sound[sound.size() - tail + i] *= static_cast<float>(1.0 - static_cast<double>(i) / tail);
    if (!sound.empty()) sound.back() = 0;
    Normalise(sound, peak);
    return sound;
}

}  // namespace

std::vector<float> CatMeow() {
    // "mi-a-ow": the pitch rises and falls while the mouth opens from an "ee" through "ah" to "oo".
    constexpr double kLength = 0.8;
    const auto pitch = [](double t) {
        return t < 0.25 ? Ease(480, 720, t / 0.25) : Ease(720, 430, (t - 0.25) / 0.55);
    };
    const auto shape = [](int k, double hz, double t) {
        const double open = t < 0.3 ? t / 0.3 : 1 - (t - 0.3) / 0.5;
        const double f1 = Ease(320, 850, open),
                     f2 = t < 0.3 ? Ease(2300, 1400, t / 0.3) : Ease(1400, 900, (t - 0.3) / 0.5);
        return (Formant(hz, f1, 180) + 0.6 * Formant(hz, f2, 300) + 0.05) / std::sqrt(k);
    };
    const auto amp = [](double t) { return Swell(t, kLength, 0.05, 0.3); };
    return Finished(WithRoom(Additive(kLength, 30, pitch, shape, amp), 0.5, 0.15), 0.7);
}

std::vector<float> WhaleSong() {
    // A slow, low call that swoops up and sinks again, with a gentle vibrato, in a wide space.
    constexpr double kLength = 2.6;
    const auto pitch = [](double t) {
        const double base = t < 1.0 ? Ease(170, 420, t) : Ease(420, 150, (t - 1.0) / 1.6);
        return base * (1 + 0.015 * std::sin(kTwoPi * 4.5 * t));
    };
    const auto shape = [](int k, double, double) { return 1.0 / (k * k); };
    const auto amp = [](double t) { return Swell(t, kLength, 0.35, 0.7); };
    return Finished(WithRoom(Additive(kLength, 6, pitch, shape, amp), 2.2, 0.5), 0.7);
}

std::vector<float> ElephantTrumpet() {
    // A brassy blast that jumps up in pitch and grows brighter as it grows louder, over breath noise.
    constexpr double kLength = 1.3;
    const auto amp = [](double t) { return Swell(t, kLength, 0.08, 0.35); };
    const auto pitch = [](double t) {
        return Ease(360, 640, t / 0.2) * (1 + 0.02 * std::sin(kTwoPi * 7 * t));
    };
    const auto shape = [&amp](int k, double, double t) {
        return std::pow(static_cast<double>(k), -2.2 + 1.4 * amp(t));
    };
    std::vector<float> sound = Additive(kLength, 40, pitch, shape, amp);
    MixInto(sound, BandNoise(kLength, 1800, 2, 11, amp), 0, 0.6);
    return Finished(WithRoom(sound, 0.6, 0.2), 0.75);
}

std::vector<float> BeeBuzz() {
    // Wings at about 230 beats a second: a buzzy sawtooth whose loudness and pitch waver as the bee turns.
    constexpr double kLength = 1.2;
    const auto pitch = [](double t) { return 230 * (1 + 0.03 * std::sin(kTwoPi * 2.3 * t)); };
    const auto shape = [](int k, double hz, double) { return (1.0 / k) * (0.4 + Formant(hz, 1200, 900)); };
    const auto amp = [](double t) {
        return Swell(t, kLength, 0.12, 0.3) * (0.75 + 0.25 * std::sin(kTwoPi * 11 * t));
    };
    return Finished(Additive(kLength, 60, pitch, shape, amp), 0.6);
}

std::vector<float> FlyBuzz() {
    // A thin, high whine that passes by: its pitch rises as it comes and falls as it goes.
    constexpr double kLength = 0.9;
    const auto pitch = [](double t) {
        return Ease(380, 300, t / kLength) * (1 + 0.04 * std::sin(kTwoPi * 5 * t));
    };
    const auto shape = [](int k, double hz, double) { return (1.0 / k) * (0.3 + Formant(hz, 2500, 1500)); };
    const auto amp = [](double t) { return std::sin(kPi * std::clamp(t / kLength, 0.0, 1.0)); };
    return Finished(Additive(kLength, 40, pitch, shape, amp), 0.5);
}

std::vector<float> DinosaurRoar() {
    // A deep growl: a rough low voice whose loudness flutters, under a hoarse roar of filtered noise.
    constexpr double kLength = 1.9;
    const auto amp = [](double t) { return Swell(t, kLength, 0.25, 0.8); };
    const auto pitch = [](double t) {
        return Ease(95, 70, t / kLength) * (1 + 0.05 * std::sin(kTwoPi * 13 * t));
    };
    const auto shape = [](int k, double hz, double) {
        return (Formant(hz, 450, 200) + 0.7 * Formant(hz, 1000, 350) + 0.15) / std::sqrt(k);
    };
    const auto growl = [&amp](double t) { return amp(t) * (0.7 + 0.3 * std::sin(kTwoPi * 31 * t)); };
    std::vector<float> sound = Additive(kLength, 80, pitch, shape, growl);
    MixInto(sound, BandNoise(kLength, 600, 1.2, 23, amp), 0, 2.5);
    return Finished(WithRoom(sound, 1.2, 0.3), 0.8);
}

std::vector<float> GuitarStrum() {
    // Six plucked strings of an E major chord rolled downward, each a Karplus-Strong string: a burst of
    // noise circulating through a delay of one period, softened a little on every pass.
    constexpr double kLength = 2.2;
    std::vector<float> sound(Frames(kLength), 0.0f);
    const std::vector<int> notes = NoteNumbers("E2 B2 E3 G#3 B3 E4");
    Random random(7);
    for (size_t s = 0; s < notes.size(); ++s) {
        const size_t period = static_cast<size_t>(std::lround(kRate / NoteHz(notes[s])));
        std::vector<double> line(period);
        for (double& x : line)
            x = random.Next() * 2 - 1;
        const size_t start = Frames(0.028 * static_cast<double>(s));
        for (size_t n = 0, i = 0; start + n < sound.size(); ++n, i = (i + 1) % period) {
            const double next = line[(i + 1) % period];
            const double out = line[i];
            line[i] = 0.996 * 0.5 * (out + next);
            sound[start + n] += static_cast<float>(0.3 * out);
        }
    }
    return Finished(WithRoom(sound, 0.8, 0.2), 0.75);
}

std::vector<float> ViolinNote() {
    // One bowed A with a vibrato that sets in once the note has settled, coloured by the body's resonances.
    constexpr double kLength = 1.6;
    const auto pitch = [](double t) {
        return 440 * (1 + 0.006 * std::min(t / 0.4, 1.0) * std::sin(kTwoPi * 5.5 * t));
    };
    const auto shape = [](int k, double hz, double) {
        return (1.0 / k) *
               (Formant(hz, 300, 150) + Formant(hz, 1000, 400) + 0.8 * Formant(hz, 2800, 900) + 0.1);
    };
    const auto amp = [](double t) { return Swell(t, kLength, 0.15, 0.35); };
    return Finished(WithRoom(Additive(kLength, 40, pitch, shape, amp), 1.0, 0.25), 0.7);
}

std::vector<float> BusHorn() {
    // Two hooting reeds a major third apart, with a hard start: odd harmonics give them their bark.
    constexpr double kLength = 0.9;
    const auto shape = [](int k, double, double) { return k % 2 == 1 ? 1.0 / k : 0.2 / k; };
    const auto amp = [](double t) { return Swell(t, kLength, 0.015, 0.12); };
    std::vector<float> sound = Additive(
        kLength, 30, [](double) { return 330.0; }, shape, amp);
    MixInto(sound,
            Additive(
                kLength, 30, [](double) { return 415.3; }, shape, amp),
            0, 0.9);
    return Finished(sound, 0.7);
}

std::vector<float> BicycleBell() {
    // Two rings of a small bell: inharmonic FM partials that shimmer as they fade.
    static const FmPatch kBell{
        .ratio = 1.41, .index = 2.2, .indexTime = 0.25, .decayTime = 0.45, .attack = 0.001, .detuneCents = 9};
    std::vector<float> dry(Frames(1.4), 0.0f);
    RenderFm(dry, 0, 2350, 0.6, kBell);
    RenderFm(dry, Frames(0.17), 2350, 0.55, kBell);
    return Finished(WithRoom(dry, 0.7, 0.2), 0.6);
}

std::vector<float> DoorKnock() {
    // Three knocks on wood: each a short, damped thud of the panel's low modes and the click of the knuckle.
    constexpr double kLength = 1.0;
    std::vector<float> sound(Frames(kLength), 0.0f);
    for (int knock = 0; knock < 3; ++knock) {
        std::vector<float> thud(Frames(0.2), 0.0f);
        for (size_t n = 0; n < thud.size(); ++n) {
            const double t = static_cast<double>(n) / kRate;
            const double attack = t < 0.001 ? t / 0.001 : 1.0;
            thud[n] = static_cast<float>(attack * (std::exp(-t / 0.03) * std::sin(kTwoPi * 165 * t) +
                                                   0.6 * std::exp(-t / 0.018) * std::sin(kTwoPi * 410 * t) +
                                                   0.3 * std::exp(-t / 0.01) * std::sin(kTwoPi * 1130 * t)));
        }
        MixInto(thud,
                BandNoise(0.02, 2500, 1.5, 31 + static_cast<uint64_t>(knock),
                          [](double t) { return std::exp(-t / 0.004); }),
                0, 1.5);
        MixInto(sound, thud, Frames(0.21 * knock), knock == 2 ? 1.0 : 0.85);
    }
    return Finished(WithRoom(sound, 0.4, 0.15), 0.8);
}

std::vector<float> ShipHorn() {
    // A long, deep blast: a rich low tone with a slow swell and a slightly detuned twin beating against it.
    constexpr double kLength = 2.6;
    const auto shape = [](int k, double hz, double) {
        return std::pow(k, -0.9) * (0.3 + Formant(hz, 420, 250));
    };
    const auto amp = [](double t) { return Swell(t, kLength, 0.2, 0.6); };
    std::vector<float> sound = Additive(
        kLength, 60, [](double) { return 92.0; }, shape, amp);
    MixInto(sound,
            Additive(
                kLength, 60, [](double) { return 93.4; }, shape, amp),
            0, 0.7);
    return Finished(WithRoom(sound, 2.0, 0.4), 0.8);
}

}  // namespace synth
