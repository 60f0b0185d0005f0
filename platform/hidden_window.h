// The game's window while it cannot be seen: unmapped (minimised, on another desk) or wholly covered.
// GLUT draws no frame into such a window, yet calls the idle callback again at once, for ever; these
// functions let the game wait there instead, and notice a window destroyed from outside meanwhile.
#pragma once

// Call once the window is open and the process guarded (guardProcess): follows whether the window can be
// seen. Whenever it is hidden, and on every wait while it stays hidden, the game asks the window system
// where the window stands: a window destroyed from outside makes it refuse the request, which ends the
// game with its status for a refused request. A window merely hidden answers.
void watchWindow();

// False while the window is hidden: nothing drawn into it would be seen, and GLUT draws no frame.
bool windowShown();

// While the window is hidden, waits until the window system has something for the game (the window shown
// again, a key, the connection gone) or at most a tenth of a second, then asks where the window stands.
// Returns at once while the window is shown.
void waitWhileHidden();
