/*
 * Deterministic random numbers and noise. Rng::next scrambles a counter, and the uniform variants
 * build on it in turn. hashLattice turns an integer lattice point and a seed into bits. valueNoise
 * blends the hashed values at a cell's eight corners, fbm sums octaves of it, and cellular uses
 * the same hash to place one feature point per cell.
 */
#include "noise.h"

#include <cmath>

std::uint64_t Rng::next()
{
    // The state moves by a fixed step on each call and only a scrambled copy is returned, so two
    // Rng objects with the same seed give the same sequence.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform()
{
    // Keeping the top 53 bits and dividing by 2^53 gives evenly spaced values from 0 up to but
    // never reaching 1, each exactly representable as a double.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::uniform(double low, double high)
{
    return low + (high - low) * uniform();
}

double Rng::signedUnit()
{
    return uniform(-1.0, 1.0);
}

namespace {

// Mixes a lattice point and a seed into 32 well-scattered bits.
std::uint32_t hashLattice(int x, int y, int z, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x9E3779B1u;
    // Each coordinate is multiplied and rotated in before the next one is mixed, so swapping x and
    // y changes the hash; negative coordinates wrap to large unsigned values and hash like any
    // others.
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(z) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

double latticeValue(int x, int y, int z, std::uint32_t seed)
{
    // Maps hash 0 to -1 and the largest 32-bit value to 1.
    return hashLattice(x, y, z, seed) * (2.0 / 4294967295.0) - 1.0;
}

// Quintic fade: flat at both ends, so the noise has no creases along the lattice lines.
double fade(double t)
{
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

}  // namespace

double valueNoise(Vec3 p, std::uint32_t seed)
{
    const double fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
    // floor rather than truncation, so a coordinate of -0.5 lands in cell -1 with fraction 0.5,
    // not in cell 0.
    const int x = static_cast<int>(fx), y = static_cast<int>(fy), z = static_cast<int>(fz);
    const double u = fade(p.x - fx), v = fade(p.y - fy), w = fade(p.z - fz);
    double corners[2][2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k)
                corners[i][j][k] = latticeValue(x + i, y + j, z + k, seed);
    const double x00 = mix(corners[0][0][0], corners[1][0][0], u);
    const double x10 = mix(corners[0][1][0], corners[1][1][0], u);
    const double x01 = mix(corners[0][0][1], corners[1][0][1], u);
    const double x11 = mix(corners[0][1][1], corners[1][1][1], u);
    // Trilinear blend. At an integer point u, v and w are 0, and the result is exactly that
    // corner's lattice value.
    return mix(mix(x00, x10, v), mix(x01, x11, v), w);
}

double fbm(Vec3 p, int octaves, std::uint32_t seed)
{
    double sum = 0.0, weight = 1.0, total = 0.0;
    for (int octave = 0; octave < octaves; ++octave) {
        // Each octave takes its own seed, 101 apart, so the octaves are unrelated fields.
        sum += weight * valueNoise(p, seed + static_cast<std::uint32_t>(octave) * 101u);
        total += weight;
        weight *= 0.5;
        // A small offset per octave keeps the lattice points of successive octaves from lining up.
        p = p * 2.0 + Vec3{17.31, -9.77, 5.13};
    }
    // Dividing by the summed weights bounds the result by 1 before the 1.6 stretch, so it stays
    // within -1.6..1.6. With octaves below 1 the total is 0 and the result is NaN.
    return sum / total * 1.6;
}

CellDistances cellular(Vec3 p, std::uint32_t seed)
{
    const double fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
    const int x = static_cast<int>(fx), y = static_cast<int>(fy), z = static_cast<int>(fz);
    CellDistances result{1e9, 1e9, 0};
    for (int i = -1; i <= 1; ++i) {
        for (int j = -1; j <= 1; ++j) {
            for (int k = -1; k <= 1; ++k) {
                // All 27 cells around p's own cell are searched, each holding one feature point.
                const std::uint32_t h = hashLattice(x + i, y + j, z + k, seed);
                // Three further hashes place the feature point anywhere inside its cell.
                const Vec3 point{fx + i + hashLattice(static_cast<int>(h), 1, 0, seed) / 4294967296.0,
                                 fy + j + hashLattice(static_cast<int>(h), 2, 0, seed) / 4294967296.0,
                                 fz + k + hashLattice(static_cast<int>(h), 3, 0, seed) / 4294967296.0};
                const Vec3 d{point.x - p.x, point.y - p.y, point.z - p.z};
                const double distance = std::sqrt(dot(d, d));
                // A new nearest point pushes the old nearest into second place; the first cell
                // checked always beats the 1e9 starting distances.
                if (distance < result.nearest) {
                    result.second = result.nearest;
                    result.nearest = distance;
                    result.cell = h;
                } else if (distance < result.second) {
                    result.second = distance;
                }
            }
        }
    }
    return result;
}

double smoothstep(double edge0, double edge1, double x)
{
    double t = (x - edge0) / (edge1 - edge0);
    // Clamping keeps the step flat outside the edges. edge0 may exceed edge1, as in smoothstep(45,
    // 25, x), which gives 1 at x = 25 and 0 at x = 45.
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    return t * t * (3.0 - 2.0 * t);
}
