#include "engine/backend/web/WebInput.h"

#include <emscripten/emscripten.h>

#include <cstring>
#include <utility>

#include "engine/core/World.h"
#include "engine/headset/Headset.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr float kPixelsPerNotch = 100;  // a wheel in pixel mode moves about this much per notch

WebInput* listening = nullptr;  // the history listener's way back in

// clang-format off
EM_JS(void, ListenForHistoryBack, (), {
    // One extra history entry stands between the page and the previous one, so the browser's back stays on
    // the page and reaches the journey as its back button.
    history.pushState({tenfold: true}, "");
    window.addEventListener("popstate", function() {
        history.pushState({tenfold: true}, "");
        Module._tenfold_history_back();
    });
});

EM_JS(int, ScreenAngle, (), {
    if (screen.orientation && typeof screen.orientation.angle == "number") return screen.orientation.angle;
    return typeof window.orientation == "number" ? (window.orientation + 360) % 360 : 0;
});
// clang-format on

}  // namespace

std::optional<Key> KeyFromDomCode(std::string_view code) {
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (code[5] - '0'));
    static constexpr std::pair<std::string_view, Key> kNamed[] = {
        {"Space", Key::Space},
        {"Enter", Key::Return},
        {"NumpadEnter", Key::KeypadEnter},
        {"Escape", Key::Escape},
        {"Tab", Key::Tab},
        {"Backspace", Key::Backspace},
        {"Delete", Key::Delete},
        {"Insert", Key::Insert},
        {"Home", Key::Home},
        {"End", Key::End},
        {"PageUp", Key::PageUp},
        {"PageDown", Key::PageDown},
        {"ArrowUp", Key::UpArrow},
        {"ArrowDown", Key::DownArrow},
        {"ArrowLeft", Key::LeftArrow},
        {"ArrowRight", Key::RightArrow},
        {"ShiftLeft", Key::LeftShift},
        {"ShiftRight", Key::RightShift},
        {"ControlLeft", Key::LeftControl},
        {"ControlRight", Key::RightControl},
        {"AltLeft", Key::LeftAlt},
        {"AltRight", Key::RightAlt},
    };
    for (const auto& [name, key] : kNamed)
        if (name == code) return key;
    return std::nullopt;
}

WebInput::WebInput(World& world_) : world(world_) {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebInput::OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebInput::OnKey);
    emscripten_set_mousedown_callback(kCanvas, this, true, &WebInput::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebInput::OnMouse);
    emscripten_set_mousemove_callback(kCanvas, this, true, &WebInput::OnMouse);
    emscripten_set_wheel_callback(kCanvas, this, true, &WebInput::OnWheel);
    emscripten_set_touchstart_callback(kCanvas, this, true, &WebInput::OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, true, &WebInput::OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, true, &WebInput::OnTouch);
    emscripten_set_deviceorientation_callback(this, true, &WebInput::OnOrientation);
    listening = this;
    ListenForHistoryBack();
}

WebInput::~WebInput() {
    listening = nullptr;
    emscripten_html5_remove_all_event_listeners();
}

void WebInput::SetBufferScale(float pixelsPerCssPixel, int bufferHeight) {
    scale = pixelsPerCssPixel;
    height = bufferHeight;
}

void WebInput::BeginFrame() {
    Input& in = world.Get<Input>();
    // A back press from the history is down for one frame and up the next, as a short press.
    if (backHeld) {
        in.SetKey(Key::Escape, twoFingers);
        backHeld = false;
    } else if (backPresses > 0) {
        --backPresses;
        in.SetKey(Key::Escape, true);
        backHeld = true;
    }
    if (sensor) {
        sensor->screenAngle = static_cast<float>(ScreenAngle());
        world.Get<Headset>().SetHeadRotation(HeadFromDeviceAngles(*sensor));
    }
}

EM_BOOL WebInput::OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    const auto key = KeyFromDomCode(e->code);
    if (!key || e->repeat) return key.has_value();
    static_cast<WebInput*>(self)->world.Get<Input>().SetKey(*key, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return true;
}

EM_BOOL WebInput::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    input.SetPointer(e->targetX, e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) return false;
    // The DOM numbers the buttons left 0, middle 1, right 2; the engine left 0, right 1, middle 2.
    static constexpr int kEngineButton[] = {0, 2, 1};
    if (e->button < 0 || e->button > 2) return false;
    input.world.Get<Input>().SetMouseButton(kEngineButton[e->button], type == EMSCRIPTEN_EVENT_MOUSEDOWN);
    return true;
}

EM_BOOL WebInput::OnWheel(int, const EmscriptenWheelEvent* e, void* self) {
    const double pixels = e->deltaMode == DOM_DELTA_PIXEL ? e->deltaY / kPixelsPerNotch : e->deltaY;
    // Rolling the wheel away from the viewer scrolls up, as SDL counts it.
    static_cast<WebInput*>(self)->world.Get<Input>().AddScroll(static_cast<float>(-pixels));
    return true;
}

EM_BOOL WebInput::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    // The event lists every finger on the screen and the ones that changed; at an end or a cancel the
    // changed ones have just left it.
    const bool leaving = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    int fingers = 0;
    const EmscriptenTouchPoint* first = nullptr;
    for (int i = 0; i < e->numTouches; ++i) {
        if (leaving && e->touches[i].isChanged) continue;
        if (!first) first = &e->touches[i];
        ++fingers;
    }
    if (first) input.SetPointer(first->targetX, first->targetY);
    Input& in = input.world.Get<Input>();
    input.twoFingers = fingers >= 2;
    in.SetMouseButton(0, fingers == 1);
    if (!input.backHeld) in.SetKey(Key::Escape, input.twoFingers);
    return true;
}

EM_BOOL WebInput::OnOrientation(int, const EmscriptenDeviceOrientationEvent* e, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    input.sensor = DeviceAngles{static_cast<float>(e->alpha), static_cast<float>(e->beta),
                                static_cast<float>(e->gamma), 0};
    return false;
}

void WebInput::SetPointer(double cssX, double cssY) {
    const float x = static_cast<float>(cssX) * scale;
    const float y = static_cast<float>(cssY) * scale;
    world.Get<Input>().SetPointer(Vec2(x, static_cast<float>(height) - y));
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void tenfold_history_back() {
    if (engine::listening) engine::listening->PressBack();
}
