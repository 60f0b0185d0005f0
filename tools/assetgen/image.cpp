/*
 * Turns the columns and rows of a longitude–latitude map into angles and points on the unit
 * sphere, and writes an Image of floating-point colours to disk as an RGB JPEG. mapPoint joins the
 * two angle functions with spherePoint. writeJpeg turns each channel into a byte one row at a
 * time, and exits the program if the file cannot be opened or closed.
 */
#include "image.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

double mapLatitude(int y)
{
    // Each row is sampled at its centre, so no row lies on a pole; with 4 rows, row 0 sits at PI/2
    // - PI/8, which is 67.5 degrees.
    return PI / 2.0 - (y + 0.5) * PI / MAP_HEIGHT;
}

double mapLongitude(int x)
{
    return (x + 0.5) * 2.0 * PI / MAP_WIDTH - PI;
}

Vec3 spherePoint(double latitude, double longitude)
{
    // The y axis points to the north pole, and longitude 0 lies along +z.
    return {std::cos(latitude) * std::sin(longitude), std::sin(latitude), std::cos(latitude) * std::cos(longitude)};
}

Vec3 mapPoint(int x, int y)
{
    return spherePoint(mapLatitude(y), mapLongitude(x));
}

namespace {

unsigned char toByte(double channel)
{
    const double clamped = channel < 0.0 ? 0.0 : (channel > 1.0 ? 1.0 : channel);
    // A channel of 0.5 gives 127.5, which lround takes to 128.
    return static_cast<unsigned char>(std::lround(clamped * 255.0));
}

}  // namespace

void writeJpeg(const std::string& path, const Image& image, int quality)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        std::exit(1);
    }
    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    jpeg_stdio_dest(&compressor, file);
    compressor.image_width = static_cast<JDIMENSION>(image.width);
    compressor.image_height = static_cast<JDIMENSION>(image.height);
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, quality, TRUE);
    // The exact integer transform gives the same bytes whichever SIMD path the library picks.
    compressor.dct_method = JDCT_ISLOW;
    compressor.optimize_coding = TRUE;
    jpeg_start_compress(&compressor, TRUE);

    // A single row buffer is reused, refilled each time for the scanline libjpeg asks for next.
    std::vector<unsigned char> row(static_cast<size_t>(image.width) * 3);
    while (compressor.next_scanline < compressor.image_height) {
        const int y = static_cast<int>(compressor.next_scanline);
        for (int x = 0; x < image.width; ++x) {
            const Colour& c = image.pixels[static_cast<size_t>(y) * image.width + x];
            row[3 * x] = toByte(c.r);
            row[3 * x + 1] = toByte(c.g);
            row[3 * x + 2] = toByte(c.b);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&compressor, rows, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    if (std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
}
