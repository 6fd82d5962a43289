// The software mixer on its own: durations under pitch and clip rates, filters, listener volume,
// placement around the listener, voice reuse, command order under a full queue, and two threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <numbers>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Node.h"

using namespace engine;

namespace {

std::shared_ptr<AudioClip> Constant(float value, double seconds, int rate = Mixer::kSampleRate) {
    return std::make_shared<AudioClip>(std::vector<float>(static_cast<size_t>(seconds * rate), value), 1,
                                       rate);
}

std::shared_ptr<AudioClip> Sine(float hz, double seconds, float amplitude = 0.5f) {
    std::vector<float> s(static_cast<size_t>(seconds * Mixer::kSampleRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude *
               static_cast<float>(std::sin(2 * std::numbers::pi * hz * double(i) / Mixer::kSampleRate));
    return std::make_shared<AudioClip>(std::move(s), 1, Mixer::kSampleRate);
}

VoiceParams Placed(Vec3 position, float blend = 1) {
    VoiceParams p;
    p.spatialBlend = blend;
    p.position = position;
    return p;
}

std::vector<float> Render(Mixer& m, int frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames));
    m.Render(out.data(), frames);
    return out;
}

double Rms(const std::vector<float>& stereo, int channel) {
    double sum = 0;
    for (size_t i = static_cast<size_t>(channel); i < stereo.size(); i += 2)
        sum += double(stereo[i]) * stereo[i];
    return std::sqrt(sum / double(stereo.size() / 2));
}

TEST(Mixer, PitchAndClipRateSetHowLongAClipLasts) {
    struct Case {
        int rate;
        float pitch;
        double seconds;
    };
    const Case cases[] = {{48000, 1, 1}, {48000, 2, 0.5}, {24000, 1, 1}, {44100, 0.5f, 2}, {22050, 2, 0.5}};
    for (const Case& c : cases) {
        Mixer m;
        VoiceParams p;
        p.pitch = c.pitch;
        const int voice = m.Play(Constant(0.5f, 1.0, c.rate), p, 0, Mixer::kOutputBus);
        double played = 0;
        while (!m.Status(voice).ended && played < 5) {
            Render(m, 480);
            played += 0.01;
        }
        EXPECT_NEAR(played, c.seconds, 0.0101) << c.rate << " Hz at pitch " << c.pitch;
    }
}

TEST(Mixer, GroupFiltersCutByTheirCutoff) {
    struct Case {
        FilterKind kind;
        float cutoff, tone;
        double minDb, maxDb;
    };
    const double none = -std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {FilterKind::HighPass, 10000, 100, none, -30},  {FilterKind::HighPass, 10, 1000, -0.5, 0.5},
        {FilterKind::LowPass, 700, 100, -0.5, 0.5},     {FilterKind::LowPass, 700, 10000, none, -30},
        {FilterKind::LowShelf, 10000, 100, -5.5, -4.5}, {FilterKind::LowShelf, 100, 10000, -0.5, 0.5},
    };
    const double unfiltered = 0.5 / std::sqrt(2.0);
    for (const Case& c : cases) {
        Mixer m;
        const int bus = m.AddBus(Mixer::kOutputBus);
        m.SetFilter(bus, c.kind, c.cutoff, -5);
        m.Play(Sine(c.tone, 1), VoiceParams{}, 0, bus);
        Render(m, 4800);  // let the filter settle
        const std::vector<float> out = Render(m, 9600);
        const double db = 20 * std::log10(Rms(out, 0) / unfiltered);
        EXPECT_GT(db, c.minDb) << c.tone << " Hz through " << c.cutoff;
        EXPECT_LT(db, c.maxDb) << c.tone << " Hz through " << c.cutoff;
    }
}

TEST(Mixer, ABusGainRampsWithinOneBlockAndThenHolds) {
    Mixer m;
    const int bus = m.AddBus(Mixer::kOutputBus);
    m.Play(Constant(0.5f, 2), VoiceParams{}, 0, bus);
    Render(m, 512);
    m.SetGain(bus, 0.25f);
    const std::vector<float> out = Render(m, 1024);
    float largestStep = 0;
    for (size_t i = 2; i < 512; i += 2)
        largestStep = std::max(largestStep, std::abs(out[i] - out[i - 2]));
    EXPECT_LT(largestStep, 0.01f) << "no click as the gain changes";
    EXPECT_FLOAT_EQ(out[2 * 1000], 0.125f);
}

