// Preference files as the store reads them at start; a damaged one reads as empty and takes a write.
#include "FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ScratchFolder();
    fuzz::WriteScratch("fuzz/prefs.json", data, size);
    engine::Prefs prefs(fuzz::ScratchFolder() / "fuzz/prefs.json");
    prefs.GetInt("UnitSystem");
    prefs.SetInt("MusicOnly", prefs.GetInt("MusicOnly") + 1);
    return 0;
}
