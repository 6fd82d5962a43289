// Scene and prefab files through the scene loader: parsed, their assets prepared and their nodes built
// with every component's creation hook, beside the real content they may name.
#include "FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ScratchFolder();
    fuzz::WriteScratch("scenes/Fuzz.json", data, size);
    fuzz::FuzzWorld w;
    fuzz::Expecting([&] { w.LoadScene("Fuzz"); });
    return 0;
}
