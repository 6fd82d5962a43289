// Input scripts as --input reads them, then played for a few frames.
#include "FuzzContent.h"
#include "engine/program/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ScratchFolder();
    fuzz::WriteScratch("fuzz/script.json", data, size);
    fuzz::FuzzWorld w;
    fuzz::Expecting([&] {
        engine::InputScript script = engine::InputScript::Load(fuzz::ScratchFolder() / "fuzz/script.json");
        for (double t : {0.0, 1.0, 100.0})
            script.Apply(*w.world, t);
    });
    return 0;
}
