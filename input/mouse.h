// Mouse callbacks.
#pragma once

// Left button: held fire (and a press ends shield recharge mode); right button: toggles the mode.
// Ignored outside play, releases included.
void handleMouseButton(int button, int state, int x, int y);

// Moves the ship one step per axis in the direction the pointer moved since the last event seen in play.
void handleMouseMotion(int x, int y);
