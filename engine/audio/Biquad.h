#pragma once
// Second-order IIR filter on interleaved stereo, with high-pass, low-pass and low-shelf designs from the
// audio-EQ cookbook. The state runs in double precision so that low cut-offs stay stable and quiet.
namespace engine {

struct BiquadCoefficients {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;  // normalised by a0

    // Cut-offs are kept between 1 Hz and just below half the sample rate.
    static BiquadCoefficients HighPass(float cutoffHz, float sampleRate, float q = 0.70710678f);
    static BiquadCoefficients LowPass(float cutoffHz, float sampleRate, float q = 0.70710678f);
    // Below the corner the gain is `gainDb`, above it unity, with a shelf slope of one.
    static BiquadCoefficients LowShelf(float cornerHz, float sampleRate, float gainDb);
};

class Biquad {
  public:
    // New coefficients keep the state, so a moving cut-off does not click.
    void SetCoefficients(const BiquadCoefficients& c) { coefficients = c; }
    void ProcessStereo(float* interleaved, int frames);

  private:
    BiquadCoefficients coefficients;
    double z1[2] = {0, 0};
    double z2[2] = {0, 0};
};

}  // namespace engine
