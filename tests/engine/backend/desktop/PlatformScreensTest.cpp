// The desktop's stand-ins for the headset's global menu and quit question answer their keys.
#include "engine/backend/desktop/PlatformScreens.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/headset/Headset.h"
#include "engine/input/KeyCode.h"
#include "tests/engine/EngineWorld.h"

namespace engine {
namespace {

TEST(PlatformScreens, KeysAnswerTheMenuAndTheQuitQuestion) {
    using Screen = PlatformScreens::Screen;
    using Action = PlatformScreens::Action;
    struct Step {
        engine::Key key;
        Screen after;
        Action action;
    };
    struct Case {
        bool quitQuestion;  // else the global menu
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {false, {{engine::Key::Escape, Screen::None, Action::None}}},
        {false, {{engine::Key::R, Screen::None, Action::Recenter}}},
        {false,
         {{engine::Key::W, Screen::GlobalMenu, Action::None},
          {engine::Key::Q, Screen::QuitConfirmation, Action::None},
          {engine::Key::Y, Screen::None, Action::Quit}}},
        {true, {{engine::Key::N, Screen::None, Action::None}}},
        {true, {{engine::Key::Return, Screen::None, Action::Quit}}},
    };
    for (const Case& c : cases) {
        EngineWorld world;
        Headset& headset = world.Get<Headset>();
        PlatformScreens screens;
        screens.TakeRequests(headset);
        EXPECT_FALSE(screens.Visible());
        c.quitQuestion ? Headset::ShowQuitConfirmation() : Headset::ShowGlobalMenu();
        screens.TakeRequests(headset);
        EXPECT_EQ(screens.Shown(), c.quitQuestion ? Screen::QuitConfirmation : Screen::GlobalMenu);
        EXPECT_FALSE(screens.Text().empty());
        for (const Step& s : c.steps) {
            EXPECT_EQ(screens.Press(s.key), s.action) << engine::KeyName(s.key);
            EXPECT_EQ(screens.Shown(), s.after) << engine::KeyName(s.key);
        }
    }
}

}  // namespace
}  // namespace engine
