// Enemy waves: placement, the per-frame enemy step and enemy fire.
#pragma once

// Places ten enemies far down -z with toughness taken from the level, then raises the level.
void spawnWave();

// Moves and draws every live enemy, lets it fire, removes those that escaped past the far edge, and
// places the next wave once none was left at the start of the step.
void updateEnemies();

// Puts one bolt of enemy e into its first free slot; nothing happens when all ten are in flight.
void enemyFire(int e);
