#include "input/key_presses.h"

#include <GL/freeglut.h>

#include "input/keyboard.h"

namespace {

// Character keys and special keys in one numbering.
constexpr int SPECIAL_KEY_BASE = 256;
constexpr int NO_KEY = -1;

// The key pressed last and not yet released. Input memory, as the pad's is, not a part of the game.
int keyHeld = NO_KEY;

bool isToggle(int key)
{
    return key == 'p' || key == 'z' || key == SPECIAL_KEY_BASE + GLUT_KEY_F3;
}

// Whether a press is a repeat of a held toggle. A key's repeats come as presses with no release between
// them, on every platform (X once asked, see tellKeyRepeatsApart). Only the key pressed last repeats, and
// another key pressed stops it, so the one key pressed last and not yet released is all there is to
// remember. A release lost while the window was away costs at most the next press of that same key; any
// other key pressed in between forgets it.
bool isTogglesRepeat(int key)
{
    const bool repeat = keyHeld == key;
    keyHeld = key;
    return repeat && isToggle(key);
}

void release(int key)
{
    if (keyHeld == key)
        keyHeld = NO_KEY;
}

}  // namespace

void handleKeyPress(unsigned char key, int x, int y)
{
    if (!isTogglesRepeat(key))
        handleKeyboard(key, x, y);
}

void handleKeyRelease(unsigned char key, int, int)
{
    release(key);
}

void handleSpecialKeyPress(int key, int x, int y)
{
    if (!isTogglesRepeat(SPECIAL_KEY_BASE + key))
        handleSpecialKey(key, x, y);
}

void handleSpecialKeyRelease(int key, int, int)
{
    release(SPECIAL_KEY_BASE + key);
}
