// The moon: a height field of gentle relief and thousands of craters, shaded by a low sun in the west with
// cast shadows, over an albedo of bright highland regolith and dark maria.
#include <algorithm>
#include <cmath>
#include <vector>

#include "pictures.h"

namespace {

constexpr std::uint32_t MARIA_SEED = 11;
constexpr std::uint32_t RELIEF_SEED = 12;
constexpr std::uint32_t SPECKLE_SEED = 13;
constexpr std::uint32_t RAY_SEED = 14;
constexpr std::uint64_t CRATER_SEED = 0x6d6f6f6e;   // the crater list

constexpr int CRATER_COUNT = 2600;
constexpr double SMALLEST_CRATER = 1.6;   // radius in pixels
constexpr double LARGEST_CRATER = 48.0;
constexpr int RAYED_CRATERS = 4;           // young craters with bright rays, the largest few below 24 px
constexpr double SUN_ELEVATION = 0.42;     // radians above the horizon, light from the west
constexpr double PIXEL_ANGLE = PI / MAP_HEIGHT;

// How much of the surface at p belongs to a mare, 0..1.
double mariaAt(Vec3 p)
{
    return smoothstep(0.0, 0.2, fbm(p * 1.7, 5, MARIA_SEED));
}

struct Crater {
    Vec3 centre;
    double latitude, longitude;
    double radius;      // pixels
    double freshness;   // 0 for worn old craters, 1 for bright young ones
    bool rayed;
};

// Height of a crater's profile at d crater radii from its centre, in pixels: a bowl, a raised rim with a
// sharp crest and an ejecta blanket that dies away by 2.5 radii; large craters have flat floors and a
// central peak.
double craterProfile(double d, double radius)
{
    const double depth = radius * mix(0.42, 0.2, smoothstep(4.0, 40.0, radius));
    const double rim = depth * 0.35;
    if (d < 1.0) {
        double bowl = depth * (d * d - 1.0);
        if (radius > 14.0)
            bowl = std::fmax(bowl, -0.7 * depth);
        double height = bowl + rim * d * d * d * d;
        if (radius > 20.0)
            height += 0.25 * depth * std::exp(-(d / 0.16) * (d / 0.16));
        return height;
    }
    return rim / (d * d * d * d) * (1.0 - smoothstep(1.8, 2.5, d));
}

std::vector<Crater> placeCraters()
{
    Rng rng(CRATER_SEED);
    std::vector<Crater> craters;
    while (static_cast<int>(craters.size()) < CRATER_COUNT) {
        // Pareto sizes: every halving of the radius brings four times as many craters.
        const double radius = SMALLEST_CRATER / std::sqrt(1.0 - rng.uniform());
        const double latitude = std::asin(rng.signedUnit());
        const double longitude = rng.uniform(-PI, PI);
        const double keep = rng.uniform();
        const double freshness = std::pow(rng.uniform(), 3.0);
        if (radius > LARGEST_CRATER)
            continue;
        const Vec3 centre = spherePoint(latitude, longitude);
        // The maria are younger lava plains: most craters they would hold were flooded.
        if (keep < 0.9 * mariaAt(centre))
            continue;
        craters.push_back({centre, latitude, longitude, radius, freshness, false});
    }
    int rayed = 0;
    for (Crater& crater : craters) {
        if (rayed < RAYED_CRATERS && crater.radius > 9.0 && crater.radius < 24.0) {
            crater.rayed = true;
            crater.freshness = 1.0;
            ++rayed;
        }
    }
    return craters;
}

struct Surface {
    std::vector<double> height;   // pixels
    std::vector<double> albedo;   // 0..1
    double& heightAt(int x, int y) { return height[static_cast<size_t>(y) * MAP_WIDTH + x]; }
    double& albedoAt(int x, int y) { return albedo[static_cast<size_t>(y) * MAP_WIDTH + x]; }
};

// Brightness of the rays of a young crater toward map point q, at d radii from the centre.
double rayBrightness(const Crater& crater, Vec3 q, double d, std::uint32_t seed)
{
    if (d < 1.0 || d > 12.0)
        return 0.0;
    // Azimuth of q around the crater in the local east/north frame.
    const Vec3 east{std::cos(crater.longitude), 0.0, -std::sin(crater.longitude)};
    const Vec3 north{-std::sin(crater.latitude) * std::sin(crater.longitude), std::cos(crater.latitude),
                     -std::sin(crater.latitude) * std::cos(crater.longitude)};
    const double azimuth = std::atan2(dot(q, north), dot(q, east));
    const double streak = valueNoise({std::cos(azimuth) * 9.0, std::sin(azimuth) * 9.0, seed * 3.7}, RAY_SEED);
    return smoothstep(0.2, 0.75, streak) * std::exp(-(d - 1.0) / 3.5);
}

// Cuts one crater into the surface; a new crater erases most of the older relief inside its rim.
void stampCrater(Surface& surface, const Crater& crater, std::uint32_t index)
{
    const double reach = (crater.rayed ? 12.0 : 2.5) * crater.radius * PIXEL_ANGLE;
    const double radiusAngle = crater.radius * PIXEL_ANGLE;
    const int top = std::max(0, static_cast<int>((PI / 2.0 - crater.latitude - reach) / PIXEL_ANGLE));
    const int bottom = std::min(MAP_HEIGHT - 1, static_cast<int>((PI / 2.0 - crater.latitude + reach) / PIXEL_ANGLE) + 1);
    const int centreColumn = static_cast<int>((crater.longitude + PI) / (2.0 * PI) * MAP_WIDTH);
    for (int y = top; y <= bottom; ++y) {
        const double rowCos = std::fmax(std::cos(mapLatitude(y)), 1e-3);
        const int halfWidth = std::min(MAP_WIDTH / 2, static_cast<int>(reach / PIXEL_ANGLE / rowCos) + 2);
        // Near a pole the span can wrap the whole row: each column is still visited once.
        const int span = std::min(2 * halfWidth + 1, MAP_WIDTH);
        for (int step = 0; step < span; ++step) {
            const int column = centreColumn - halfWidth + step;
            const int x = (column % MAP_WIDTH + MAP_WIDTH) % MAP_WIDTH;
            const Vec3 q = mapPoint(x, y);
            const double angle = std::acos(std::fmax(-1.0, std::fmin(1.0, dot(q, crater.centre))));
            const double d = angle / radiusAngle;
            if (d < 2.5) {
                const double inside = 1.0 - smoothstep(0.75, 1.05, d);
                double& height = surface.heightAt(x, y);
                height = height * (1.0 - 0.85 * inside) + craterProfile(d, crater.radius);
                // Young craters throw out bright fresh rock around their rims.
                const double ejecta = smoothstep(0.8, 1.0, d) * (1.0 - smoothstep(1.0, 2.2, d));
                surface.albedoAt(x, y) += 0.12 * crater.freshness * ejecta;
            }
            if (crater.rayed)
                surface.albedoAt(x, y) += 0.16 * rayBrightness(crater, q, d, index);
        }
    }
}

}  // namespace

