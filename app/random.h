// The game's one source of randomness: whole numbers 0..32767 from a generator that is never seeded,
// so every run of the game sees the same sequence.
#pragma once

constexpr int RANDOM_MAX = 32767;

// Next value of the sequence, 0..32767.
int gameRand();

// low + (high - low + 1) * r / 32768, in [low, high + 1).
float randomFloat(int low, int high);

// low + ((high - low + 1) * r) / 32768 in whole numbers, low..high.
int randomInt(int low, int high);

// Puts the sequence back where a fresh process starts it. The game never calls this; tests and the
// replay driver do, to compare runs within one process.
void resetRandom();
