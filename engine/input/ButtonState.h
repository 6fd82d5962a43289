#pragma once
// One key or button. The platform reports raw presses and releases whenever they happen; each frame takes
// at most one of them, so a press and release between two frames still reads as down in one frame and
// up in the next.
#include <array>
#include <cstdint>

namespace engine {

class ButtonState {
  public:
    // A raw change from the platform; a repeat of the last reported state is no change.
    void Push(bool down);
    // At the start of a frame: takes the oldest waiting change, if any.
    void Step();
    // Reads as released until the next press.
    void Reset();

    bool Held() const { return held; }
    bool Down() const { return down; }
    bool Up() const { return up; }

  private:
    static constexpr uint8_t kCapacity = 8;
    std::array<bool, kCapacity> waiting{};
    uint8_t count = 0;
    bool reported = false;  // the state after every change pushed so far
    bool held = false;
    bool down = false;
    bool up = false;
};

}  // namespace engine
