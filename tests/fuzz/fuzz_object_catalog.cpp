// The object catalog as the experience scene reads it: every entry becomes a record with its model.
#include "FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ScratchFolder();
    fuzz::WriteScratch("fuzz/objects.json", data, size);
    fuzz::WriteScratch("scenes/Catalog.json", R"({"nodes": [{"name": "Catalog", "components": [
        {"type": "ObjectCatalog", "fields": {"Catalog": "fuzz/objects.json"}}]}]})");
    fuzz::FuzzWorld w;
    fuzz::Expecting([&] { w.LoadScene("Catalog"); });
    return 0;
}
