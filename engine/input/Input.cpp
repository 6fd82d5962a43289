#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Assets.h"
#include "engine/core/ContentJson.h"
#include "engine/core/World.h"

namespace engine {

namespace {

using nlohmann::json;

constexpr const char* kDefaultAxesFile = "input.json";

float MoveTowards(float from, float to, float step) {
    if (std::abs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

float LargerMagnitude(float a, float b) {
    return std::abs(b) > std::abs(a) ? b : a;
}

std::vector<Key> ReadKeys(const JsonReader& r, const json& j, const std::string& at) {
    if (!j.is_array()) r.Fail(at, "expected a list of key names");
    std::vector<Key> keys;
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string where = at + "/" + std::to_string(i);
        const std::string name = r.String(j[i], where);
        const auto key = KeyFromName(name);
        if (!key) r.Fail(where, "unknown key \"" + name + "\"");
        keys.push_back(*key);
    }
    return keys;
}

float ReadRate(const JsonReader& r, const json& j, const std::string& at) {
    const float value = r.Number(j, at);
    if (!(value >= 0) || !std::isfinite(value)) r.Fail(at, "expected a rate of 0 or more per second");
    return value;
}

AxisSettings ReadAxis(const JsonReader& r, const json& j, const std::string& at) {
    r.Object(j, at);
    r.RefuseUnknown(
        j, at, {"positive", "negative", "gamepad", "sensitivity", "gravity", "deadZone", "snap", "wheel"});
    AxisSettings s;
    if (j.contains("positive")) s.positive = ReadKeys(r, j["positive"], at + "/positive");
    if (j.contains("negative")) s.negative = ReadKeys(r, j["negative"], at + "/negative");
    if (j.contains("gamepad")) {
        const std::string name = r.String(j["gamepad"], at + "/gamepad");
        const auto axis = GamepadAxisFromName(name);
        if (!axis) r.Fail(at + "/gamepad", "unknown gamepad axis \"" + name + "\"");
        s.gamepad = *axis;
    }
    if (j.contains("sensitivity")) s.sensitivity = ReadRate(r, j["sensitivity"], at + "/sensitivity");
    if (j.contains("gravity")) s.gravity = ReadRate(r, j["gravity"], at + "/gravity");
    if (j.contains("deadZone")) {
        s.deadZone = r.Number(j["deadZone"], at + "/deadZone");
        if (!(s.deadZone >= 0 && s.deadZone < 1))
            r.Fail(at + "/deadZone", "expected a dead zone within 0..1");
    }
    if (j.contains("snap")) s.snap = r.Bool(j["snap"], at + "/snap");
    if (j.contains("wheel")) s.wheel = r.Number(j["wheel"], at + "/wheel");
    return s;
}

}  // namespace

Input& Input::Current() {
    return World::Current().Get<Input>();
}

// ---- reads ----

bool Input::GetKey(Key key) {
    return Current().keys.at(static_cast<size_t>(key)).Held();
}
bool Input::GetKeyDown(Key key) {
    return Current().keys.at(static_cast<size_t>(key)).Down();
}
bool Input::GetKeyUp(Key key) {
    return Current().keys.at(static_cast<size_t>(key)).Up();
}

const ButtonState* Input::Button(const std::array<ButtonState, kButtons>& set, int button) const {
    return button >= 0 && button < kButtons ? &set[static_cast<size_t>(button)] : nullptr;
}

bool Input::GetMouseButton(int b) {
    const ButtonState* s = Current().Button(Current().mouse, b);
    return s && s->Held();
}
bool Input::GetMouseButtonDown(int b) {
    const ButtonState* s = Current().Button(Current().mouse, b);
    return s && s->Down();
}
bool Input::GetMouseButtonUp(int b) {
    const ButtonState* s = Current().Button(Current().mouse, b);
    return s && s->Up();
}
bool Input::GetJoystickButton(int b) {
    const ButtonState* s = Current().Button(Current().joystick, b);
    return s && s->Held();
}
bool Input::GetJoystickButtonDown(int b) {
    const ButtonState* s = Current().Button(Current().joystick, b);
    return s && s->Down();
}
bool Input::GetJoystickButtonUp(int b) {
    const ButtonState* s = Current().Button(Current().joystick, b);
    return s && s->Up();
}

Vec2 Input::MousePosition() {
    return Current().pointer;
}

bool Input::PointerMoved() {
    return Current().pointerMoved;
}

Vec2 Input::PointerViewportPoint() {
    const Input& input = Current();
    return input.pointer / input.screen;
}

Vec2 Input::ScreenSize() {
    return Current().screen;
}

bool Input::PointerAims() {
    return Current().pointerAims;
}

bool Input::AnyInputDown() {
    return Current().anyDown;
}

AxisId Input::Axis(std::string_view name) {
    return Current().Intern(name);
}

float Input::GetAxis(AxisId axis) {
    const Input& in = Current();
    return axis.index < in.axes.size() ? in.axes[axis.index].value : 0.0f;
}

float Input::GetAxis(std::string_view name) {
    const AxisState* axis = Current().Find(name);
    return axis ? axis->value : 0.0f;
}

void Input::ResetInputAxes() {
    Current().Reset();
}

// ---- the platform's side ----

void Input::SetKey(Key key, bool down) {
    keys.at(static_cast<size_t>(key)).Push(down);
}

void Input::SetMouseButton(int button, bool down) {
    if (button >= 0 && button < kButtons) mouse[static_cast<size_t>(button)].Push(down);
}

void Input::SetJoystickButton(int button, bool down) {
    if (button >= 0 && button < kButtons) joystick[static_cast<size_t>(button)].Push(down);
}

void Input::SetPointer(Vec2 pixels) {
    pointer = pixels;
}

void Input::SetScreenSize(Vec2 pixels) {
    screen = glm::max(pixels, Vec2(1));
}

void Input::AddScroll(float notches) {
    scrolled += notches;
}

void Input::SetGamepadAxis(GamepadAxis which, float value) {
    if (which != GamepadAxis::None) gamepad.at(static_cast<size_t>(which)) = value;
}

void Input::SetAxisRaw(std::string_view name, float value) {
    SetAxisRaw(Intern(name), value);
}

void Input::SetAxisRaw(AxisId axis, float value) {
    if (axis.index < axes.size()) axes[axis.index].analog = value;
}

void Input::BeginFrame(float dt) {
    if (std::exchange(firstFrame, false) && !axesConfigured) {
        Assets& assets = Assets::Current();
        if (assets.Exists(kDefaultAxesFile)) LoadAxes(assets, kDefaultAxesFile);
    }
    for (ButtonState& k : keys)
        k.Step();
    for (ButtonState& b : mouse)
        b.Step();
    for (ButtonState& b : joystick)
        b.Step();
    for (AxisState& axis : axes)
        StepAxis(axis, dt);
    pointerMoved = pointer != lastFramePointer;
    lastFramePointer = pointer;
    auto anyWentDown = [](const auto& set) {
        return std::any_of(set.begin(), set.end(), [](const ButtonState& b) { return b.Down(); });
    };
    anyDown = scrolled != 0 || anyWentDown(keys) || anyWentDown(mouse) || anyWentDown(joystick);
    scrolled = 0;
}

void Input::StepAxis(AxisState& axis, float dt) const {
    const AxisSettings& s = axis.settings;
    auto anyHeld = [this](const std::vector<Key>& list) {
        for (Key k : list)
            if (keys[static_cast<size_t>(k)].Held()) return true;
        return false;
    };
    const float target = (anyHeld(s.positive) ? 1.0f : 0.0f) - (anyHeld(s.negative) ? 1.0f : 0.0f);
    if (target != 0) {
        if (s.snap && axis.digital * target < 0) axis.digital = 0;
        axis.digital = MoveTowards(axis.digital, target, s.sensitivity * dt);
    } else {
        axis.digital = MoveTowards(axis.digital, 0, s.gravity * dt);
    }
    // Inside the dead zone a stick reads 0; outside it passes unchanged, so scripted values read as written.
    const float raw = LargerMagnitude(axis.analog, gamepad[static_cast<size_t>(s.gamepad)]);
    const float analog = std::abs(raw) <= s.deadZone ? 0.0f : raw;
    const float wheel = scrolled * s.wheel;
    axis.value = LargerMagnitude(LargerMagnitude(axis.digital, analog), wheel);
}

void Input::Reset() {
    for (ButtonState& k : keys)
        k.Reset();
    for (ButtonState& b : mouse)
        b.Reset();
    for (ButtonState& b : joystick)
        b.Reset();
    for (AxisState& axis : axes)
        axis.digital = axis.analog = axis.value = 0;
    gamepad.fill(0);
    scrolled = 0;
}

// ---- settings ----

void Input::LoadAxes(Assets& assets, const std::string& path) {
    const json doc = ReadContentJson(assets, path);
    const JsonReader r{path};
    r.Object(doc, "");
    r.RefuseUnknown(doc, "", {"axes"});
    if (!doc.contains("axes")) r.Fail("", "input settings hold an object \"axes\"");
    const json& list = r.Object(doc["axes"], "/axes");
    // Everything is read before anything changes, so a bad file leaves the axes as they were.
    std::vector<std::pair<std::string, AxisSettings>> read;
    for (auto it = list.begin(); it != list.end(); ++it)
        read.emplace_back(it.key(), ReadAxis(r, it.value(), "/axes/" + it.key()));
    for (auto& [name, settings] : read)
        DefineAxis(name, std::move(settings));
}

void Input::DefineAxis(std::string_view name, AxisSettings settings) {
    axes[Intern(name).index].settings = std::move(settings);
    axesConfigured = true;
}

AxisId Input::Intern(std::string_view name) {
    for (size_t i = 0; i < axes.size(); ++i)
        if (axes[i].name == name) return AxisId{static_cast<uint16_t>(i)};
    axes.emplace_back().name = name;
    return AxisId{static_cast<uint16_t>(axes.size() - 1)};
}

Input::AxisState* Input::Find(std::string_view name) {
    for (AxisState& axis : axes)
        if (axis.name == name) return &axis;
    return nullptr;
}

}  // namespace engine
