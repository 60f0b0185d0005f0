// The sun: a photosphere of granulation cells with dark lanes between them, larger bright and dim
// mottling, bright faculae in the active latitudes and a few sunspots with dark umbrae and streaked
// penumbrae, all put through a glowing orange-to-yellow colour ramp.
#include <cmath>
#include <vector>

#include "pictures.h"

namespace {

constexpr std::uint32_t GRANULE_SEED = 31;
constexpr std::uint32_t MOTTLE_SEED = 32;
constexpr std::uint32_t FACULA_SEED = 33;
constexpr std::uint32_t FILAMENT_SEED = 34;
constexpr std::uint64_t SPOT_SEED = 0x73756e;   // the sunspot list
constexpr int SPOT_COUNT = 9;
constexpr double GRANULE_SCALE = 24.0;          // cells per radian: about 7 pixels across

struct Spot {
    Vec3 centre;
    double latitude, longitude;
    double umbra;   // radius in radians; the penumbra reaches 2.4 times as far
};

std::vector<Spot> placeSpots()
{
    Rng rng(SPOT_SEED);
    std::vector<Spot> spots;
    for (int i = 0; i < SPOT_COUNT; ++i) {
        // Spots keep to two bands either side of the equator; the first few near the middle of the map.
        const double band = rng.uniform(8.0, 28.0) * PI / 180.0;
        const double latitude = rng.uniform() < 0.5 ? band : -band;
        const double longitude = i < 4 ? rng.uniform(-0.7, 0.7) : rng.uniform(-PI, PI);
        const double umbra = rng.uniform(0.012, 0.035);
        spots.push_back({spherePoint(latitude, longitude), latitude, longitude, umbra});
    }
    return spots;
}

// Darkening by the spots at p, 1 where there is none; `facula` receives the brightening of the faculae
// that ring them.
double spotShade(const std::vector<Spot>& spots, Vec3 p, double& facula)
{
    double shade = 1.0;
    for (size_t i = 0; i < spots.size(); ++i) {
        const Spot& spot = spots[i];
        const double angle = std::acos(std::fmax(-1.0, std::fmin(1.0, dot(p, spot.centre))));
        const double d = angle / spot.umbra;
        if (d > 8.0)
            continue;
        const Vec3 east{std::cos(spot.longitude), 0.0, -std::sin(spot.longitude)};
        const Vec3 north{-std::sin(spot.latitude) * std::sin(spot.longitude), std::cos(spot.latitude),
                         -std::sin(spot.latitude) * std::cos(spot.longitude)};
        const double azimuth = std::atan2(dot(p, north), dot(p, east));
        // Penumbral filaments run outward from the umbra.
        const double filaments = valueNoise({std::cos(azimuth) * 14.0, std::sin(azimuth) * 14.0, i * 5.3}, FILAMENT_SEED);
        const double ragged = 2.4 + 0.3 * filaments;
        const double penumbra = 1.0 - smoothstep(ragged - 0.4, ragged, d);
        const double umbra = 1.0 - smoothstep(0.8, 1.1, d);
        shade *= mix(1.0, mix(0.62 + 0.1 * filaments, 0.18, umbra), penumbra);
        facula += 0.25 * smoothstep(2.0, 3.0, d) * (1.0 - smoothstep(3.5, 8.0, d));
    }
    return shade;
}

// Surface brightness (about 0..1.3) to colour: deep red-orange in the darkest umbra through orange to a
// pale yellow in the brightest faculae.
Colour glow(double intensity)
{
    struct Stop {
        double at;
        Colour colour;
    };
    static const Stop ramp[] = {
        {0.0, {0.22, 0.03, 0.0}},  {0.35, {0.62, 0.17, 0.01}}, {0.7, {0.97, 0.55, 0.06}},
        {0.9, {1.0, 0.74, 0.18}},  {1.05, {1.0, 0.87, 0.4}},   {1.3, {1.0, 0.97, 0.75}},
    };
    if (intensity <= ramp[0].at)
        return ramp[0].colour;
    for (size_t i = 1; i < sizeof ramp / sizeof ramp[0]; ++i)
        if (intensity < ramp[i].at)
            return mix(ramp[i - 1].colour, ramp[i].colour, (intensity - ramp[i - 1].at) / (ramp[i].at - ramp[i - 1].at));
    return ramp[sizeof ramp / sizeof ramp[0] - 1].colour;
}

}  // namespace

Image makeSunMap()
{
    const std::vector<Spot> spots = placeSpots();
    Image image(MAP_WIDTH, MAP_HEIGHT);
    for (int y = 0; y < MAP_HEIGHT; ++y) {
        const double degrees = std::fabs(mapLatitude(y)) * 180.0 / PI;
        const double activeBelt = smoothstep(45.0, 25.0, degrees) * smoothstep(3.0, 10.0, degrees);
        for (int x = 0; x < MAP_WIDTH; ++x) {
            const Vec3 p = mapPoint(x, y);
            // Granules: bright rising cells, dark lanes where the cooled gas sinks between them.
            const CellDistances cells = cellular(p * GRANULE_SCALE, GRANULE_SEED);
            const double lanes = smoothstep(0.0, 0.3, cells.second - cells.nearest);
            const double cellShade = (cells.cell & 0xffff) / 65535.0 - 0.5;
            double intensity = 0.78 + 0.14 * lanes + 0.1 * cellShade - 0.06 * cells.nearest;
            intensity += 0.15 * fbm(p * 4.0, 5, MOTTLE_SEED);
            double facula = activeBelt * smoothstep(0.25, 0.6, fbm(p * 6.0, 5, FACULA_SEED)) * 0.3;
            const double shade = spotShade(spots, p, facula);
            intensity = (intensity + facula) * shade;
            image.at(x, y) = glow(intensity);
        }
    }
    return image;
}
