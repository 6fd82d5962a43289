#include "Music.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "Dsp.h"

namespace synth {
namespace {

// A chord as the score writes it: one bass note and the pad's voicing.
struct Chord {
    const char* bass;
    const char* pad;
};

// One track being written: the direct sound and the sends to the echo and the room. Everything is linear
// and time-invariant after the notes, which is what lets the tails fold back onto the start.
class Score {
  public:
    Score(double periodSeconds, double tailSeconds, uint64_t seed)
        : period(periodSeconds),
          periodFrames(Frames(periodSeconds)),
          dry(Frames(periodSeconds + tailSeconds)),
          echo(dry.Frames()),
          room(dry.Frames()),
          random(seed) {}

    // Three slightly detuned wavetable voices spread across the field; the tone opens from warm to airy as
    // the note swells, and breathes with a slow sweep that repeats exactly once per loop.
    void Pad(double start, double length, int note, double gain, double brightness) {
        const double hz = NoteHz(note);
        const Wavetable warm(HarmonicSeries(hz, 2.2, 7000)), airy(HarmonicSeries(hz, 1.2, 15000));
        constexpr double kDetuneCents[3] = {-7, 0, 6};
        const Pan pans[3] = {Pan(-0.6), Pan(0.05), Pan(0.6)};
        double phase[3], step[3];
        for (int j = 0; j < 3; ++j) {
            phase[j] = random.Next();
            step[j] = hz * std::pow(2.0, kDetuneCents[j] / 1200.0) / kRate;
        }
        const size_t first = Frames(start), count = Frames(length);
        for (size_t n = 0; n < count; ++n) {
            const double t = static_cast<double>(n) / kRate;
            const double env = Swell(t, length, 2.4, 3.2);
            const double sweep = 0.65 + 0.35 * Wave(start + t, 3);
            const auto b = static_cast<float>(brightness * sweep * env);
            const auto g = static_cast<float>(gain * env / 3);
            for (int j = 0; j < 3; ++j) {
                const float v = (1 - b) * warm(phase[j]) + b * airy(phase[j]);
                Send(first + n, v * g, pans[j], 0.0f, 0.55f);
                phase[j] += step[j];
            }
        }
    }

    // A round low voice: the fundamental with a touch of the second and third harmonics.
    void Bass(double start, double length, int note, double gain) {
        const double hz = NoteHz(note);
        const Wavetable tone({1.0, 0.28, 0.1, 0.03});
        double phase = 0;
        const size_t first = Frames(start), count = Frames(length);
        const Pan centre(0);
        for (size_t n = 0; n < count; ++n) {
            const double t = static_cast<double>(n) / kRate;
            const auto v = static_cast<float>(gain * Swell(t, length, 0.9, 2.8)) * tone(phase);
            Send(first + n, v, centre, 0.0f, 0.12f);
            phase += hz / kRate;
        }
    }

    // A glassy FM bell with a slow shimmer; it feeds the echo as well as the room.
    void Bell(double start, int note, double gain, double pan) {
        static const FmPatch kBell{.ratio = 3.0,
                                   .index = 1.6,
                                   .indexTime = 0.45,
                                   .decayTime = 1.3,
                                   .attack = 0.006,
                                   .detuneCents = 3.5};
        Voice(start, note, gain, pan, kBell, 0.45f, 0.5f);
    }

    // A soft, short FM pluck for the pulses.
    void Pluck(double start, int note, double gain, double pan) {
        static const FmPatch kPluck{.ratio = 1.0,
                                    .index = 2.0,
                                    .indexTime = 0.09,
                                    .decayTime = 0.38,
                                    .attack = 0.004,
                                    .detuneCents = 0};
        Voice(start, note, gain, pan, kPluck, 0.3f, 0.35f);
    }

    std::vector<float> Mixdown() {
        Stereo repeats(dry.Frames());
        PingPongEcho(echo, repeats, 0.75, 0.42, 0.35);
        dry.Mix(repeats, 0.55);
        room.Mix(repeats, 0.5);
        Reverb(room, dry, 4.8, 0.35, 1.6);
        FoldIntoLoop(dry, periodFrames);
        return Normalised(dry, 0.7);
    }

