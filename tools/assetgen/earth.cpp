// The earth: continents raised out of warped fractal noise, coloured by how warm and how wet each place is,
// deep blue oceans that pale over the shelves, polar ice, and wisps of cloud drawn out along the winds.
#include <algorithm>
#include <cmath>
#include <vector>

#include "pictures.h"

namespace {

constexpr std::uint32_t LAND_SEED = 21;
constexpr std::uint32_t WARP_SEED = 22;
constexpr std::uint32_t MOISTURE_SEED = 23;
constexpr std::uint32_t ICE_SEED = 24;
constexpr std::uint32_t CLOUD_SEED = 25;
constexpr std::uint32_t CLOUD_WARP_SEED = 26;
constexpr double LAND_FRACTION = 0.34;

const Colour DEEP_OCEAN{0.02, 0.06, 0.26};
const Colour SHELF_SEA{0.07, 0.27, 0.52};
const Colour RAINFOREST{0.09, 0.30, 0.08};
const Colour GRASSLAND{0.36, 0.50, 0.20};
const Colour STEPPE{0.56, 0.48, 0.29};
const Colour DESERT{0.84, 0.70, 0.46};
const Colour RED_DESERT{0.72, 0.46, 0.26};
const Colour MOUNTAIN{0.42, 0.36, 0.29};
const Colour TUNDRA{0.47, 0.47, 0.38};
const Colour ICE{0.92, 0.95, 0.98};
const Colour CLOUD{0.97, 0.97, 0.98};

// Elevation at p, sea level unknown: fractal noise whose coordinates are pushed about by other noise, so
// that coastlines twist and continents get ragged peninsulas instead of round blobs.
double elevationAt(Vec3 p)
{
    const Vec3 warp{fbm(p * 2.0, 4, WARP_SEED), fbm(p * 2.0, 4, WARP_SEED + 1), fbm(p * 2.0, 4, WARP_SEED + 2)};
    return fbm(p * 1.6 + warp * 0.55, 8, LAND_SEED);
}

// Cloud cover at latitude and point p, 0..1: noise stretched east-west like weather carried by the winds,
// densest along the equator and in the stormy middle latitudes, thin over the subtropical deserts.
double cloudAt(double latitude, Vec3 p)
{
    const Vec3 warp{fbm(p * 4.0, 3, CLOUD_WARP_SEED), fbm(p * 4.0, 3, CLOUD_WARP_SEED + 1), 0.0};
    const Vec3 stretched{p.x * 3.0 + warp.x * 0.5, p.y * 7.0 + warp.y * 0.5, p.z * 3.0 + warp.x * 0.5};
    const double noise = fbm(stretched, 7, CLOUD_SEED);
    const double degrees = std::fabs(latitude) * 180.0 / PI;
    const double belts = 0.25 * std::exp(-degrees * degrees / 80.0) + 0.2 * std::exp(-(degrees - 55.0) * (degrees - 55.0) / 150.0) -
                         0.15 * std::exp(-(degrees - 25.0) * (degrees - 25.0) / 60.0);
    return smoothstep(0.3, 0.9, noise + belts) * 0.75;
}

// Colour of dry land: hot wet lowlands are forest, hot dry ones desert, cold ones tundra, high ground
// bare rock.
Colour landColour(double latitude, double height, double moisture)
{
    const double degrees = std::fabs(latitude) * 180.0 / PI;
    // Wet along the equator and in the west-wind belts, dry under the subtropical highs.
    const double wetness = moisture + 0.45 * std::exp(-degrees * degrees / 150.0) -
                           0.45 * std::exp(-(degrees - 24.0) * (degrees - 24.0) / 90.0) +
                           0.15 * std::exp(-(degrees - 52.0) * (degrees - 52.0) / 120.0);
    const double warmth = 1.0 - degrees / 70.0 - height * 0.6;
    Colour colour = mix(DESERT, RED_DESERT, smoothstep(-0.2, 0.4, moisture * 2.0 - wetness));
    colour = mix(colour, STEPPE, smoothstep(-0.35, -0.05, wetness));
    colour = mix(colour, GRASSLAND, smoothstep(-0.05, 0.2, wetness));
    colour = mix(colour, RAINFOREST, smoothstep(0.2, 0.45, wetness) * smoothstep(0.35, 0.6, warmth));
    colour = mix(colour, TUNDRA, smoothstep(0.25, 0.05, warmth));
    colour = mix(colour, MOUNTAIN, smoothstep(0.42, 0.65, height));
    return mix(colour, ICE, smoothstep(0.72, 0.88, height) * 0.7);
}

}  // namespace

Image makeEarthMap()
{
    std::vector<double> elevation(static_cast<size_t>(MAP_WIDTH) * MAP_HEIGHT);
    for (int y = 0; y < MAP_HEIGHT; ++y)
        for (int x = 0; x < MAP_WIDTH; ++x)
            elevation[static_cast<size_t>(y) * MAP_WIDTH + x] = elevationAt(mapPoint(x, y));
    // Sea level is put where the chosen share of the map stays dry.
    std::vector<double> sorted = elevation;
    const auto seaIndex = sorted.begin() + static_cast<long>((1.0 - LAND_FRACTION) * sorted.size());
    std::nth_element(sorted.begin(), seaIndex, sorted.end());
    const double seaLevel = *seaIndex;

    Image image(MAP_WIDTH, MAP_HEIGHT);
    for (int y = 0; y < MAP_HEIGHT; ++y) {
        const double latitude = mapLatitude(y);
        const double rowCos = std::fmax(std::cos(latitude), 0.08);
        for (int x = 0; x < MAP_WIDTH; ++x) {
            const Vec3 p = mapPoint(x, y);
            const double height = elevation[static_cast<size_t>(y) * MAP_WIDTH + x] - seaLevel;
            Colour colour;
            if (height < 0.0) {
                colour = mix(SHELF_SEA, DEEP_OCEAN, smoothstep(0.0, 0.12, -height));
            } else {
                const double moisture = fbm(p * 3.0, 5, MOISTURE_SEED) * 0.5;
                colour = landColour(latitude, height, moisture);
                // Relief lit from the north-west, faint, so ranges read as ranges.
                const int east = (x + 1) % MAP_WIDTH, west = (x + MAP_WIDTH - 1) % MAP_WIDTH;
                const int north = std::max(0, y - 1), south = std::min(MAP_HEIGHT - 1, y + 1);
                const double slopeEast = (elevation[static_cast<size_t>(y) * MAP_WIDTH + east] -
                                          elevation[static_cast<size_t>(y) * MAP_WIDTH + west]) / rowCos;
                const double slopeNorth = elevation[static_cast<size_t>(north) * MAP_WIDTH + x] -
                                          elevation[static_cast<size_t>(south) * MAP_WIDTH + x];
                colour = colour * std::clamp(1.0 + 5.0 * (slopeNorth - slopeEast), 0.85, 1.15);
            }
            // Polar ice: caps on sea and land beyond about 68 degrees, with ragged edges.
            const double degrees = std::fabs(latitude) * 180.0 / PI;
            const double iceEdge = 68.0 + 9.0 * fbm(p * 9.0, 5, ICE_SEED) + (height > 0.0 ? -6.0 : 0.0);
            colour = mix(colour, ICE, smoothstep(iceEdge - 1.5, iceEdge + 1.5, degrees));
            colour = mix(colour, CLOUD, cloudAt(latitude, p));
            image.at(x, y) = colour;
        }
    }
    return image;
}