TEST(Mixer, TheLimiterKeepsEverySumBelowFullScaleAndLeavesQuietMixesAlone) {
    Mixer m;
    m.Play(Sine(440, 3, 0.4f), VoiceParams{}, 0, Mixer::kOutputBus);
    const std::vector<float> quiet = Render(m, 4800);
    EXPECT_NEAR(Rms(quiet, 0), 0.4 / std::sqrt(2.0), 1e-3) << "a mix within the ceiling passes as it is";

    // Eight loud voices at once sum to about seven times full scale.
    for (int i = 0; i < 8; ++i)
        m.Play(Sine(220 + 55 * float(i), 1, 0.9f), VoiceParams{}, 0, Mixer::kOutputBus);
    float peak = 0;
    for (float s : Render(m, 48000))
        peak = std::max(peak, std::abs(s));
    EXPECT_LE(peak, Mixer::kLimiterCeiling * (1 + 1e-6f));
    EXPECT_GT(peak, 0.8f * Mixer::kLimiterCeiling) << "turned down, not silenced";

    // Once the loud voices are over the quiet one comes back to its own level.
    Render(m, 48000);
    EXPECT_NEAR(Rms(Render(m, 4800), 0), 0.4 / std::sqrt(2.0), 1e-3);
}

TEST(Mixer, ListenerVolumeScalesTheWholeOutput) {
    Mixer m;
    m.Play(Constant(0.5f, 1), VoiceParams{}, 0, Mixer::kOutputBus);
    m.SetListenerVolume(0.5f);
    EXPECT_FLOAT_EQ(Render(m, 100)[0], 0.25f);
    m.SetListenerVolume(0);
    for (float s : Render(m, 4800))
        ASSERT_EQ(s, 0.0f);
}

