// A fingerprint of the whole game state, and the few numbers a person reads beside it.
#pragma once

#include <cstdint>
#include <cstdio>

// FNV-1a (64 bit) over every field of `game`, field by field in declaration order, except the GL handles
// (textures and quadric), which differ from run to run and machine to machine. Padding is never read.
uint64_t stateDigest();

// Checks that the digest's field table still covers the whole of GameState: every byte is either a
// listed field or padding too small to hold a field. Returns nullptr when it does, else the name of the
// field after which something unlisted lies (or "end" for the tail).
const char* digestCoverageGap();

// The readable numbers of the digest line.
struct StateSummary {
    int32_t level, score, shields, armour, energy;
    int lasers, enemies, enemyLasers, particles;
    bool gameOver, paused;
};
StateSummary summarizeState();

// Numbers the driver itself keeps while it plays: enemies destroyed and enemies escaped since the replay
// began, and the sounds the game asked for.
struct ReplayTally {
    long kills = 0;
    long escapes = 0;
};

// Prints "frame N: digest <hex> level .. score .. kills .. ..." on one line.
void printDigestLine(FILE* out, long frame, const ReplayTally& tally);
