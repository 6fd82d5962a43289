#pragma once
// The two chunks of a RIFF/WAVE file that hold its sound: the format and the samples. It needs nothing but
// the standard library, so the engine's decoder, the tools that make sound at build time and the content
// tests all read WAV files alike.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace engine {

// Not a WAV file, or one without its format or its sound; the message says which.
class WavError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct WavFormat {
    uint16_t tag = 0;  // 1: integer PCM, 3: float; an extensible header's own format is read through
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;  // bytes per frame
    int bits = 0;        // per sample
};

struct WavChunks {
    WavFormat format;
    size_t dataOffset = 0;  // where the samples start, from the start of the file
    size_t dataSize = 0;    // bytes of samples

    // Whole frames in the data; 0 for a format without a frame size.
    size_t Frames() const;
};

// Finds the first format chunk and the first data chunk. A chunk declared to reach past the end of the file
// ends there: writers that stream leave the sizes open. Throws WavError.
WavChunks ReadWavChunks(std::span<const uint8_t> file);

// Little-endian numbers, as WAV files store them.
uint32_t ReadLe16(const uint8_t* p);
uint32_t ReadLe32(const uint8_t* p);

}  // namespace engine
