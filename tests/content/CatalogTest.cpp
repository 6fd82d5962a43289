// The object catalog: every object a viewer can meet, from the quark scale to the observable universe.
#include <cmath>
#include <map>
#include <regex>
#include <set>

#include "ContentFiles.h"

namespace {

using content_test::ReadJson;
using content_test::SourceContent;
using nlohmann::json;

const json& Objects() {
    static const json catalog = ReadJson(SourceContent() / "objects.json");
    return catalog["objects"];
}

int Decade(double size) {
    return static_cast<int>(std::floor(std::log10(size)));
}

TEST(Catalog, EveryEntryHasANameASizeASourceAndAModel) {
    // The placement options an entry may carry, and whether each is a flag or a number.
    static const std::map<std::string, bool> kPlacement = {
        {"ScaleArrangeRatio", false}, {"FixedPositionOnly", true},
        {"StayInFrontPlayer", true},  {"ConstantRadius", false},
        {"NoHeight", true},           {"NoHorizontalShift", true},
        {"RadiusMod", false},         {"SpinDirectionRotate", false},
        {"OverrideHeight", false}};
    static const std::set<std::string> kDescription = {"name", "size", "source", "model", "look"};
    const std::regex modelKey("[a-z0-9-]+:[a-z0-9-]+");

    ASSERT_TRUE(Objects().is_array());
    std::set<std::string> names;
    for (const json& o : Objects()) {
        const std::string name = o.value("name", "");
        SCOPED_TRACE(name.empty() ? o.dump() : name);
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second) << "the name is used twice";
        ASSERT_TRUE(o.contains("size") && o["size"].is_number());
        const double size = o["size"];
        EXPECT_TRUE(std::isfinite(size) && size > 0) << size;
        EXPECT_FALSE(o.value("source", "").empty()) << "every size needs the reference it comes from";
        EXPECT_TRUE(std::regex_match(o.value("model", ""), modelKey)) << o.value("model", "");
        for (const auto& [key, value] : o.items()) {
            if (kDescription.contains(key)) continue;
            auto placement = kPlacement.find(key);
            ASSERT_NE(placement, kPlacement.end()) << "unknown field " << key;
            EXPECT_EQ(value.is_boolean(), placement->second) << key << " = " << value.dump();
            EXPECT_TRUE(value.is_boolean() || value.is_number()) << key << " = " << value.dump();
        }
    }
}

TEST(Catalog, ReadsFromSmallestToLargest) {
    // Kept in order of size, so a size typed in the wrong unit stands out as out of place.
    const json& objects = Objects();
    for (size_t i = 1; i < objects.size(); ++i)
        EXPECT_LE(objects[i - 1]["size"].get<double>(), objects[i]["size"].get<double>())
            << objects[i - 1]["name"] << " is listed before " << objects[i]["name"];
}

TEST(Catalog, EveryDecadeFromTheProtonToTheUniverseHoldsTwoObjects) {
    std::map<int, int> perDecade;
    double smallest = INFINITY, largest = 0;
    for (const json& o : Objects()) {
        const double size = o["size"];
        ++perDecade[Decade(size)];
        smallest = std::min(smallest, size);
        largest = std::max(largest, size);
    }
    for (int decade = -15; decade <= 26; ++decade)
        EXPECT_GE(perDecade[decade], 2) << "sizes from 1e" << decade << " m";
    EXPECT_LT(smallest, 1e-17) << "the journey goes down to the quark scale";
    EXPECT_NEAR(largest, 8.8e26, 0.05e26) << "and out to the observable universe";
}

TEST(Catalog, LandmarkSizesMatchTheirReferenceValues) {
    // Computed here from the defining constants, so a slip in a unit or a radius taken for a diameter shows.
    constexpr double kAu = 149597870700.0, kLightYear = 299792458.0 * 86400 * 365.25;
    struct Landmark {
        const char* name;
        double metres;
    };
    static const Landmark kLandmarks[] = {
        {"Proton", 2 * 0.8414e-15},
        {"Hydrogen atom", 2 * 5.29177e-11},
        {"Red blood cell", 7.5e-6},
        {"Adult human", 1.7},
        {"Mount Everest", 8848.86},
        {"Earth", 2 * 6371.0e3},
        {"Moon", 2 * 1737.4e3},
        {"Sun", 2 * 695700e3},
        {"Orbit of the Earth", 2 * kAu},
        {"Light-year", kLightYear},
        {"Parsec", kAu * 648000 / 3.14159265358979},
        {"Observable universe", 8.8e26},
    };
    std::map<std::string, double> sizes;
    for (const json& o : Objects())
        sizes[o["name"]] = o["size"];
    for (const Landmark& l : kLandmarks) {
        ASSERT_TRUE(sizes.contains(l.name)) << l.name;
        EXPECT_NEAR(sizes[l.name] / l.metres, 1.0, 1e-3) << l.name;
    }
}

}  // namespace
