// Material files as a renderer's field loads them, with the real shaders beside them.
#include "FuzzContent.h"
#include "engine/render/Material.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ScratchFolder();
    fuzz::WriteScratch("fuzz/fuzz.material.json", data, size);
    fuzz::FuzzWorld w;
    fuzz::Expecting([&] { w.world->Get<engine::Assets>().Load<engine::Material>("fuzz/fuzz.material.json"); });
    return 0;
}
