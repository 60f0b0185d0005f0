#include "platform/icon_art.h"

#include <algorithm>
#include <cmath>

namespace {

// The icon is laid out on a unit square, x to the right and y downward, whatever its size in pixels.
constexpr double PLANET_CENTRE = 0.5;
constexpr double PLANET_RADIUS = 0.44;
// Two of the player's bolts fly side by side across the lower right of the planet, each from its fading
// tail to its bright head, up and to the right.
struct Bolt {
    double tailX, tailY, headX, headY;
};
constexpr Bolt BOLTS[] = {{0.40, 0.80, 0.74, 0.46}, {0.58, 0.90, 0.90, 0.58}};
constexpr double BOLT_CORE_RADIUS = 0.028;
constexpr double BOLT_GLOW_RADIUS = 0.12;
// Samples per pixel along each axis: enough for a smooth rim and bolt at 16 pixels.
constexpr int SAMPLES = 4;

struct Colour {
    double r, g, b;
};

Colour mix(Colour a, Colour b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

double smoothstep(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// A fixed lattice of values in [0, 1): the same on every machine and every run.
double latticeValue(int x, int y, int z)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^
                      static_cast<std::uint32_t>(z) * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return (h & 0xffffff) / double(0x1000000);
}

// Smoothly interpolated lattice noise in three dimensions, so the continents wrap round the globe.
double valueNoise(double x, double y, double z)
{
    const double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    const double tx = smoothstep(0, 1, x - fx), ty = smoothstep(0, 1, y - fy), tz = smoothstep(0, 1, z - fz);
    double corners[2][2];
    for (int dz = 0; dz < 2; ++dz)
        for (int dy = 0; dy < 2; ++dy) {
            const double a = latticeValue(ix, iy + dy, iz + dz);
            const double b = latticeValue(ix + 1, iy + dy, iz + dz);
            corners[dz][dy] = a + (b - a) * tx;
        }
    const double near = corners[0][0] + (corners[0][1] - corners[0][0]) * ty;
    const double far = corners[1][0] + (corners[1][1] - corners[1][0]) * ty;
    return near + (far - near) * tz;
}

// Octaves of noise; small icons take fewer, since detail finer than a pixel only turns to mud.
double fractalNoise(double x, double y, double z, int octaves)
{
    double sum = 0, amplitude = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += valueNoise(x, y, z) * amplitude;
        total += amplitude;
        amplitude *= 0.5;
        x *= 2.03;
        y *= 2.03;
        z *= 2.03;
    }
    return sum / total;
}

// One sample, premultiplied: colour already scaled by its coverage.
struct Sample {
    double r, g, b, a;
};

// The planet at a point of the unit square: oceans, land, ice and cloud on a globe lit from the upper left,
// with a blue haze of atmosphere round the rim.
Sample planetAt(double x, double y, int octaves)
{
    const double dx = (x - PLANET_CENTRE) / PLANET_RADIUS;
    const double dy = (PLANET_CENTRE - y) / PLANET_RADIUS;
    const double d2 = dx * dx + dy * dy;
    if (d2 >= 1)
        return {0, 0, 0, 0};
    const double nz = std::sqrt(1 - d2);

    // The globe turned so that a continent faces the light, its axis tipped a little.
    const double tilt = 0.35, spin = 2.2;
    const double tx = dx * std::cos(tilt) - dy * std::sin(tilt);
    const double ty = dx * std::sin(tilt) + dy * std::cos(tilt);
    const double px = tx * std::cos(spin) + nz * std::sin(spin);
    const double pz = -tx * std::sin(spin) + nz * std::cos(spin);
    const double py = ty;

    const double height = fractalNoise(px * 1.6 + 7.1, py * 1.6 + 3.3, pz * 1.6 + 1.7, octaves);
    const double cloud = fractalNoise(px * 2.4 + 21.0, py * 4.0 + 5.0, pz * 2.4 + 11.0, octaves);

    const Colour deepSea{0.03, 0.13, 0.38}, shallowSea{0.09, 0.36, 0.62};
    const Colour lowland{0.18, 0.46, 0.16}, upland{0.50, 0.44, 0.24}, ice{0.90, 0.94, 0.98};
    const double shore = 0.52;
    const bool sea = height < shore;
    Colour surface = sea ? mix(deepSea, shallowSea, smoothstep(shore - 0.14, shore, height))
                         : mix(lowland, upland, smoothstep(shore + 0.02, shore + 0.16, height));
    const double latitude = std::abs(py);
    surface = mix(surface, ice, smoothstep(0.80, 0.86, latitude + (height - 0.5) * 0.3));
    surface = mix(surface, Colour{0.97, 0.98, 1.0}, smoothstep(0.56, 0.72, cloud) * 0.85);

    // Light from the upper left and a little in front; a soft terminator, a glint on open sea.
    const double lx = -0.45, ly = 0.45, lz = 0.77;
    const double facing = dx * lx + dy * ly + nz * lz;
    const double lit = smoothstep(-0.15, 0.45, facing) * std::max(0.0, facing + 0.15) / 1.15;
    const double brightness = 0.06 + 1.25 * lit;
    Colour shade{surface.r * brightness, surface.g * brightness, surface.b * brightness};
    if (sea) {
        const double hx = lx, hy = ly, hz = lz + 1;
        const double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
        const double glint = std::pow(std::max(0.0, (dx * hx + dy * hy + nz * hz) / hl), 60) * 0.6;
        shade = {shade.r + glint, shade.g + glint, shade.b + glint};
    }
    const double rim = std::pow(1 - nz, 2.5) * (0.25 + 0.75 * smoothstep(-0.35, 0.4, facing));
    shade = mix(shade, Colour{0.40, 0.70, 1.0}, std::min(1.0, rim * 1.1));
    return {std::min(1.0, shade.r), std::min(1.0, shade.g), std::min(1.0, shade.b), 1};
}

// One bolt at a point: a white-hot core in a cyan glow, thinning and fading toward its tail.
Sample boltAt(const Bolt& bolt, double x, double y)
{
    const double ax = bolt.headX - bolt.tailX, ay = bolt.headY - bolt.tailY;
    const double along = std::clamp(((x - bolt.tailX) * ax + (y - bolt.tailY) * ay) / (ax * ax + ay * ay), 0.0, 1.0);
    const double ox = x - (bolt.tailX + ax * along), oy = y - (bolt.tailY + ay * along);
    const double distance = std::sqrt(ox * ox + oy * oy);
    const double taper = 0.35 + 0.65 * along;
    const double core = distance < BOLT_CORE_RADIUS * taper ? smoothstep(0.0, 0.3, along) : 0;
    const double reach = 1 - distance / (BOLT_GLOW_RADIUS * taper);
    const double glow = reach > 0 ? reach * reach * 1.0 * smoothstep(0.0, 0.7, along) : 0;
    const Colour cyan{0.0, 0.85, 1.0}, hot{0.70, 1.0, 1.0};
    const double a = std::min(1.0, core + glow * (1 - core));
    return {cyan.r * glow + hot.r * core, cyan.g * glow + hot.g * core, cyan.b * glow + hot.b * core, a};
}

// Both bolts, the glow of one adding to the other's.
Sample boltsAt(double x, double y)
{
    Sample sum{0, 0, 0, 0};
    for (const Bolt& bolt : BOLTS) {
        const Sample one = boltAt(bolt, x, y);
        sum = {sum.r + one.r, sum.g + one.g, sum.b + one.b, sum.a + one.a * (1 - sum.a)};
    }
    return sum;
}

std::uint32_t toByte(double value)
{
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

}  // namespace

void paintIcon(int size, std::uint32_t* pixels)
{
    int octaves = 2;
    for (int s = size; s > 16 && octaves < 6; s /= 2)
        ++octaves;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            Sample sum{0, 0, 0, 0};
            for (int sy = 0; sy < SAMPLES; ++sy) {
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    const double x = (column + (sx + 0.5) / SAMPLES) / size;
                    const double y = (row + (sy + 0.5) / SAMPLES) / size;
                    const Sample planet = planetAt(x, y, octaves);
                    const Sample bolt = boltsAt(x, y);
                    // The glow adds light over the planet, and is its own cover beyond it.
                    sum.r += std::min(1.0, planet.r + bolt.r);
                    sum.g += std::min(1.0, planet.g + bolt.g);
                    sum.b += std::min(1.0, planet.b + bolt.b);
                    sum.a += planet.a + bolt.a * (1 - planet.a);
                }
            }
            constexpr double count = SAMPLES * SAMPLES;
            const double alpha = sum.a / count;
            std::uint32_t pixel = 0;
            if (toByte(alpha) > 0) {
                pixel = toByte(alpha) << 24 | toByte(sum.r / count / alpha) << 16 |
                        toByte(sum.g / count / alpha) << 8 | toByte(sum.b / count / alpha);
            }
            pixels[row * size + column] = pixel;
        }
    }
}
