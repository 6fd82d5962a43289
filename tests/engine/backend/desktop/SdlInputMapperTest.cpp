// SDL events, pushed through SDL's own queue without any window, reach the engine's input state, the head
// and the focus hooks.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <vector>

#include "engine/backend/desktop/SdlInputMapper.h"
#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/headset/Headset.h"
#include "engine/input/Input.h"
#include "tests/engine/EngineWorld.h"

namespace engine {
namespace {

class FocusRecorder : public Component {
  public:
    std::vector<bool> changes;
    void OnFocusChanged(bool focused) override { changes.push_back(focused); }
};

class SdlInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        world.Get<Assets>().SetRoots({std::filesystem::path(TENFOLD_SOURCE_DIR) / "content"});
        mapper.SetWindowSize(100, 80);
    }
    void TearDown() override { SDL_Quit(); }

    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // What the desktop does each frame: drain SDL's queue into the mapper, then run the frame.
    void Frame() {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            mapper.Handle(e);
        world.Frame(1.0f / 60.0f);
    }

    static SDL_Event Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        return e;
    }
    static SDL_Event MouseButton(Uint8 button, bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Motion(int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        return e;
    }
    static SDL_Event ControllerButton(Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = button;
        return e;
    }
    static SDL_Event ControllerAxis(Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        return e;
    }

    EngineWorld world;
    SdlInputMapper mapper{world};
};

TEST_F(SdlInputTest, KeysReachTheKeyStateAndTheNamedAxes) {
    Push(Key(SDLK_w, true));
    Frame();
    EXPECT_TRUE(Input::GetKey(engine::Key::W));
    EXPECT_TRUE(Input::GetKeyDown(engine::Key::W));
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
    Push(Key(SDLK_w, false));
    Push(Key(SDLK_ESCAPE, true));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(engine::Key::W));
    EXPECT_TRUE(Input::GetKeyDown(engine::Key::Escape));
}

TEST_F(SdlInputTest, MouseButtonsThePointerFromTheBottomLeftAndTheWheel) {
    Push(MouseButton(SDL_BUTTON_LEFT, true, 10, 20));
    Push(Motion(10, 20, 0, 0));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vec2(10, 60));

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    Push(wheel);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.2f, 1e-6f);  // 0.1 per notch, for this frame only
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
}

TEST_F(SdlInputTest, ATouchIsThePrimaryButtonAtItsPlace) {
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;
    Push(finger);
    // SDL's mouse copy of the touch must not count as a second press.
    SDL_Event copy = MouseButton(SDL_BUTTON_LEFT, true, 25, 20);
    copy.button.which = SDL_TOUCH_MOUSEID;
    Push(copy);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vec2(25, 60));
    finger.type = SDL_FINGERUP;
    Push(finger);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, AGameControllerDrivesVerticalJoystickButtonsAndEscape) {
    struct Case {
        Uint8 button;
        bool escape;
        int joystick;
    };
    const Case cases[] = {{SDL_CONTROLLER_BUTTON_A, false, 0},
                          {SDL_CONTROLLER_BUTTON_B, false, 1},
                          {SDL_CONTROLLER_BUTTON_BACK, true, -1},
                          {SDL_CONTROLLER_BUTTON_START, true, -1}};
    for (const Case& c : cases) {
        Push(ControllerButton(c.button, true));
        Frame();
        EXPECT_EQ(Input::GetKeyDown(engine::Key::Escape), c.escape) << int(c.button);
        if (c.joystick >= 0) {
            EXPECT_TRUE(Input::GetJoystickButtonDown(c.joystick)) << int(c.button);
        }
        Push(ControllerButton(c.button, false));
        Frame();
    }
    Push(ControllerAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767));  // pushed away from the player
    Frame();
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1, 1e-4f);
    Push(ControllerAxis(SDL_CONTROLLER_AXIS_LEFTY, 32767));
    Frame();
    EXPECT_NEAR(Input::GetAxis("Vertical"), -1, 1e-4f);
}

TEST_F(SdlInputTest, TheMouseSteersTheHeadOnlyWhileTheRightButtonIsHeld) {
    Headset& headset = world.Get<Headset>();
    auto heading = [&] {
        const Vec3 f = headset.HeadRotation() * Vec3(0, 0, 1);
        return glm::degrees(std::atan2(f.x, f.z));
    };
    Push(Motion(50, 40, 50, 0));
    Frame();
    EXPECT_NEAR(heading(), 0, 1e-3f);
    Push(MouseButton(SDL_BUTTON_RIGHT, true, 50, 40));
    Push(Motion(50, 40, 50, -25));
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_NEAR(heading(), 50 * SdlInputMapper::kDegreesPerPixel, 1e-3f);
    const Vec3 forward = headset.HeadRotation() * Vec3(0, 0, 1);
    EXPECT_GT(forward.y, 0);  // the mouse pushed away looks up
    Push(MouseButton(SDL_BUTTON_RIGHT, false, 50, 40));
    Push(Motion(60, 40, 10, 0));
    Frame();
    EXPECT_NEAR(heading(), 50 * SdlInputMapper::kDegreesPerPixel, 1e-3f);
    EXPECT_EQ(Input::MousePosition(), Vec2(60, 40));
}

TEST_F(SdlInputTest, FocusChangesReachTheFocusHooks) {
    auto* recorder = world.CreateNode("n").AddComponent<FocusRecorder>();
    for (Uint8 event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Push(e);
    }
    Frame();
    EXPECT_EQ(recorder->changes, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace engine
