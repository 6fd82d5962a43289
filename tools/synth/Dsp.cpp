#include "Dsp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace synth {

int NoteNumber(std::string_view name) {
    static constexpr std::array<int, 7> kSemitone = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        throw std::invalid_argument("not a note name: " + std::string(name));
    int note = kSemitone[static_cast<size_t>(name[0] - 'A')];
    size_t i = 1;
    if (name[i] == '#')
        ++note, ++i;
    else if (name[i] == 'b')
        --note, ++i;
    const std::string_view octave = name.substr(i);
    if (octave.size() != 1 || octave[0] < '0' || octave[0] > '8')
        throw std::invalid_argument("not a note name: " + std::string(name));
    return note + 12 * (octave[0] - '0' + 1);
}

std::vector<int> NoteNumbers(std::string_view names) {
    std::vector<int> notes;
    size_t i = 0;
    while (i < names.size()) {
        if (names[i] == ' ') {
            ++i;
            continue;
        }
        const size_t end = std::min(names.find(' ', i), names.size());
        notes.push_back(NoteNumber(names.substr(i, end - i)));
        i = end;
    }
    return notes;
}

double NoteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

double Random::Next() {
    // xorshift64*: small, fast, and the same everywhere.
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return static_cast<double>((state * 0x2545F4914F6CDD1Dull) >> 11) * (1.0 / 9007199254740992.0);
}

Pan::Pan(double position) {
    const double angle = (std::clamp(position, -1.0, 1.0) + 1.0) * 0.25 * 3.14159265358979323846;
    left = static_cast<float>(std::cos(angle));
    right = static_cast<float>(std::sin(angle));
}

void Stereo::Add(size_t frame, const std::vector<float>& mono, float gain, Pan pan) {
    for (size_t i = 0; i < mono.size() && frame + i < l.size(); ++i)
        Add(frame + i, mono[i] * gain, pan);
}

void Stereo::Mix(const Stereo& other, double gain) {
    const size_t n = std::min(Frames(), other.Frames());
    for (size_t i = 0; i < n; ++i) {
        l[i] += static_cast<float>(other.l[i] * gain);
        r[i] += static_cast<float>(other.r[i] * gain);
    }
}

Wavetable::Wavetable(const std::vector<double>& amplitudes) : table(kSize + 1, 0.0f) {
    std::vector<double> sum(kSize, 0.0);
    for (size_t k = 0; k < amplitudes.size(); ++k) {
        if (amplitudes[k] == 0) continue;
        for (int i = 0; i < kSize; ++i)
            sum[static_cast<size_t>(i)] +=
                amplitudes[k] * std::sin(kTwoPi * static_cast<double>(k + 1) * i / kSize);
    }
    double peak = 0;
    for (double v : sum)
        peak = std::max(peak, std::abs(v));
    const double scale = peak > 0 ? 1.0 / peak : 0.0;
    for (int i = 0; i < kSize; ++i)
        table[static_cast<size_t>(i)] = static_cast<float>(sum[static_cast<size_t>(i)] * scale);
    table[kSize] = table[0];  // the guard sample lets the lookup interpolate across the wrap
}

float Wavetable::operator()(double phase) const {
    const double x = (phase - std::floor(phase)) * kSize;
    const auto i = static_cast<size_t>(x);
    const auto f = static_cast<float>(x - static_cast<double>(i));
    return table[i] + (table[i + 1] - table[i]) * f;
}

std::vector<double> HarmonicSeries(double hz, double slope, double ceilingHz) {
    std::vector<double> amplitudes;
    for (int k = 1; k * hz < ceilingHz; ++k)
        amplitudes.push_back(1.0 / std::pow(k, slope));
    return amplitudes;
}

double Swell(double t, double length, double attack, double release) {
    if (t <= 0 || t >= length) return 0;
    double g = 1;
    if (t < attack) g *= 0.5 - 0.5 * std::cos(3.14159265358979323846 * t / attack);
    const double untilEnd = length - t;
    if (untilEnd < release) g *= 0.5 - 0.5 * std::cos(3.14159265358979323846 * untilEnd / release);
    return g;
}

size_t RenderFm(std::vector<float>& out, size_t start, double hz, double gain, const FmPatch& patch) {
    const double length = patch.decayTime * std::log(1e4) + patch.attack;
    const auto frames = static_cast<size_t>(length * kRate);
    const double detuned = hz * std::pow(2.0, patch.detuneCents / 1200.0);
    const double fade = 0.005;  // the last few milliseconds go to exactly zero
    double carrier = 0, carrier2 = 0.25, modulator = 0;
    for (size_t n = 0; n < frames && start + n < out.size(); ++n) {
        const double t = static_cast<double>(n) / kRate;
        double amp = std::exp(-t / patch.decayTime);
        if (t < patch.attack) amp *= 0.5 - 0.5 * std::cos(3.14159265358979323846 * t / patch.attack);
        if (length - t < fade) amp *= (length - t) / fade;
        const double index = patch.index * std::exp(-t / patch.indexTime);
        const double push = index * std::sin(kTwoPi * modulator);
        double v = std::sin(kTwoPi * carrier + push);
        if (patch.detuneCents != 0) v = 0.5 * (v + std::sin(kTwoPi * carrier2 + push));
        out[start + n] += static_cast<float>(gain * amp * v);
        carrier += hz / kRate;
        carrier2 += detuned / kRate;
        modulator += hz * patch.ratio / kRate;
        carrier -= std::floor(carrier);
        carrier2 -= std::floor(carrier2);
        modulator -= std::floor(modulator);
    }
    return frames;
}

