#include "engine/program/InputScript.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/ContentError.h"
#include "engine/core/ContentJson.h"
#include "engine/core/World.h"
#include "engine/headset/Headset.h"
#include "engine/headset/TrackedPose.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

using nlohmann::json;

nlohmann::json ReadScript(const std::filesystem::path& file) {
    return ParseContentJson(ReadTextFile(file), file.string());
}

Vec3 ReadVector(const JsonReader& r, const json& j, const std::string& at, size_t size) {
    if (!j.is_array() || j.size() != size)
        r.Fail(at, "expected a list of " + std::to_string(size) + " numbers, got " + QuoteJson(j));
    Vec3 v(0);
    for (size_t i = 0; i < size; ++i)
        v[static_cast<int>(i)] = r.Number(j[i], at + "/" + std::to_string(i));
    return v;
}

ScriptEvent ReadEvent(const JsonReader& r, const json& j, const std::string& at) {
    r.Object(j, at);
    r.RefuseUnknown(j, at,
                    {"t", "key", "mouse", "joystick", "down", "pointer", "axis", "value", "gaze", "gazeAt"});
    ScriptEvent e;
    if (!j.contains("t")) r.Fail(at, "an event needs its time \"t\" in seconds");
    e.time = r.Number(j["t"], at + "/t");
    if (e.time < 0) r.Fail(at + "/t", "the time must not be negative");
    auto needDown = [&] {
        if (!j.contains("down")) r.Fail(at, "a key or button event needs \"down\": true or false");
        e.down = r.Bool(j["down"], at + "/down");
    };
    if (j.contains("key")) {
        e.kind = ScriptEvent::Kind::Key;
        const std::string name = r.String(j["key"], at + "/key");
        const auto key = KeyFromName(name);
        if (!key) r.Fail(at + "/key", "unknown key \"" + name + "\"");
        e.code = static_cast<int>(*key);
        needDown();
    } else if (j.contains("mouse") || j.contains("joystick")) {
        const bool mouse = j.contains("mouse");
        e.kind = mouse ? ScriptEvent::Kind::Mouse : ScriptEvent::Kind::Joystick;
        const std::string field = mouse ? "mouse" : "joystick";
        e.code = r.Integer(j[field], at + "/" + field);
        if (e.code < 0 || e.code > 19) r.Fail(at + "/" + field, "a button index is within 0..19");
        needDown();
    } else if (j.contains("pointer")) {
        e.kind = ScriptEvent::Kind::Pointer;
        e.vector = ReadVector(r, j["pointer"], at + "/pointer", 2);
    } else if (j.contains("axis")) {
        e.kind = ScriptEvent::Kind::Axis;
        e.name = r.String(j["axis"], at + "/axis");
        if (!j.contains("value")) r.Fail(at, "an axis event needs its \"value\"");
        e.value = r.Number(j["value"], at + "/value");
    } else if (j.contains("gaze")) {
        e.kind = ScriptEvent::Kind::Gaze;
        e.vector = ReadVector(r, j["gaze"], at + "/gaze", 3);
        if (glm::length(e.vector) < 1e-6f) r.Fail(at + "/gaze", "a gaze direction must not be zero");
    } else if (j.contains("gazeAt")) {
        e.kind = ScriptEvent::Kind::GazeAt;
        e.name = r.String(j["gazeAt"], at + "/gazeAt");
    } else {
        r.Fail(at, "an event names one of key, mouse, joystick, pointer, axis, gaze, gazeAt");
    }
    return e;
}

}  // namespace

InputScript InputScript::Load(const std::filesystem::path& file) {
    const json doc = ReadScript(file);
    const JsonReader r{file.string()};
    r.Object(doc, "");
    r.RefuseUnknown(doc, "", {"events"});
    if (!doc.contains("events") || !doc["events"].is_array())
        r.Fail("/events", "an input script holds a list \"events\"");
    InputScript script;
    for (size_t i = 0; i < doc["events"].size(); ++i)
        script.events.push_back(ReadEvent(r, doc["events"][i], "/events/" + std::to_string(i)));
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return script;
}

void InputScript::Apply(World& world, double now) {
    while (next < events.size() && events[next].time <= now + 1e-9)
        ApplyEvent(next++);
    if (pendingGazeAt) FindPendingTarget(world, now);
    if (gazeTarget) AimAtTarget(world);
}

void InputScript::FindPendingTarget(World& world, double now) {
    const ScriptEvent& e = events[*pendingGazeAt];
    gazeTarget = world.FindNode(e.name);
    if (gazeTarget) {
        pendingGazeAt.reset();
    } else if (now - e.time > kGazeAtWait) {
        std::ostringstream message;
        message << "input script: gazeAt at " << e.time << " s names no node \"" << e.name
                << "\" (none was loaded " << kGazeAtWait << " s later)";
        throw std::runtime_error(message.str());
    }
}

void InputScript::ApplyEvent(size_t index) {
    const ScriptEvent& e = events[index];
    Input& input = Input::Current();
    switch (e.kind) {
        case ScriptEvent::Kind::Key:
            input.SetKey(static_cast<Key>(e.code), e.down);
            break;
        case ScriptEvent::Kind::Mouse:
            input.SetMouseButton(e.code, e.down);
            break;
        case ScriptEvent::Kind::Joystick:
            input.SetJoystickButton(e.code, e.down);
            break;
        case ScriptEvent::Kind::Pointer:
            input.SetPointer(Vec2(e.vector.x, e.vector.y));
            break;
        case ScriptEvent::Kind::Axis:
            input.SetAxisRaw(e.name, e.value);
            break;
        case ScriptEvent::Kind::Gaze:
            gazeTarget = nullptr;
            pendingGazeAt.reset();
            Headset::Current().SetGazeDirection(glm::normalize(e.vector));
            break;
        case ScriptEvent::Kind::GazeAt:
            gazeTarget = nullptr;
            pendingGazeAt = index;
            break;
    }
}

void InputScript::AimAtTarget(World& world) {
    const Node* target = gazeTarget.Get();
    if (!target) return;  // the target's scene was unloaded; the gaze stays where it was
    const TrackedPose* head = world.FindFirst<TrackedPose>();
    const Vec3 eye = head ? head->GetNode().Position() : Vec3(0);
    const Vec3 direction = target->Position() - eye;
    if (glm::length(direction) > 1e-6f) Headset::Current().SetGazeDirection(glm::normalize(direction));
}

}  // namespace engine
