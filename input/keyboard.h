// Keyboard and special-key callbacks.
#pragma once

// Character keys: in play, Space fires, 1-3 choose the difficulty, w/a/s/d/c turn the view, p pauses,
// z toggles shield recharge mode; outside play only p (resume) and Esc act. Esc ends the process; the 27
// that Ctrl+3, Ctrl+keypad 3, Ctrl+[ and Ctrl+{ type acts as 3, 3, [ and { do.
void handleKeyboard(unsigned char key, int x, int y);

// Special keys: in play the arrows and page keys move the ship and F3 pauses; outside play F3 resumes.
// F2 asks for a new game in every mode.
void handleSpecialKey(int key, int x, int y);
