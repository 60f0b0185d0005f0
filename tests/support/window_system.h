#pragma once

// Waits until the window system has sent every event that the program's requests so far make (the
// Expose of a window just mapped, say), so that one turn of GLUT's loop handles them all.
void syncWithWindowSystem();
