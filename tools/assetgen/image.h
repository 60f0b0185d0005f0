// A picture in floating-point RGB, the map projection that the planet textures share, and the JPEG
// writer.
#pragma once

#include <string>
#include <vector>

#include "noise.h"

// Every planet texture is a 1024 x 512 map of a whole sphere: longitude runs across, latitude down.
constexpr int MAP_WIDTH = 1024;
constexpr int MAP_HEIGHT = 512;

struct Colour {
    double r, g, b;
};

inline Colour operator+(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Colour operator*(Colour c, double s) { return {c.r * s, c.g * s, c.b * s}; }
inline Colour mix(Colour a, Colour b, double t) { return a * (1.0 - t) + b * t; }

struct Image {
    int width, height;
    std::vector<Colour> pixels;   // row by row from the top, each channel 0..1

    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, Colour{0, 0, 0}) {}
    Colour& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Latitude of the centre of map row y, +pi/2 at the top.
double mapLatitude(int y);
// Longitude of the centre of map column x, -pi at the left edge.
double mapLongitude(int x);
// The point of the unit sphere that map pixel (x, y) shows; noise sampled there has no seam and no pinch.
Vec3 mapPoint(int x, int y);
// The point of the unit sphere at a latitude and longitude.
Vec3 spherePoint(double latitude, double longitude);

// Writes the picture as a baseline JPEG (channels clamped to 0..1); stops the program on failure.
void writeJpeg(const std::string& path, const Image& image, int quality);
