// Planet pictures to textures: decoding a picture's bytes to pixels, and making a texture of the pixels with
// mipmaps, the rows turned so the picture's top is at t = 1, colours scaled into the NTSC-safe 16..235 and
// DXT compression where the GL offers S3TC. The game checks the bytes itself before they come here.
#pragma once

#include <GL/gl.h>

#include <cstddef>

// A decoded picture: rows from the top, `channels` bytes a pixel.
struct PicturePixels {
    unsigned char* pixels;
    int width;
    int height;
    int channels;
};

// Decodes a picture's bytes; nullptr when it did, or else why not, in the words of SOIL's image loader.
// Safe on a thread of its own: it touches no GL.
const char* decodePictureBytes(const unsigned char* bytes, std::size_t size, PicturePixels& picture);

// Makes a texture of the decoded pixels in the current GL context and leaves it bound; its name, or 0 with
// `reason` set to why not. The pixels are freed either way.
GLuint makePictureTexture(PicturePixels& picture, const char*& reason);
