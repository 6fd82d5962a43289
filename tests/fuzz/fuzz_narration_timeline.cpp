// The narration timeline as the menu scene reads it into the narration controller.
#include "FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ScratchFolder();
    fuzz::WriteScratch("fuzz/clips.json", data, size);
    fuzz::WriteScratch("scenes/Timeline.json", R"({"nodes": [{"name": "Narration", "components": [
        {"type": "AudioSource", "fields": {"playOnAwake": false}}, {"type": "NarrationController"},
        {"type": "NarrationTimeline", "fields": {"Timeline": "fuzz/clips.json"}}]}]})");
    fuzz::FuzzWorld w;
    fuzz::Expecting([&] { w.LoadScene("Timeline"); });
    return 0;
}
