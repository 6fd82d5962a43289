#include "engine/audio/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

struct Angles {
    double cosine, alpha;
};

Angles Prepare(float cutoffHz, float sampleRate, float q) {
    const double nyquist = 0.5 * sampleRate;
    const double cutoff = std::isnan(cutoffHz) ? nyquist : std::clamp<double>(cutoffHz, 1.0, 0.98 * nyquist);
    const double w0 = 2 * std::numbers::pi * cutoff / sampleRate;
    return {std::cos(w0), std::sin(w0) / (2 * std::max(q, 0.01f))};
}

BiquadCoefficients Normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

}  // namespace

BiquadCoefficients BiquadCoefficients::HighPass(float cutoffHz, float sampleRate, float q) {
    const auto [c, alpha] = Prepare(cutoffHz, sampleRate, q);
    return Normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

BiquadCoefficients BiquadCoefficients::LowPass(float cutoffHz, float sampleRate, float q) {
    const auto [c, alpha] = Prepare(cutoffHz, sampleRate, q);
    return Normalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

BiquadCoefficients BiquadCoefficients::LowShelf(float cornerHz, float sampleRate, float gainDb) {
    const double a = std::pow(10.0, gainDb / 40.0);
    // A shelf slope of one: q = 1/sqrt(2), so `alpha` comes out as for the pass filters.
    const auto [c, alpha] = Prepare(cornerHz, sampleRate, 0.70710678f);
    const double root = 2 * std::sqrt(a) * alpha;
    return Normalised(a * ((a + 1) - (a - 1) * c + root), 2 * a * ((a - 1) - (a + 1) * c),
                      a * ((a + 1) - (a - 1) * c - root), (a + 1) + (a - 1) * c + root,
                      -2 * ((a - 1) + (a + 1) * c), (a + 1) + (a - 1) * c - root);
}

void Biquad::ProcessStereo(float* interleaved, int frames) {
    const BiquadCoefficients& k = coefficients;
    for (int channel = 0; channel < 2; ++channel) {
        double s1 = z1[channel], s2 = z2[channel];
        float* x = interleaved + channel;
        for (int i = 0; i < frames; ++i, x += 2) {
            // Transposed direct form II.
            const double in = *x;
            const double out = k.b0 * in + s1;
            s1 = k.b1 * in - k.a1 * out + s2;
            s2 = k.b2 * in - k.a2 * out;
            *x = static_cast<float>(out);
        }
        // Flush what has decayed below hearing, so silence does not turn into slow denormal arithmetic.
        z1[channel] = std::abs(s1) < 1e-30 ? 0 : s1;
        z2[channel] = std::abs(s2) < 1e-30 ? 0 : s2;
    }
}

}  // namespace engine
