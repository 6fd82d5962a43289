#include "engine/backend/desktop/SdlAudioDevice.h"

#include "engine/audio/Mixer.h"
#include "engine/backend/desktop/QuietStandardError.h"

namespace engine {

namespace {

constexpr Uint16 kFramesPerCallback = 512;  // about 11 ms at 48 kHz

}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
    Close();
}

bool SdlAudioDevice::Open(Mixer& mixer, std::string& error) {
    const QuietStandardError quiet;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kFramesPerCallback;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = &mixer;
    // No changes allowed: SDL converts to whatever the card wants, so the mixer always sees its own format.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void SdlAudioDevice::Close() {
    if (device) SDL_CloseAudioDevice(device);
    device = 0;
}

void SdlAudioDevice::Callback(void* mixer, Uint8* stream, int bytes) {
    static_cast<Mixer*>(mixer)->Render(reinterpret_cast<float*>(stream),
                                       bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace engine
