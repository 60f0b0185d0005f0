// Putting the game into its starting condition.
#pragma once

// Fills the 2000 stars with random positions, sizes and speeds.
void initStars();

// Resets everything that belongs to a game in progress, makes a fresh star field and a fresh first wave.
// The difficulty, the held fire button, the pointer position and the GL resources are kept.
void newGame();
