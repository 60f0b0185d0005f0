// The statuses the game ends with: the player's Esc, and one for each way the window system can fail, so
// that a script or a launcher never takes a failure for a player who quit.
#pragma once

// The player pressed Esc: the game's normal way to end.
constexpr int STATUS_ESCAPE = 1;
// GLUT could not open the X display: none named, or nothing answers there.
constexpr int STATUS_NO_DISPLAY = 2;
// The X display offers no OpenGL: it lacks the GLX extension.
constexpr int STATUS_NO_GLX = 3;
// GLUT gave up for another reason and said why: a GLUT option without its value, no visual with a depth
// buffer. Also a closed standard stream that /dev/null could not replace.
constexpr int STATUS_GLUT_ERROR = 4;
// The X connection broke: the server went away, or the desktop killed the game's connection.
constexpr int STATUS_DISPLAY_LOST = 5;
// The X server refused a request of the game: its window was destroyed from outside, for one.
constexpr int STATUS_X_ERROR = 6;
