// Key presses as the game sees them: the few keys it plays with, whatever the keyboard.
#pragma once

namespace pt {

enum class Key { Letter, Enter, Backspace, Escape, Space, Tab, ShiftTab, Up, Down, Left, Right };

struct KeyEvent {
    Key key = Key::Letter;
    char letter = 0;  // 'a'-'z' for Key::Letter
};

}  // namespace pt
