// The ship mesh shared by the player and every enemy.
#pragma once

// Draws the ship with its origin at (x, y, z) in the current frame: the lit hull in the caller's colour,
// four engine cones and five flickering unlit glows. An enemy is turned to face +z.
void drawShip(float x, float y, float z, bool isEnemy);

// Draws enemy e in grey and rolls whether it fires this frame.
void drawEnemy(int e);
