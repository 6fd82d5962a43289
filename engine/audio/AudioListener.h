#pragma once
// Where sounds are heard from: the node of the last enabled listener (usually the camera). Without one,
// the listener stands at the origin with the headset's pose. The volume scales everything heard.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
  public:
    // 0 is silence, 1 is as mixed; values below 0 read as 0.
    static void SetVolume(float volume);
    static float Volume();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
