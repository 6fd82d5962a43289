#include "engine/input/ButtonState.h"

#include <algorithm>

namespace engine {

void ButtonState::Push(bool isDown) {
    if (isDown == reported) return;
    reported = isDown;
    if (count == kCapacity) {
        // Changes alternate, so the newest one undoes the last one waiting: drop both and keep the
        // final state right.
        --count;
        return;
    }
    waiting[count++] = isDown;
}

void ButtonState::Step() {
    down = up = false;
    if (count == 0) return;
    held = waiting[0];
    down = held;
    up = !held;
    std::copy(waiting.begin() + 1, waiting.begin() + count, waiting.begin());
    --count;
}

void ButtonState::Reset() {
    count = 0;
    reported = held = down = up = false;
}

}  // namespace engine
