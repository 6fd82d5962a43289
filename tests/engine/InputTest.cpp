// Input state: edges of keys and buttons between frames, reset, named axes and their settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Assets.h"
#include "engine/core/ContentError.h"
#include "engine/core/World.h"
#include "engine/headset/Headset.h"
#include "engine/input/Input.h"
#include "engine/program/InputScript.h"
#include "tests/engine/EngineWorld.h"

using namespace engine;

namespace {

constexpr float kDt = 0.1f;

AxisSettings Keys(std::vector<Key> positive, std::vector<Key> negative = {}) {
    AxisSettings s;
    s.positive = std::move(positive);
    s.negative = std::move(negative);
    return s;
}

class InputTest : public ::testing::Test {
  protected:
    EngineWorld world;
    Input& input = world.Get<Input>();
};

// The three kinds of button share one behaviour; each case writes one and reads it back.
struct ButtonKind {
    const char* name;
    std::function<void(Input&, bool)> set;
    std::function<bool()> held, down, up;
};

const ButtonKind kKinds[] = {
    {"key", [](Input& in, bool d) { in.SetKey(Key::Escape, d); }, [] { return Input::GetKey(Key::Escape); },
     [] { return Input::GetKeyDown(Key::Escape); }, [] { return Input::GetKeyUp(Key::Escape); }},
    {"mouse", [](Input& in, bool d) { in.SetMouseButton(0, d); }, [] { return Input::GetMouseButton(0); },
     [] { return Input::GetMouseButtonDown(0); }, [] { return Input::GetMouseButtonUp(0); }},
    {"joystick", [](Input& in, bool d) { in.SetJoystickButton(19, d); },
     [] { return Input::GetJoystickButton(19); }, [] { return Input::GetJoystickButtonDown(19); },
     [] { return Input::GetJoystickButtonUp(19); }},
};

std::string State(const ButtonKind& k) {
    return std::string(k.held() ? "held" : "free") + (k.down() ? "+down" : "") + (k.up() ? "+up" : "");
}

TEST_F(InputTest, PressAndReleaseBetweenFramesGiveOneDownFrameThenOneUpFrame) {
    for (const ButtonKind& k : kKinds) {
        k.set(input, true);
        k.set(input, false);
        world.Frame(kDt);
        EXPECT_EQ(State(k), "held+down") << k.name;
        world.Frame(kDt);
        EXPECT_EQ(State(k), "free+up") << k.name;
        world.Frame(kDt);
        EXPECT_EQ(State(k), "free") << k.name;

        // A held button repeats no edge, and a repeated report of the same state is no change.
        k.set(input, true);
        world.Frame(kDt);
        k.set(input, true);
        world.Frame(kDt);
        EXPECT_EQ(State(k), "held") << k.name;
        k.set(input, false);
        world.Frame(kDt);
        EXPECT_EQ(State(k), "free+up") << k.name;
    }
}

TEST_F(InputTest, AnyPressOrWheelTurnIsAFirstInteractionForOneFrameAndAPointerMoveIsNot) {
    for (const ButtonKind& k : kKinds) {
        k.set(input, true);
        world.Frame(kDt);
        EXPECT_TRUE(Input::AnyInputDown()) << k.name;
        world.Frame(kDt);
        EXPECT_FALSE(Input::AnyInputDown()) << k.name << " held";
        k.set(input, false);
        world.Frame(kDt);
        EXPECT_FALSE(Input::AnyInputDown()) << k.name << " released";
    }
    input.AddScroll(1);
    world.Frame(kDt);
    EXPECT_TRUE(Input::AnyInputDown());
    input.SetPointer({10, 20});
    world.Frame(kDt);
    EXPECT_FALSE(Input::AnyInputDown());
}

TEST_F(InputTest, ThePointerMovesInTheFrameItChangesAndReadsAsAShareOfTheScreen) {
    input.SetScreenSize({200, 100});
    input.SetPointer({50, 75});
    world.Frame(kDt);
    EXPECT_TRUE(Input::PointerMoved());
    EXPECT_EQ(Input::PointerViewportPoint(), Vec2(0.25f, 0.75f));
    world.Frame(kDt);
    EXPECT_FALSE(Input::PointerMoved());
    // Reported again where it already is: no move.
    input.SetPointer({50, 75});
    world.Frame(kDt);
    EXPECT_FALSE(Input::PointerMoved());
}

TEST_F(InputTest, ManyChangesBetweenFramesEndInTheLastReportedState) {
    for (int i = 0; i < 25; ++i) {
        input.SetKey(Key::W, true);
        input.SetKey(Key::W, false);
    }
    input.SetKey(Key::W, true);
    for (int i = 0; i < 30; ++i)
        world.Frame(kDt);
    EXPECT_TRUE(Input::GetKey(Key::W));
}

TEST_F(InputTest, ResetReadsReleasedUntilTheNextPress) {
    input.SetKey(Key::Escape, true);
    input.SetMouseButton(0, true);
    input.DefineAxis("Vertical", Keys({Key::W}));
    input.SetKey(Key::W, true);
    world.Frame(kDt);
    ASSERT_GT(Input::GetAxis("Vertical"), 0);

    Input::ResetInputAxes();
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);

