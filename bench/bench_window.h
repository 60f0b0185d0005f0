// The game's window and GL state for the benchmarks, and a picture of what a draw sends to the GL.
#pragma once

#include <vector>

// Start-up as the game does it, but with no callbacks of its own: GLUT, the window the size of the
// screen, the fixed GL state, the textures (from the assets when they are there) and the projection for
// the window's size. Runs once per process; later calls do nothing.
void startUpWindow();

// The GL feedback (window coordinates and lit colours of every point, polygon and bitmap) of one draw.
std::vector<float> feedbackOf(void (*draw)());
