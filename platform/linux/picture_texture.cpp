/*
 * Decodes picture bytes with SOIL, then makes a GL texture from the decoded pixels, which
 * makePictureTexture frees whether or not a texture was made.
 */
#include "platform/picture_texture.h"

#include <SOIL/SOIL.h>

namespace {

constexpr unsigned TEXTURE_FLAGS =
    SOIL_FLAG_MIPMAPS | SOIL_FLAG_INVERT_Y | SOIL_FLAG_COMPRESS_TO_DXT | SOIL_FLAG_NTSC_SAFE_RGB;

}  // namespace

const char* decodePictureBytes(const unsigned char* bytes, std::size_t size, PicturePixels& picture)
{
    picture.pixels = SOIL_load_image_from_memory(bytes, static_cast<int>(size), &picture.width, &picture.height,
                                                 &picture.channels, SOIL_LOAD_AUTO);
    // On failure the pixels are null and SOIL's last message is the reason; success returns null.
    return picture.pixels == nullptr ? SOIL_last_result() : nullptr;
}

// SOIL's own call and flags, exactly as SOIL makes a texture from a file's bytes.
GLuint makePictureTexture(PicturePixels& picture, const char*& reason)
{
    const GLuint texture = SOIL_create_OGL_texture(picture.pixels, picture.width, picture.height, picture.channels,
                                                   SOIL_CREATE_NEW_ID, TEXTURE_FLAGS);
    reason = SOIL_last_result();
    SOIL_free_image_data(picture.pixels);
    // Nulled so that the freed pixels are not used or freed again.
    picture.pixels = nullptr;
    return texture;
}
