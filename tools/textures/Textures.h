#pragma once
// The textures Tenfold's models and interface draw with, grouped by what they show. Each group appends
// its textures; every one is painted from fixed seeds, so the files come out the same on every run.
#include <functional>
#include <string>
#include <vector>

#include "Image.h"

namespace textures {

struct Texture {
    std::string name;  // file name under textures/
    int width;
    int height;
    std::function<void(Image&)> paint;
};

void AddPlanetTextures(std::vector<Texture>& out);
void AddSpaceTextures(std::vector<Texture>& out);
void AddLifeTextures(std::vector<Texture>& out);
void AddThingTextures(std::vector<Texture>& out);
void AddInterfaceTextures(std::vector<Texture>& out);

}  // namespace textures
