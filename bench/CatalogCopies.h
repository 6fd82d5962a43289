#pragma once
// A content folder whose object catalog holds `objects` records: the shipped catalog's entries over and
// over, each copy under its own name. Listed before the shipped content folders, its catalog stands in for
// the shipped one while the models, materials and textures it names still come from them.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

namespace bench {

inline std::filesystem::path CatalogCopies(const std::filesystem::path& content, int objects) {
    std::ifstream in(content / "objects.json");
    const nlohmann::json shipped = nlohmann::json::parse(in);
    const nlohmann::json& entries = shipped.at("objects");
    if (entries.empty()) throw std::runtime_error("the shipped catalog has no entries");
    nlohmann::json copies = nlohmann::json::array();
    for (int i = 0; i < objects; ++i) {
        nlohmann::json entry = entries[static_cast<size_t>(i) % entries.size()];
        const size_t copy = static_cast<size_t>(i) / entries.size();
        if (copy > 0)
            entry["name"] = entry["name"].get<std::string>() + " (" + std::to_string(copy + 1) + ")";
        copies.push_back(std::move(entry));
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tenfold-bench-catalog-" + std::to_string(objects));
    std::filesystem::create_directories(folder);
    // Written aside and renamed into place: another benchmark run may be reading the catalog meanwhile.
    const std::filesystem::path aside = folder / ("objects.json." + std::to_string(getpid()));
    std::ofstream(aside) << nlohmann::json{{"objects", copies}}.dump();
    std::filesystem::rename(aside, folder / "objects.json");
    return folder;
}

}  // namespace bench