  private:
    // A slow sine with a whole number of cycles per loop, so it is where it started when the loop wraps.
    double Wave(double t, int cyclesPerLoop) const { return std::sin(kTwoPi * cyclesPerLoop * t / period); }

    void Send(size_t frame, float v, Pan pan, float toEcho, float toRoom) {
        dry.Add(frame, v, pan);
        if (toEcho != 0) echo.Add(frame, v * toEcho, pan);
        room.Add(frame, v * toRoom, pan);
    }

    void Voice(double start, int note, double gain, double pan, const FmPatch& patch, float toEcho,
               float toRoom) {
        std::vector<float> sound(static_cast<size_t>((patch.decayTime * 9.3 + 0.1) * kRate), 0.0f);
        RenderFm(sound, 0, NoteHz(note), gain, patch);
        const Pan p(pan);
        const size_t first = Frames(start);
        for (size_t i = 0; i < sound.size(); ++i)
            Send(first + i, sound[i], p, toEcho, toRoom);
    }

    double period;
    size_t periodFrames;
    Stereo dry, echo, room;
    Random random;
};

// Bell arpeggio over one chord: a few of the pad's notes an octave up, at unhurried off-beat times. The
// pattern turns with the chord's index so that neighbouring chords do not ring alike.
void Arpeggio(Score& score, double start, const std::vector<int>& pad, int chordIndex,
              const std::vector<double>& times, double gain) {
    static constexpr int kOrder[] = {3, 1, 2, 0, 2, 3, 1};
    for (size_t i = 0; i < times.size(); ++i) {
        const size_t pick =
            static_cast<size_t>(kOrder[(i + static_cast<size_t>(chordIndex)) % 7]) % pad.size();
        const double pan = (static_cast<double>(pick) / static_cast<double>(pad.size() - 1)) * 1.2 - 0.6;
        score.Bell(start + times[i], pad[pick] + 12, gain * (i == 0 ? 1.0 : 0.8), pan);
    }
}

}  // namespace

// D major, six-second chords, about a breath per chord: music to wait in.
std::vector<float> MenuMusic() {
    static const Chord kChords[] = {
        {"D2", "F#3 A3 C#4 E4"},   // Dmaj9
        {"B1", "F#3 A3 D4 E4"},    // Bm11
        {"G1", "B3 D4 F#4 A4"},    // Gmaj9
        {"A1", "E3 A3 B3 E4"},     // Asus2
        {"E2", "G3 B3 D4 F#4"},    // Em9
        {"F#2", "A3 C#4 E4 F#4"},  // F#m7
        {"G1", "F#3 A3 B3 D4"},    // Gmaj7
        {"A1", "E3 A3 D4 E4"},     // Asus4, leaning back into the first chord when the loop wraps
    };
    constexpr double kChordSeconds = 6;
    constexpr int kCount = static_cast<int>(std::size(kChords));
    Score score(kCount * kChordSeconds, 22, 11);
    for (int c = 0; c < kCount; ++c) {
        const double start = c * kChordSeconds;
        const std::vector<int> pad = NoteNumbers(kChords[c].pad);
        for (int note : pad)
            score.Pad(start, kChordSeconds + 3.2, note, 0.16, 0.45);
        score.Bass(start, kChordSeconds + 2.8, NoteNumber(kChords[c].bass), 0.26);
        Arpeggio(score, start, pad, c, {0.75, 2.25, 3.0, 4.5}, 0.18);
    }
    return score.Mixdown();
}

// C major with a darker turn to A-flat: twenty eight-second chords in five sections of four, the journey's
// bed under the narration. A: pad, bass and bells. B: a soft pulse joins. C: a bell melody over the pulse.
// D: the pulse and bells fall away, low and dark. E: bells again, resolving into the first chord.
std::vector<float> JourneyMusic() {
    static const Chord kChords[] = {
        // A
        {"C2", "E3 G3 B3 D4"},  // Cmaj9
        {"A1", "E3 G3 B3 C4"},  // Am9
        {"F1", "E3 A3 B3 C4"},  // Fmaj7#11
        {"G1", "D3 G3 C4 D4"},  // Gsus4
        // B
        {"E2", "D3 G3 B3 E4"},  // Em7
        {"A1", "E3 G3 C4 E4"},  // Am7
        {"F1", "E3 G3 A3 C4"},  // Fmaj9
        {"G1", "D3 G3 B3 E4"},  // G6
        // C
        {"E2", "G3 B3 C4 E4"},  // Cmaj7/E
        {"F1", "A3 C4 E4 G4"},  // Fmaj9
        {"D2", "F3 A3 C4 E4"},  // Dm9
        {"G1", "D3 G3 A3 D4"},  // Gsus2
        // D
        {"Ab1", "Eb3 G3 Ab3 C4"},  // Abmaj7
        {"F1", "Ab3 C4 Eb4 G4"},   // Fm9
        {"Db2", "F3 Ab3 C4 Eb4"},  // Dbmaj9
        {"G1", "D3 F3 G3 C4"},     // G7sus4
        // E
        {"C2", "E3 G3 B3 D4"},  // Cmaj9
        {"E2", "G3 B3 D4 E4"},  // Em7
        {"F1", "E3 G3 A3 C4"},  // Fmaj9
        {"G1", "D3 G3 C4 D4"},  // Gsus4, back to the top
    };
    // The melody of section C, in beats (one second each) from the section's start.
    struct Tone {
        double beat;
        const char* note;
    };
    static const Tone kMelody[] = {
        {0, "E5"},  {3, "D5"},  {4, "C5"},  {6, "G4"},  {8, "A4"},  {10, "C5"}, {12, "E5"}, {15, "G5"},
        {16, "F5"}, {19, "E5"}, {20, "D5"}, {22, "A4"}, {24, "B4"}, {26, "D5"}, {28, "G4"},
    };
    static constexpr int kPulse[] = {0, 1, 2, 3, 2, 1, 3, 2};

    constexpr double kChordSeconds = 8;
    constexpr int kCount = static_cast<int>(std::size(kChords));
    Score score(kCount * kChordSeconds, 24, 23);
    for (int c = 0; c < kCount; ++c) {
        const int section = c / 4;
        const double start = c * kChordSeconds;
        const std::vector<int> pad = NoteNumbers(kChords[c].pad);
        const int bass = NoteNumber(kChords[c].bass);
        const bool dark = section == 3;

        for (int note : pad)
            score.Pad(start, kChordSeconds + 3.2, note, 0.15, dark ? 0.2 : 0.5);
        score.Bass(start, kChordSeconds + 2.8, bass, dark ? 0.3 : 0.25);
        if (dark)
            score.Bass(start, kChordSeconds + 2.8, bass + 7, 0.12);  // an open fifth under the dark turn

        if (section == 0 || section == 4) Arpeggio(score, start, pad, c, {1.0, 3.5, 5.0, 6.5}, 0.16);
        if (section == 3 && c % 2 == 1) Arpeggio(score, start, pad, c, {4.0}, 0.09);
        if (section == 1 || section == 2) {
            // Eighth notes through the chord an octave up, leaning on each beat; quieter under the melody.
            const double level = section == 1 ? 0.08 : 0.055;
            for (int e = 0; e < 16; ++e) {
                const size_t pick = static_cast<size_t>(kPulse[e % 8]) % pad.size();
                const double accent = e % 2 == 0 ? 1.0 : 0.7;
                score.Pluck(start + 0.5 * e, pad[pick] + 12, level * accent, e % 2 == 0 ? -0.3 : 0.3);
            }
        }
    }
    const double melodyStart = 8 * kChordSeconds;
    for (const Tone& t : kMelody)
        score.Bell(melodyStart + t.beat, NoteNumber(t.note), 0.22, 0.1);
    return score.Mixdown();
}

}  // namespace synth
