#include "engine/backend/desktop/SdlInputMapper.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/headset/Headset.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

constexpr float kStickRange = 32767.0f;

std::optional<Key> LetterOrDigit(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
    return std::nullopt;
}

int MouseButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return button - 1;
    }
}

}  // namespace

std::optional<Key> KeyFromSdl(SDL_Keycode key) {
    if (const auto simple = LetterOrDigit(key)) return simple;
    static constexpr std::pair<SDL_Keycode, Key> kNamed[] = {
        {SDLK_SPACE, Key::Space},
        {SDLK_RETURN, Key::Return},
        {SDLK_KP_ENTER, Key::KeypadEnter},
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_TAB, Key::Tab},
        {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_DELETE, Key::Delete},
        {SDLK_INSERT, Key::Insert},
        {SDLK_HOME, Key::Home},
        {SDLK_END, Key::End},
        {SDLK_PAGEUP, Key::PageUp},
        {SDLK_PAGEDOWN, Key::PageDown},
        {SDLK_UP, Key::UpArrow},
        {SDLK_DOWN, Key::DownArrow},
        {SDLK_LEFT, Key::LeftArrow},
        {SDLK_RIGHT, Key::RightArrow},
        {SDLK_LSHIFT, Key::LeftShift},
        {SDLK_RSHIFT, Key::RightShift},
        {SDLK_LCTRL, Key::LeftControl},
        {SDLK_RCTRL, Key::RightControl},
        {SDLK_LALT, Key::LeftAlt},
        {SDLK_RALT, Key::RightAlt},
    };
    for (const auto& [sdl, engineKey] : kNamed)
        if (sdl == key) return engineKey;
    return std::nullopt;
}

SdlInputMapper::~SdlInputMapper() {
    for (SDL_GameController* c : controllers)
        SDL_GameControllerClose(c);
}

void SdlInputMapper::SetWindowSize(int w, int h) {
    width = std::max(w, 1);
    height = std::max(h, 1);
    world.Get<Input>().SetScreenSize(Vec2(static_cast<float>(width), static_cast<float>(height)));
}

void SdlInputMapper::SetFullscreen(bool value) {
    fullscreen = value;
    UpdateRelativeMode();
}

void SdlInputMapper::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return HandleKey(event.key);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return HandleMouseButton(event.button);
        case SDL_MOUSEMOTION:
            return HandleMotion(event.motion);
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID)
                world.Get<Input>().AddScroll(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED
                                                 ? -static_cast<float>(event.wheel.y)
                                                 : static_cast<float>(event.wheel.y));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
            return HandleFinger(event.tfinger);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return HandleControllerButton(event.cbutton);
        case SDL_CONTROLLERAXISMOTION:
            return HandleControllerAxis(event.caxis);
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            return HandleControllerDevice(event.cdevice);
        case SDL_WINDOWEVENT:
            return HandleWindow(event.window);
        default:
            return;
    }
}

void SdlInputMapper::HandleKey(const SDL_KeyboardEvent& e) {
    if (e.repeat) return;
    if (const auto key = KeyFromSdl(e.keysym.sym)) world.Get<Input>().SetKey(*key, e.type == SDL_KEYDOWN);
}

void SdlInputMapper::HandleMouseButton(const SDL_MouseButtonEvent& e) {
    // Touches arrive as finger events; SDL's mouse copies of them would count twice.
    if (e.which == SDL_TOUCH_MOUSEID) return;
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    const int button = MouseButtonIndex(e.button);
    if (button >= 0 && button < Input::kButtons) world.Get<Input>().SetMouseButton(button, down);
    if (e.button == SDL_BUTTON_RIGHT) {
        steerButton = down;
        UpdateRelativeMode();
    }
}

void SdlInputMapper::HandleMotion(const SDL_MouseMotionEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    if (Steering()) {
        // Right turns right and pushing the mouse away looks up.
        world.Get<Headset>().TurnHead(static_cast<float>(e.xrel) * kDegreesPerPixel,
                                      -static_cast<float>(e.yrel) * kDegreesPerPixel);
        return;
    }
    world.Get<Input>().SetPointer(Vec2(static_cast<float>(e.x), static_cast<float>(height - e.y)));
}

void SdlInputMapper::HandleFinger(const SDL_TouchFingerEvent& e) {
    Input& input = world.Get<Input>();
    input.SetPointer(Vec2(e.x * static_cast<float>(width), (1 - e.y) * static_cast<float>(height)));
    input.SetMouseButton(0, e.type == SDL_FINGERDOWN);
}

void SdlInputMapper::HandleControllerButton(const SDL_ControllerButtonEvent& e) {
    const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    Input& input = world.Get<Input>();
    if (e.button == SDL_CONTROLLER_BUTTON_BACK || e.button == SDL_CONTROLLER_BUTTON_START) {
        input.SetKey(Key::Escape, down);
    } else if (e.button < Input::kButtons) {
        input.SetJoystickButton(e.button, down);
    }
}

void SdlInputMapper::HandleControllerAxis(const SDL_ControllerAxisEvent& e) {
    const float v = std::clamp(static_cast<float>(e.value) / kStickRange, -1.0f, 1.0f);
    Input& input = world.Get<Input>();
    // SDL's sticks read positive downward; the engine's axes read positive up.
    switch (e.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return input.SetGamepadAxis(GamepadAxis::LeftStickX, v);
        case SDL_CONTROLLER_AXIS_LEFTY:
            return input.SetGamepadAxis(GamepadAxis::LeftStickY, -v);
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return input.SetGamepadAxis(GamepadAxis::RightStickX, v);
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return input.SetGamepadAxis(GamepadAxis::RightStickY, -v);
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return input.SetGamepadAxis(GamepadAxis::LeftTrigger, v);
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return input.SetGamepadAxis(GamepadAxis::RightTrigger, v);
        default:
            return;
    }
}

void SdlInputMapper::HandleControllerDevice(const SDL_ControllerDeviceEvent& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        if (SDL_GameController* c = SDL_GameControllerOpen(e.which)) controllers.push_back(c);
        return;
    }
    // For removals `which` is the instance id.
    for (auto it = controllers.begin(); it != controllers.end(); ++it)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.which) {
            SDL_GameControllerClose(*it);
            controllers.erase(it);
            return;
        }
}

void SdlInputMapper::HandleWindow(const SDL_WindowEvent& e) {
    if (e.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        focused = e.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        UpdateRelativeMode();
        world.SetFocus(focused);
    } else if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        SetWindowSize(e.data1, e.data2);
    }
}

void SdlInputMapper::UpdateRelativeMode() {
    // Relative mode hides the pointer and reports motion without the window's edges in the way.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(Steering() ? SDL_TRUE : SDL_FALSE);
}

}  // namespace engine
