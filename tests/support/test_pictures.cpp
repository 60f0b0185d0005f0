/*
 * Builds JPEG pictures in memory with libjpeg: compress sets up a compressor that writes into a
 * buffer the library allocates, applies the options of the requested kind, and fills each scanline
 * from a sample function. It then copies the result into a vector and frees the buffer. makeJpeg
 * and makeTwoToneJpeg each supply only the sample function.
 */
#include "support/test_pictures.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <jpeglib.h>

namespace {

// A JPEG of the given kind whose sample i of row y is value(i, y).
std::vector<unsigned char> compress(int width, int height, int components, JpegKind kind,
                                    const std::function<unsigned char(size_t, unsigned)>& value)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    // The colour space must be set before jpeg_set_defaults, which reads it.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    // The options for each kind come after the defaults, which would otherwise reset them.
    if (kind == JPEG_PROGRESSIVE)
        jpeg_simple_progression(&info);
    info.arith_code = kind == JPEG_ARITHMETIC;
    if (kind == JPEG_WIDE_TABLES)
        jpeg_set_quality(&info, 20, FALSE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * components);
    while (info.next_scanline < info.image_height) {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = value(i, info.next_scanline);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // Copied out before the compressor is destroyed; the library's buffer is released with free.
    std::vector<unsigned char> jpeg(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return jpeg;
}

}  // namespace

std::vector<unsigned char> makeJpeg(int width, int height, int components, JpegKind kind)
{
    // Each sample wraps modulo 256: for example, i = 40 in row y = 10 gives 310, which stores as
    // 54.
    return compress(width, height, components, kind,
                    [](size_t i, unsigned y) { return static_cast<unsigned char>(i * 7 + y * 3); });
}

std::vector<unsigned char> makeTwoToneJpeg(int width, int height)
{
    // With a height of 64, rows 0 to 31 are black and rows 32 to 63 are white.
    return compress(width, height, 3, JPEG_BASELINE,
                    [height](size_t, unsigned y) { return static_cast<unsigned char>(y < unsigned(height) / 2 ? 0 : 255); });
}
