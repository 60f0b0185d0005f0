// The fixed pause at the end of every frame and every pause-screen pass.
#pragma once

// Sleeps for the frame pause (5 ms unless changed).
void framePause();

// Changes the pause; the replay driver sets 0 to measure frames per second.
void setFramePauseMilliseconds(int milliseconds);
