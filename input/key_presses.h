// The keyboard as the window system reports it: presses, their repeats while a key is held, and releases.
// The toggles (p and F3 pause and resume, z switches shield recharge mode) act once per press, so a player
// who holds one a little long gets one toggle, not as many as the key repeated; every other key acts on
// each of its repeats as before, so a held arrow, Space or w/a/s/d keeps moving, firing or turning.
#pragma once

// GLUT's keyboard and special-key callbacks, down and up; a press goes on to handleKeyboard or
// handleSpecialKey unless it is a toggle's repeat.
void handleKeyPress(unsigned char key, int x, int y);
void handleKeyRelease(unsigned char key, int x, int y);
void handleSpecialKeyPress(int key, int x, int y);
void handleSpecialKeyRelease(int key, int x, int y);