Image makeMoonMap()
{
    Surface surface{std::vector<double>(static_cast<size_t>(MAP_WIDTH) * MAP_HEIGHT),
                    std::vector<double>(static_cast<size_t>(MAP_WIDTH) * MAP_HEIGHT)};
    for (int y = 0; y < MAP_HEIGHT; ++y) {
        for (int x = 0; x < MAP_WIDTH; ++x) {
            const Vec3 p = mapPoint(x, y);
            const double maria = mariaAt(p);
            surface.albedoAt(x, y) = mix(0.7, 0.3, maria) + 0.06 * fbm(p * 14.0, 4, SPECKLE_SEED) +
                                     0.03 * fbm(p * 60.0, 3, SPECKLE_SEED + 7);
            // The highlands are rough, the lava plains of the maria nearly flat.
            surface.heightAt(x, y) = 2.5 * fbm(p * 9.0, 7, RELIEF_SEED) * (1.0 - 0.7 * maria);
        }
    }
    const std::vector<Crater> craters = placeCraters();
    for (size_t i = 0; i < craters.size(); ++i)
        stampCrater(surface, craters[i], static_cast<std::uint32_t>(i));

    Image image(MAP_WIDTH, MAP_HEIGHT);
    const double dropPerPixel = std::tan(SUN_ELEVATION);
    const Vec3 toSun{-std::cos(SUN_ELEVATION), 0.0, std::sin(SUN_ELEVATION)};
    for (int y = 0; y < MAP_HEIGHT; ++y) {
        // Ground width of a pixel shrinks toward the poles; a floor keeps the slopes there finite.
        const double rowCos = std::fmax(std::cos(mapLatitude(y)), 0.08);
        const int north = std::max(0, y - 1), south = std::min(MAP_HEIGHT - 1, y + 1);
        // The sun's rays cross the row from west to east: a point lower than the ray grazing the last peak
        // lies in shadow. Two laps round the row let the shadows cross the map's edge.
        double ray = -1e9;
        std::vector<double> shadow(MAP_WIDTH, 0.0);
        for (int lap = 0; lap < 2; ++lap) {
            for (int x = 0; x < MAP_WIDTH; ++x) {
                ray -= dropPerPixel * rowCos;
                const double height = surface.heightAt(x, y);
                shadow[x] = smoothstep(0.0, 0.8, ray - height);
                ray = std::fmax(ray, height);
            }
        }
        for (int x = 0; x < MAP_WIDTH; ++x) {
            const int west = (x + MAP_WIDTH - 1) % MAP_WIDTH, east = (x + 1) % MAP_WIDTH;
            const double slopeEast = (surface.heightAt(east, y) - surface.heightAt(west, y)) / (2.0 * rowCos);
            const double slopeNorth = (surface.heightAt(x, north) - surface.heightAt(x, south)) / 2.0;
            const Vec3 normal = Vec3{-slopeEast, -slopeNorth, 1.0} *
                                (1.0 / std::sqrt(slopeEast * slopeEast + slopeNorth * slopeNorth + 1.0));
            const double lambert = std::fmax(0.0, dot(normal, toSun)) / std::sin(SUN_ELEVATION);
            const double light = 0.2 + 0.8 * std::fmin(lambert, 1.7) * (1.0 - 0.85 * shadow[x]);
            const double grey = surface.albedoAt(x, y) * light * 0.85;
            // Regolith is not quite neutral: a faint warm cast.
            image.at(x, y) = Colour{grey * 1.0, grey * 0.98, grey * 0.94};
        }
    }
    return image;
}
