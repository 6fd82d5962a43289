#include "engine/backend/desktop/PlatformScreens.h"

#include "engine/headset/Headset.h"

namespace engine {

void PlatformScreens::TakeRequests(Headset& headset) {
    // Both are taken, so neither request lingers; a quit question outranks the menu.
    const bool menu = headset.TakeGlobalMenuRequest();
    const bool quit = headset.TakeQuitConfirmationRequest();
    if (quit)
        shown = Screen::QuitConfirmation;
    else if (menu)
        shown = Screen::GlobalMenu;
}

PlatformScreens::Action PlatformScreens::Press(Key key) {
    const Screen was = shown;
    if (was == Screen::GlobalMenu) {
        if (key == Key::R) {
            shown = Screen::None;
            return Action::Recenter;
        }
        if (key == Key::Q) shown = Screen::QuitConfirmation;
        if (key == Key::Escape || key == Key::Return || key == Key::Space) shown = Screen::None;
    } else if (was == Screen::QuitConfirmation) {
        if (key == Key::Y || key == Key::Return) {
            shown = Screen::None;
            return Action::Quit;
        }
        if (key == Key::N || key == Key::Escape) shown = Screen::None;
    }
    return Action::None;
}

std::string_view PlatformScreens::Text() const {
    switch (shown) {
        case Screen::GlobalMenu:
            return "Menu\n<size=-10>R  recentre the view\nQ  quit Tenfold\nEsc  back to the journey</size>";
        case Screen::QuitConfirmation:
            return "Quit Tenfold?\n<size=-10>Y  quit\nN  stay</size>";
        case Screen::None:
            break;
    }
    return "";
}

}  // namespace engine
