// Mouse callbacks.
#pragma once

// Left button: held fire (and a press ends shield recharge mode); right button: toggles the mode.
// Presses are ignored outside play; the left button's release is seen in every mode and stops the fire.
void handleMouseButton(int button, int state, int x, int y);

// Moves the ship one step per axis in the direction the pointer moved since the last event seen in play.
void handleMouseMotion(int x, int y);
