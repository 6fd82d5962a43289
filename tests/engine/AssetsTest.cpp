#include "engine/core/Assets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>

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

// A link is followed while it stays inside the content folder. One that leads out, to a file or through a
// folder, is refused with the reason, also by Exists: it is a fault of the content that names the path,
// not an absence a caller may skip over.
TEST_F(AssetsTest, ALinkOutOfTheContentFolderIsRefusedAndOneThatStaysInsideIsFollowed) {
    const fs::path outside = root.string() + "-outside";
    fs::create_directories(outside);
    std::ofstream(outside / "secret.json") << "{}";
    fs::create_symlink(outside / "secret.json", root / "secret.json");
    fs::create_directory_symlink(outside, root / "linked");
    Touch("audio/music.wav");
    fs::create_symlink("audio/music.wav", root / "theme.wav");

    EXPECT_EQ(assets.Resolve("theme.wav"), root / "theme.wav");
    EXPECT_TRUE(assets.Exists("theme.wav"));
    EXPECT_FALSE(assets.Exists("audio/missing.wav"));
    for (const char* path : {"secret.json", "linked/secret.json", "audio/../linked/secret.json"}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(assets.Exists(path), ContentError);
        try {
            assets.Resolve(path);
            ADD_FAILURE() << "resolved";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), path);
            EXPECT_NE(std::string(e.what()).find("leaves the content folder through a link"),
                      std::string::npos)
                << e.what();
        }
    }
    fs::remove_all(outside);
}

// An asset whose loader waits for the test to let it finish, as a large texture keeps the loader's thread
// busy; "fail" in its name makes the loader fail, "self" makes it load itself.
struct Held {
    std::string text;
};

class HeldLoads : public AssetsTest {
  protected:
    HeldLoads() {
        Assets::RegisterLoader<Held>(".held", [this](const fs::path&, const std::string& path) {
            ++started;
            if (path.find("self") != std::string::npos) assets.Load<Held>(path);
            release.wait();
            if (path.find("fail") != std::string::npos) throw ContentError(path, "", "a broken picture");
            return std::make_shared<Held>(Held{path});
        });
        for (const char* name : {"slow.held", "fail.held", "self.held", "quick.held"})
            Touch(name);
    }

    std::promise<void> released;
    std::shared_future<void> release = released.get_future().share();
    std::atomic<int> started{0};
};

TEST_F(HeldLoads, AnAssetLoadingOnAnotherThreadHoldsUpNoOtherLookUpAndIsLoadedOnceForBoth) {
    auto loader = std::async(std::launch::async, [this] { return assets.Load<Held>("slow.held"); });
    while (started == 0)
        std::this_thread::yield();
    // While the loader's thread is inside the slow load, this thread's look-ups answer at once.
    EXPECT_TRUE(assets.Exists("quick.held"));
    EXPECT_EQ(assets.PathOf(nullptr), "");
    auto second = std::async(std::launch::async, [this] { return assets.Load<Held>("slow.held"); });
    EXPECT_EQ(second.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
        << "a second thread asking for the same asset waits for the first";
    released.set_value();
    const std::shared_ptr<Held> first = loader.get();
    EXPECT_EQ(second.get(), first);
    EXPECT_EQ(started, 1) << "loaded once";
    EXPECT_EQ(assets.PathOf(first.get()), "slow.held");
}

TEST_F(HeldLoads, AFailedLoadReachesEveryThreadWaitingForItAndALaterLoadTriesAgain) {
    auto loader = std::async(std::launch::async, [this] { return assets.Load<Held>("fail.held"); });
    while (started == 0)
        std::this_thread::yield();
    auto second = std::async(std::launch::async, [this] { return assets.Load<Held>("fail.held"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    released.set_value();
    EXPECT_THROW(loader.get(), ContentError);
    EXPECT_THROW(second.get(), ContentError);
    EXPECT_THROW(assets.Load<Held>("fail.held"), ContentError);
    EXPECT_GE(started, 2) << "a failure is not kept";
}

TEST_F(HeldLoads, AnAssetThatNeedsItselfIsAFaultRatherThanAThreadWaitingForever) {
    released.set_value();
    try {
        assets.Load<Held>("self.held");
        ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), "self.held");
        EXPECT_NE(std::string(e.what()).find("needs itself"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace engine
