// The frame loop: one display call is one step of the game.
#pragma once

// One frame: clear, recharge, HUD, then the scene in its fixed order, collisions and bursts, and the pause.
void display();

// Held-button fire and a frame request in play, the pause screen while paused, then a requested new game;
// while the window is hidden, a wait for the window system in place of the frames GLUT does not draw.
void idle();

// Keeps viewport and projection in step with the window; a height of 0 is treated as 1.
void reshape(int width, int height);
