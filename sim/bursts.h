// Explosion bursts: runs of particles in the shared pool.
#pragma once

enum BurstKind {
    BURST_SHIELD_HIT = 0,   // 100 particles, violet then cyan, 100 frames
    BURST_ARMOUR_HIT = 1,   // 200 particles, orange then yellow, 100 frames
    BURST_DESTRUCTION = 2,  // 300 particles, orange then yellow, 1000 frames
};

// Starts a burst of the given kind at (x, y, z). It always gets its full run of slots, overwriting live
// particles when the pool is short.
void spawnBurst(float x, float y, float z, int kind);
