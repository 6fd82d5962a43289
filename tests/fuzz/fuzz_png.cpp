// PNG files through the texture loader.
#include "FuzzContent.h"
#include "engine/render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ScratchFolder();
    fuzz::WriteScratch("fuzz/fuzz.png", data, size);
    fuzz::FuzzWorld w;
    fuzz::Expecting([&] { w.world->Get<engine::Assets>().Load<engine::Texture2D>("fuzz/fuzz.png"); });
    return 0;
}