TEST(Mixer, PlacedSoundsAreAttenuatedAndPannedAroundTheListener) {
    struct Case {
        const char* what;
        Vec3 source;
        float listenerYaw, blend;
        float left, right;
    };
    const float side = 0.5f * std::numbers::sqrt2_v<float>;  // all power on one side
    const Case cases[] = {
        {"ahead", {0, 0, 1}, 0, 1, 0.5f, 0.5f},
        {"right", {1, 0, 0}, 0, 1, 0, side},
        {"left", {-1, 0, 0}, 0, 1, side, 0},
        {"right and twice as far", {2, 0, 0}, 0, 1, 0, side / 2},
        {"right within a metre", {0.5f, 0, 0}, 0, 1, 0, side},
        {"at the listener", {0, 0, 0}, 0, 1, 0.5f, 0.5f},
        {"the head turned towards it", {1, 0, 0}, 90, 1, 0.5f, 0.5f},
        {"the head turned away from it", {1, 0, 0}, -90, 1, 0.5f, 0.5f},
        {"half placed", {1, 0, 0}, 0, 0.5f, 0.25f, 0.25f + side / 2},
        {"not placed", {1, 0, 0}, 0, 0, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        Mixer m;
        m.SetListener(Vec3(0), EulerToQuat(Vec3(0, c.listenerYaw, 0)));
        ASSERT_TRUE(m.PlayDetached(Constant(0.5f, 1), Placed(c.source, c.blend), Mixer::kOutputBus));
        const std::vector<float> out = Render(m, 16);
        EXPECT_NEAR(out[0], c.left, 1e-5f) << c.what;
        EXPECT_NEAR(out[1], c.right, 1e-5f) << c.what;
    }
}

TEST(Mixer, VoicesServeAgainOnceTheyHaveEnded) {
    Mixer m;
    std::vector<int> owned;
    for (int i = 0; i < Mixer::kMaxVoices; ++i)
        owned.push_back(m.Play(Constant(0.1f, 1), VoiceParams{}, 0, 0));
    EXPECT_EQ(owned.back(), Mixer::kMaxVoices - 1);
    EXPECT_EQ(m.Play(Constant(0.1f, 1), VoiceParams{}, 0, 0), Mixer::kNoVoice);
    m.Stop(owned[7]);
    EXPECT_FALSE(m.PlayDetached(Constant(0.1f, 1), VoiceParams{}, 0))
        << "free only once the renderer has stopped it";
    Render(m, 16);
    EXPECT_TRUE(m.PlayDetached(Constant(0.1f, 0.01), VoiceParams{}, 0));
    EXPECT_FALSE(m.PlayDetached(Constant(0.1f, 0.01), VoiceParams{}, 0));
    Render(m, 960);  // the one-shot has played out
    EXPECT_NE(m.Play(Constant(0.1f, 1), VoiceParams{}, 0, 0), Mixer::kNoVoice);
    // Voices that ended stay their owners' until released.
    Render(m, Mixer::kSampleRate);
    EXPECT_TRUE(m.Status(owned[0]).ended);
    EXPECT_FALSE(m.PlayDetached(Constant(0.1f, 1), VoiceParams{}, 0));
    m.Release(owned[0]);
    EXPECT_TRUE(m.PlayDetached(Constant(0.1f, 1), VoiceParams{}, 0));
}

TEST(Mixer, PositionReadsWhatWasAskedUntilTheRendererCatchesUp) {
    Mixer m;
    const int voice = m.Play(Constant(0.1f, 1), VoiceParams{}, 0.25, 0);
    EXPECT_FALSE(m.Status(voice).ended);
    EXPECT_DOUBLE_EQ(m.Status(voice).seconds, 0.25);
    Render(m, 4800);
    EXPECT_NEAR(m.Status(voice).seconds, 0.35, 1e-6);
    m.Seek(voice, 0.9);
    EXPECT_DOUBLE_EQ(m.Status(voice).seconds, 0.9);
    m.SetPaused(voice, true);
    Render(m, 9600);
    EXPECT_NEAR(m.Status(voice).seconds, 0.9, 1e-6) << "paused";
    m.SetPaused(voice, false);
    Render(m, 9600);
    EXPECT_TRUE(m.Status(voice).ended);

    VoiceParams looping;
    looping.loop = true;
    const int loop = m.Play(Constant(0.1f, 1), looping, 0, 0);
    Render(m, 72000);
    EXPECT_FALSE(m.Status(loop).ended);
    EXPECT_NEAR(m.Status(loop).seconds, 0.5, 1e-6);
}

TEST(Mixer, CommandsBeyondTheQueueWaitInOrder) {
    Mixer m;
    const int first = m.Play(Constant(0.5f, 1), VoiceParams{}, 0, 0);
    VoiceParams p;
    for (int i = 0; i < 3000; ++i) {
        p.volume = float(i) / 3000;
        m.Update(first, p);
    }
    m.Stop(first);
    const int second = m.Play(Constant(0.25f, 1), VoiceParams{}, 0, 0);
    // The renderer takes what fits; the rest follows with every flush, still in order.
    for (int i = 0; i < 4; ++i) {
        m.Flush();
        Render(m, 16);
    }
    EXPECT_TRUE(m.Status(first).ended);
    EXPECT_FALSE(m.Status(second).ended);
    EXPECT_FLOAT_EQ(Render(m, 16)[0], 0.25f);
}

TEST(Mixer, ControlAndRenderOnTwoThreads) {
    Mixer m;
    std::atomic<bool> done{false};
    std::thread renderer([&] {
        std::vector<float> out(2 * 256);
        while (!done.load())
            m.Render(out.data(), 256);
    });
    std::vector<int> owned;
    for (int i = 0; i < 3000; ++i) {
        // Clips made and dropped here must outlive the renderer's use of them.
        m.PlayDetached(Constant(0.01f, 0.002), Placed(Vec3(float(i % 7) - 3, 0, 1)), 0);
        const int v = m.Play(Constant(0.01f, 0.05), VoiceParams{}, 0, 0);
        if (v != Mixer::kNoVoice) owned.push_back(v);
        if (owned.size() > 40 || v == Mixer::kNoVoice) {
            for (int o : owned)
                m.Stop(o);
            owned.clear();
        }
        m.Flush();
    }
    for (int o : owned)
        m.Stop(o);
    m.Flush();
    done = true;
    renderer.join();
    Render(m, 256);
    for (int o : owned)
        EXPECT_TRUE(m.Status(o).ended);
}

}  // namespace
