#pragma once
// The headset's two platform screens on the desktop: the global menu and the quit confirmation, shown when
// the app asks for them, as small panels over the view. While one is shown, key presses answer it:
//   global menu:       R recentres, Q asks to quit, Esc / Enter / Space goes back
//   quit confirmation: Y or Enter quits, N or Esc goes back
#include <string_view>

#include "engine/input/KeyCode.h"

namespace engine {

class Headset;

class PlatformScreens {
  public:
    enum class Screen { None, GlobalMenu, QuitConfirmation };
    enum class Action { None, Recenter, Quit };

    // Shows the screen the app asked for last, if it asked.
    void TakeRequests(Headset& headset);
    Screen Shown() const { return shown; }
    bool Visible() const { return shown != Screen::None; }
    Action Press(Key key);
    // The panel's rich text.
    std::string_view Text() const;

  private:
    Screen shown = Screen::None;
};

}  // namespace engine
