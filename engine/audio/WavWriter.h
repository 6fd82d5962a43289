#pragma once
// Appends float audio to a 16-bit PCM WAV file. The header is brought up to date after every append, so
// the file is whole even if the program stops without closing it.
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace engine {

class WavWriter {
  public:
    // Throws std::runtime_error when the file cannot be written.
    WavWriter(const std::filesystem::path& file, int channels, int sampleRate);

    // `frames` frames of interleaved samples, clipped to −1..1.
    void Append(const float* interleaved, int frames);
    uint32_t FramesWritten() const { return frames; }

  private:
    void WriteHeader();

    std::filesystem::path file;
    std::ofstream out;
    int channels;
    int sampleRate;
    uint32_t frames = 0;
    std::array<char, 4096> buffer{};
};

}  // namespace engine