    // Letting go of the key that was held across the reset is no release.
    input.SetKey(Key::Escape, false);
    world.Frame(kDt);
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
    input.SetKey(Key::Escape, true);
    world.Frame(kDt);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
}

TEST_F(InputTest, KeyAxisRisesBySensitivityFallsByGravityAndSnaps) {
    AxisSettings s = Keys({Key::W, Key::UpArrow}, {Key::S});
    s.sensitivity = 2;
    s.gravity = 4;
    s.snap = true;
    input.DefineAxis("Vertical", s);
    const AxisId vertical = Input::Axis("Vertical");
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(kDt);
        return Input::GetAxis(vertical);
    };
    input.SetKey(Key::UpArrow, true);
    EXPECT_FLOAT_EQ(frames(1), 0.2f);
    EXPECT_FLOAT_EQ(frames(3), 0.8f);
    EXPECT_FLOAT_EQ(frames(5), 1.0f);  // held at the top
    input.SetKey(Key::UpArrow, false);
    EXPECT_FLOAT_EQ(frames(1), 0.6f);
    // Snap: pressing the other way starts from 0 rather than gliding down through it.
    input.SetKey(Key::S, true);
    EXPECT_FLOAT_EQ(frames(1), -0.2f);
    input.SetKey(Key::S, false);
    EXPECT_FLOAT_EQ(frames(1), 0.0f);
}

TEST_F(InputTest, AnalogValuesPassTheDeadZoneAndTheLargerMagnitudeWins) {
    AxisSettings s = Keys({Key::W});
    s.gamepad = GamepadAxis::LeftStickY;
    s.sensitivity = 1;
    s.deadZone = 0.2f;
    input.DefineAxis("Vertical", s);
    input.SetGamepadAxis(GamepadAxis::LeftStickY, 0.15f);
    world.Frame(kDt);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);
    input.SetGamepadAxis(GamepadAxis::LeftStickY, -0.5f);
    world.Frame(kDt);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.5f);
    input.SetKey(Key::W, true);  // the key's 0.1 is smaller than the stick
    world.Frame(kDt);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.5f);
    input.SetGamepadAxis(GamepadAxis::LeftStickY, 0);
    world.Frame(kDt);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.2f);
    input.SetAxisRaw("Vertical", 0.9f);  // a script's value, beside the stick's
    world.Frame(kDt);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.9f);

    // An axis nobody defined still carries a scripted value.
    input.SetAxisRaw("Custom", 0.7f);
    world.Frame(kDt);
    EXPECT_FLOAT_EQ(Input::GetAxis("Custom"), 0.7f);
    EXPECT_EQ(Input::GetAxis("Nobody"), 0);
}

