#include "platform/typed_key.h"

#include <windows.h>

namespace {

constexpr unsigned char KEY_ESCAPE = 27;

bool isDown(int virtualKey)
{
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

bool isModifier(int virtualKey)
{
    switch (virtualKey) {
    case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT:
    case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL:
    case VK_MENU: case VK_LMENU: case VK_RMENU:
    case VK_LWIN: case VK_RWIN: case VK_CAPITAL: case VK_NUMLOCK: case VK_SCROLL:
        return true;
    default:
        return false;
    }
}

}  // namespace

// GLUT hands the keyboard callback the character of a WM_CHAR message and nothing of the key. The key
// state that Windows keeps with the message queue is the state as of the key press being handled, so the
// keys down now are the keys that typed it: the Esc key itself, or another key that typed Esc's code with
// Ctrl held, whose character without Ctrl the keyboard layout tells.
unsigned char typedWithoutControl(unsigned char key)
{
    if (key != KEY_ESCAPE || isDown(VK_ESCAPE))
        return key;
    BYTE state[256];
    if (!GetKeyboardState(state))
        return key;
    state[VK_CONTROL] = state[VK_LCONTROL] = state[VK_RCONTROL] = 0;
    for (int virtualKey = 0x08; virtualKey <= 0xFE; ++virtualKey) {
        if (isModifier(virtualKey) || !isDown(virtualKey))
            continue;
        WCHAR typed[4];
        // Flag 4: the layout's dead-key state is left as it was.
        const UINT scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
        if (ToUnicode(virtualKey, scanCode, state, typed, 4, 4) == 1 && typed[0] > 0 && typed[0] < 128 &&
            typed[0] != KEY_ESCAPE)
            return static_cast<unsigned char>(typed[0]);
    }
    // No key down types anything else: the code came from elsewhere, and is returned as it is.
    return key;
}
