// JPEG pictures made on the spot with libjpeg-turbo, in the kinds the texture check must tell apart.
#pragma once

#include <vector>

enum JpegKind {
    JPEG_BASELINE,     // what SOIL reads: sequential, Huffman-coded
    JPEG_PROGRESSIVE,  // valid, but SOIL's decoder cannot read it
    JPEG_ARITHMETIC,   // valid, arithmetic-coded: neither can it read this
    JPEG_WIDE_TABLES,  // valid, baseline, but at a quality so low that its quantisation tables have 16-bit
                       // entries (as `cjpeg -quality 20` writes it): SOIL calls it corrupt
};

// A gradient picture of the given sides; one component is grey, three RGB, four CMYK.
std::vector<unsigned char> makeJpeg(int width, int height, int components, JpegKind kind = JPEG_BASELINE);

// An RGB picture black in its top half and white in its bottom half; a height that is a multiple of 32
// puts the edge between JPEG's blocks, so both halves decode flat.
std::vector<unsigned char> makeTwoToneJpeg(int width, int height);
