#pragma once
// The sound card through SDL: a 48 kHz stereo float stream whose callback, on SDL's audio thread, asks the
// engine's mixer for the next frames. SDL only opens the device; the mixing is the mixer's.
#include <SDL.h>

#include <string>

namespace engine {

class Mixer;

class SdlAudioDevice {
  public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Starts playing from `mixer`, which must outlive the device. False with SDL's reason when there is none.
    bool Open(Mixer& mixer, std::string& error);
    void Close();

  private:
    static void Callback(void* mixer, Uint8* stream, int bytes);

    SDL_AudioDeviceID device = 0;
};

}  // namespace engine
