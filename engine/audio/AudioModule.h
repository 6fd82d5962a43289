#pragma once

namespace engine {

class World;

// Gives the world its AudioSystem, which mixes once the frame is over, makes the audio components known to
// scene files and clips and mixers loadable.
void InstallAudio(World& world);

}  // namespace engine
