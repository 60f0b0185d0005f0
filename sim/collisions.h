// Hits, damage, score and game over.
#pragma once

// True when the box of half-extents (hx, hy, hz) centred at s lies wholly inside the box of half-extents
// (bx, by, bz) centred at b; touching faces count as inside.
bool boxInside(float sx, float sy, float sz, double hx, double hy, double hz,
               float cx, float cy, float cz, double bx, double by, double bz);

// The three hit effects: a burst, then its sound.
void shieldHitEffect(float x, float y, float z);
void armourHitEffect(float x, float y, float z);
void destructionEffect(float x, float y, float z);

// Once per frame, after everything has moved: player bolts on enemies, enemy bolts on the player, and
// the player's ship ramming enemies, in that order.
void updateCollisions();
