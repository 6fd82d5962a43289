// Writes every generated texture of Tenfold into one folder, with a list of the files written. The build
// runs it; its output depends on nothing but this program, so it is the same on every machine.
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Textures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::vector<textures::Texture> all;
    textures::AddPlanetTextures(all);
    textures::AddSpaceTextures(all);
    textures::AddLifeTextures(all);
    textures::AddThingTextures(all);
    textures::AddInterfaceTextures(all);

    std::set<std::string> names;
    for (const auto& t : all)
        if (!names.insert(t.name).second) {
            std::fprintf(stderr, "tenfold_textures: two textures are called %s\n", t.name.c_str());
            return 1;
        }

    try {
        std::filesystem::create_directories(folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tenfold_textures: %s\n", e.what());
        return 1;
    }
    // Each texture is independent of the others, so they are painted side by side.
    std::atomic<size_t> next{0};
    std::mutex failureLock;
    std::string failure;
    auto work = [&] {
        for (size_t i = next++; i < all.size(); i = next++) {
            try {
                textures::Image image(all[i].width, all[i].height);
                all[i].paint(image);
                image.WritePng(folder / all[i].name);
            } catch (const std::exception& e) {
                std::lock_guard lock(failureLock);
                failure = all[i].name + ": " + e.what();
            }
        }
    };
    const unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < workers; ++i)
        threads.emplace_back(work);
    for (auto& t : threads)
        t.join();
    if (!failure.empty()) {
        std::fprintf(stderr, "tenfold_textures: %s\n", failure.c_str());
        return 1;
    }

    std::ofstream list(folder / "textures.txt");
    for (const std::string& name : names)
        list << name << "\n";
    if (!list) {
        std::fprintf(stderr, "tenfold_textures: cannot write the list of textures\n");
        return 1;
    }
    return 0;
}