TEST_F(InputTest, TheContentSettingsDriveVerticalAndTheWheel) {
    world.Get<Assets>().SetRoots({std::filesystem::path(TENFOLD_SOURCE_DIR) / "content"});
    const AxisId vertical = Input::Axis("Vertical");  // interned before the settings load
    const AxisId wheel = Input::Axis("Mouse ScrollWheel");
    input.SetKey(Key::UpArrow, true);
    input.AddScroll(2);
    world.Frame(kDt);
    EXPECT_GT(Input::GetAxis(vertical), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis(wheel), 0.2f);
    world.Frame(kDt);
    EXPECT_EQ(Input::GetAxis(wheel), 0) << "the wheel is a per-frame value";
    input.SetKey(Key::UpArrow, false);
    input.SetGamepadAxis(GamepadAxis::LeftStickY, -1);
    world.Frame(kDt);
    EXPECT_FLOAT_EQ(Input::GetAxis(vertical), -1);
}

TEST_F(InputTest, BadSettingsNameTheFileAndPointer) {
    const auto root =
        std::filesystem::temp_directory_path() / ("tenfold-input-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    world.Get<Assets>().SetRoots({root});
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {R"({"axes": {"Vertical": {"positive": ["W", "Up"]}}})", "/axes/Vertical/positive/1"},
        {R"({"axes": {"Vertical": {"gravity": -1}}})", "/axes/Vertical/gravity"},
        {R"({"axes": {"Vertical": {"deadZone": 1}}})", "/axes/Vertical/deadZone"},
        {R"({"axes": {"Vertical": {"gamepad": "Trackball"}}})", "/axes/Vertical/gamepad"},
        {R"({"axes": {"Vertical": {"sensitivty": 3}}})", "/axes/Vertical/sensitivty"},
        {R"({"axis": {}})", "/axis"},
    };
    for (const Case& c : cases) {
        std::ofstream(root / "input.json") << c.text;
        try {
            input.LoadAxes(world.Get<Assets>(), "input.json");
            ADD_FAILURE() << c.text;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), "input.json");
            EXPECT_EQ(e.Pointer(), c.where) << e.what();
        }
    }
    std::filesystem::remove_all(root);
}

// Scripts aim at menu items by name before the menu's scene has finished loading.
TEST_F(InputTest, AGazeAtWaitsForItsNodeToLoadAndNamesItWhenItNeverComes) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("tenfold-gaze-script-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << R"({"events": [{"t": 1, "gazeAt": "Item"}, {"t": 30, "gazeAt": "Misspelt"}]})";
    InputScript script = InputScript::Load(file);
    std::filesystem::remove(file);
    Headset& headset = world.Get<Headset>();
    const Quat level = headset.PoseRotation();

    script.Apply(world, 1);
    EXPECT_EQ(headset.PoseRotation(), level) << "no node yet: the gaze stays";
    world.CreateNode("Item").SetPosition({0, 5, 0});
    script.Apply(world, 10.9);
    EXPECT_GT((headset.PoseRotation() * Vec3(0, 0, 1)).y, 0.99f) << "looks up at the item once it is there";

    script.Apply(world, 39);
    try {
        script.Apply(world, 40.5);
        ADD_FAILURE() << "a node that never loads goes unnoticed";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"Misspelt\""), std::string::npos) << e.what();
    }
}

TEST(KeyNames, ReadAsInputScriptsWriteThem) {
    for (const char* name :
         {"Escape", "Space", "W", "UpArrow", "Return", "KeypadEnter", "Alpha0", "F12", "LeftShift"}) {
        const auto key = KeyFromName(name);
        ASSERT_TRUE(key) << name;
        EXPECT_EQ(KeyName(*key), name);
    }
    EXPECT_FALSE(KeyFromName("escape"));
    EXPECT_FALSE(KeyFromName("Count"));
}

}  // namespace
