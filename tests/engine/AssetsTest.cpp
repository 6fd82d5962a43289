#include "engine/core/Assets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/ContentError.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

class AssetsTest : public ::testing::Test {
  protected:
    AssetsTest() : root(fs::temp_directory_path() / ("tenfold-assets-" + std::to_string(::getpid()))) {
        fs::remove_all(root);
        fs::create_directories(root / "audio");
        assets.SetRoots({root});
    }
    ~AssetsTest() override { fs::remove_all(root); }
    void Touch(const fs::path& relative) { std::ofstream(root / relative) << "x"; }

    fs::path root;
    Assets assets;
};

TEST_F(AssetsTest, ASoundNamedAsWavLoadsFromItsOggWhenOnlyThatShips) {
    Touch("audio/music.ogg");
    EXPECT_EQ(assets.Resolve("audio/music.wav"), root / "audio/music.ogg");
    Touch("audio/music.wav");
    EXPECT_EQ(assets.Resolve("audio/music.wav"), root / "audio/music.wav");
}

TEST_F(AssetsTest, OnlyWavNamesFallBackAndAMissingSoundIsStillAnError) {
    Touch("audio/picture.ogg");
    EXPECT_THROW(assets.Resolve("audio/picture.png"), ContentError);
    EXPECT_THROW(assets.Resolve("audio/silence.wav"), ContentError);
}

}  // namespace
}  // namespace engine