void PingPongEcho(const Stereo& in, Stereo& out, double delaySeconds, double feedback, double damping) {
    const auto delay = static_cast<size_t>(delaySeconds * kRate);
    std::vector<float> left(delay, 0.0f), right(delay, 0.0f);
    float lowLeft = 0, lowRight = 0;
    size_t at = 0;
    for (size_t i = 0; i < in.Frames(); ++i) {
        const float fromLeft = left[at], fromRight = right[at];
        out.l[i] += fromLeft;
        out.r[i] += fromRight;
        // Each side feeds the other, darkened a little on every pass.
        lowLeft += static_cast<float>((1 - damping)) * (fromLeft - lowLeft);
        lowRight += static_cast<float>((1 - damping)) * (fromRight - lowRight);
        left[at] = 0.5f * (in.l[i] + in.r[i]) + static_cast<float>(feedback) * lowRight;
        right[at] = static_cast<float>(feedback) * lowLeft;
        at = (at + 1) % delay;
    }
}

namespace {

class Comb {
  public:
    Comb(size_t length, double decay, double damping)
        : buffer(length, 0.0f),
          // The feedback that makes this comb fall by 60 dB in `decay` seconds.
          feedback(static_cast<float>(std::pow(10.0, -3.0 * static_cast<double>(length) / (decay * kRate)))),
          damping(static_cast<float>(damping)) {}
    float Step(float x) {
        const float y = buffer[at];
        low = y * (1 - damping) + low * damping;
        buffer[at] = x + low * feedback;
        at = (at + 1) % buffer.size();
        return y;
    }

  private:
    std::vector<float> buffer;
    float feedback, damping, low = 0;
    size_t at = 0;
};

class Allpass {
  public:
    explicit Allpass(size_t length) : buffer(length, 0.0f) {}
    float Step(float x) {
        const float delayed = buffer[at];
        const float w = x + kGain * delayed;
        buffer[at] = w;
        at = (at + 1) % buffer.size();
        return delayed - kGain * w;
    }

  private:
    static constexpr float kGain = 0.6f;
    std::vector<float> buffer;
    size_t at = 0;
};

// Mutually prime lengths around 30 to 50 ms, so the combs' echoes never line up into a flutter.
constexpr std::array<size_t, 8> kCombLengths = {1423, 1597, 1709, 1861, 1993, 2131, 2287, 2417};
constexpr std::array<size_t, 4> kAllpassLengths = {263, 409, 577, 761};
constexpr size_t kSpread = 41;  // the right side's extra length, which decorrelates the two tails

class Room {
  public:
    Room(size_t spread, double decay, double damping) {
        for (size_t length : kCombLengths)
            combs.emplace_back(length + spread, decay, damping);
        for (size_t length : kAllpassLengths)
            allpasses.emplace_back(length + spread);
    }
    float Step(float x) {
        float sum = 0;
        for (Comb& c : combs)
            sum += c.Step(x);
        sum *= 1.0f / static_cast<float>(combs.size());
        for (Allpass& a : allpasses)
            sum = a.Step(sum);
        return sum;
    }

  private:
    std::vector<Comb> combs;
    std::vector<Allpass> allpasses;
};

}  // namespace

void Reverb(const Stereo& in, Stereo& out, double decay, double damping, double gain) {
    Room left(0, decay, damping), right(kSpread, decay, damping);
    const auto preDelay = static_cast<size_t>(0.02 * kRate);
    float lowIn = 0;
    for (size_t i = 0; i + preDelay < out.Frames() && i < in.Frames(); ++i) {
        // A darker input keeps the tail soft under the narration.
        lowIn += 0.5f * (0.5f * (in.l[i] + in.r[i]) - lowIn);
        out.l[i + preDelay] += static_cast<float>(gain) * left.Step(lowIn);
        out.r[i + preDelay] += static_cast<float>(gain) * right.Step(lowIn);
    }
}

std::vector<float> MonoReverb(const std::vector<float>& in, double decay, double damping) {
    Room room(0, decay, damping);
    std::vector<float> out(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = room.Step(in[i]);
    return out;
}

void FoldIntoLoop(Stereo& track, size_t period) {
    for (size_t i = period; i < track.Frames(); ++i) {
        track.l[i % period] += track.l[i];
        track.r[i % period] += track.r[i];
    }
    track.l.resize(period);
    track.r.resize(period);
}

std::vector<float> Normalised(const Stereo& track, double peak) {
    float loudest = 0;
    for (size_t i = 0; i < track.Frames(); ++i)
        loudest = std::max({loudest, std::abs(track.l[i]), std::abs(track.r[i])});
    const float scale = loudest > 0 ? static_cast<float>(peak) / loudest : 0.0f;
    std::vector<float> out(track.Frames() * 2);
    for (size_t i = 0; i < track.Frames(); ++i) {
        out[2 * i] = track.l[i] * scale;
        out[2 * i + 1] = track.r[i] * scale;
    }
    return out;
}

void Normalise(std::vector<float>& mono, double peak) {
    float loudest = 0;
    for (float v : mono)
        loudest = std::max(loudest, std::abs(v));
    if (loudest == 0) return;
    const float scale = static_cast<float>(peak) / loudest;
    for (float& v : mono)
        v *= scale;
}

std::vector<float> WithRoom(const std::vector<float>& dry, double decay, double mix) {
    const std::vector<float> wet = MonoReverb(dry, decay, 0.4);
    std::vector<float> out(dry.size());
    for (size_t i = 0; i < dry.size(); ++i)
        out[i] = dry[i] + static_cast<float>(mix) * wet[i];
    return out;
}

size_t Frames(double seconds) {
    return static_cast<size_t>(std::llround(seconds * kRate));
}

}  // namespace synth
