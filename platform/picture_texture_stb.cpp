// The texture loader of the platforms without SOIL (Windows, the web), on Debian's stb_image.
#include "platform/picture_texture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>
#include <vector>

// Debian's stb_image, header-only, built here and only for JPEG: the game's own check lets nothing else by.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "stb_image.h"
#pragma GCC diagnostic pop

namespace {

// The texture is made the way the Linux build's SOIL makes it, with mipmaps, the rows inverted, colours
// NTSC-safe and DXT compression where the GL has it; these are SOIL's words for how it went.
const char* const LOADED = "Image loaded as an OpenGL texture";
const char* const NO_TEXTURE_NAME = "Failed to generate an OpenGL texture name; missing OpenGL context?";

// Named by their numbers: the GL 1.1 headers of some platforms name neither the S3TC formats nor GL 1.2's
// edge clamp.
constexpr GLint COMPRESSED_RGB_DXT1 = 0x83F0;
constexpr GLint COMPRESSED_RGBA_DXT5 = 0x83F3;
constexpr GLint CLAMP_TO_EDGE = 0x812F;

// Bottom row first: GL's t runs up from the bottom of the texture, the picture's rows down from its top.
void invertRows(unsigned char* pixels, int width, int height, int channels)
{
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    std::vector<unsigned char> row(rowBytes);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        unsigned char* upper = pixels + top * rowBytes;
        unsigned char* lower = pixels + bottom * rowBytes;
        std::memcpy(row.data(), upper, rowBytes);
        std::memcpy(upper, lower, rowBytes);
        std::memcpy(lower, row.data(), rowBytes);
    }
}

// Every colour component scaled from 0..255 into 16..235, as SOIL's NTSC-safe flag does (rounded to the
// nearest, the ends landing on 16 and 235); alpha, in the last channel of 2 or 4, stays as it is.
void makeNtscSafe(unsigned char* pixels, int width, int height, int channels)
{
    const float low = 16.0f - 0.499f, high = 235.0f + 0.499f;
    unsigned char scaled[256];
    for (int value = 0; value < 256; ++value)
        scaled[value] = static_cast<unsigned char>((high - low) * value / 255.0f + low);
    const int colours = channels % 2 == 1 ? channels : channels - 1;
    const size_t count = static_cast<size_t>(width) * height * channels;
    for (size_t pixel = 0; pixel < count; pixel += channels)
        for (int c = 0; c < colours; ++c)
            pixels[pixel + c] = scaled[pixels[pixel + c]];
}

bool offersS3tc()
{
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions != nullptr && std::strstr(extensions, "GL_EXT_texture_compression_s3tc") != nullptr;
}

}  // namespace

const char* decodePictureBytes(const unsigned char* bytes, std::size_t size, PicturePixels& picture)
{
    picture.pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &picture.width, &picture.height,
                                           &picture.channels, 0);
    return picture.pixels == nullptr ? stbi_failure_reason() : nullptr;
}

GLuint makePictureTexture(PicturePixels& picture, const char*& reason)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (texture == 0) {
        reason = NO_TEXTURE_NAME;
    } else {
        const int channels = picture.channels;
        invertRows(picture.pixels, picture.width, picture.height, channels);
        makeNtscSafe(picture.pixels, picture.width, picture.height, channels);
        static const GLenum formats[] = {GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA};
        const GLenum format = formats[channels - 1];
        // Compressed by the driver where it offers S3TC: DXT1 without alpha, DXT5 with.
        GLint internalFormat = format;
        if (offersS3tc())
            internalFormat = channels % 2 == 1 ? COMPRESSED_RGB_DXT1 : COMPRESSED_RGBA_DXT5;
        // A texture that fails leaves bound what was bound before.
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint alignment = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Scaled up to powers of two and down to what the GL takes, then halved level by level to 1 by 1.
        const GLint failed = gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, picture.width, picture.height, format,
                                               GL_UNSIGNED_BYTE, picture.pixels);
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        if (failed != 0) {
            reason = reinterpret_cast<const char*>(gluErrorString(failed));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
            glDeleteTextures(1, &texture);
            texture = 0;
        } else {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, CLAMP_TO_EDGE);
            reason = LOADED;
        }
    }
    stbi_image_free(picture.pixels);
    picture.pixels = nullptr;
    return texture;
}
