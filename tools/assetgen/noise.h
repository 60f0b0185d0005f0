// Small deterministic noise helpers shared by the pictures and the sounds: a seeded random sequence, value
// noise and its fractal sum (fBm) in three dimensions, and cellular noise for the sun's granules.
#pragma once

#include <cstdint>

constexpr double PI = 3.14159265358979323846;

// A fixed-seed random sequence (SplitMix64): the same seed gives the same numbers on every machine.
struct Rng {
    std::uint64_t state;

    explicit Rng(std::uint64_t seed) : state(seed) {}
    std::uint64_t next();
    double uniform();                          // [0, 1)
    double uniform(double low, double high);   // [low, high)
    double signedUnit();                       // [-1, 1)
};

struct Vec3 {
    double x, y, z;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Smooth value noise in [-1, 1] on the integer lattice; each seed is an unrelated field.
double valueNoise(Vec3 p, std::uint32_t seed);

// Fractal sum of octaves of value noise, each twice the frequency and half the weight of the one before,
// scaled back to about [-1, 1].
double fbm(Vec3 p, int octaves, std::uint32_t seed);

// Distances from p to its nearest and second-nearest feature points, one feature point per lattice cell;
// `cell` receives a hash of the nearest point's cell, to give each cell a colour of its own.
struct CellDistances {
    double nearest, second;
    std::uint32_t cell;
};
CellDistances cellular(Vec3 p, std::uint32_t seed);

// Hermite step from 0 at edge0 to 1 at edge1.
double smoothstep(double edge0, double edge1, double x);

inline double mix(double a, double b, double t) { return a + (b - a) * t; }
