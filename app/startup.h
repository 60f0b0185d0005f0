// Start-up: the window, the callbacks, the fixed GL state, the quadric and the textures.
#pragma once

// Opens the window the size of the screen at (0, 0), single-buffered with a depth buffer.
void openWindow();

// Registers the input, display and reshape callbacks (idle comes last, separately).
void registerCallbacks();

// Sets the GL state that holds for the whole run, makes the quadric, loads the textures, sets the
// texture environment and sphere mapping, and fixes the view.
void setupRendering();

// Starts reading, checking and decoding the three planet pictures on a thread of their own, so that the
// work runs beside GLUT's and the window's start-up; loadTextures waits for it and makes the textures.
void startDecodingTextures();

// Loads the three planet textures from the working directory; each one that fails prints one line.
void loadTextures();
