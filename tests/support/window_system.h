#pragma once

// The test window and the window system. Tests running side by side share one display, and their windows
// open at the same place: GLUT draws no picture into a window another covers, and draws one nobody asked
// for once it is uncovered. Called once the window has been drawn, this raises it and keeps from it every
// word of being covered, uncovered or exposed from then on, and waits until the window system has sent
// what came before, so that one turn of GLUT's loop handles it. The window is then drawn exactly when a
// test asks.
void keepWindowToItself();
