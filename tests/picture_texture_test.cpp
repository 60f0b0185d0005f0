// A planet picture made into a texture, as the platform's picture service makes it: mipmaps down to one
// texel, the picture's bottom row at t = 0, colours scaled into the NTSC-safe range, DXT compression where
// the GL offers S3TC, and the new texture left bound.
#include <GL/freeglut.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/picture_texture.h"
#include "support/gl_context.h"
#include "support/test_pictures.h"

namespace {

constexpr int WIDTH = 64;
constexpr int HEIGHT = 32;

// The range of the values in one row of texels.
std::pair<int, int> rowRange(const std::vector<unsigned char>& texels, int row, int rowBytes)
{
    const auto begin = texels.begin() + row * rowBytes;
    const auto [low, high] = std::minmax_element(begin, begin + rowBytes);
    return {*low, *high};
}

bool offersS3tc()
{
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions != nullptr && std::strstr(extensions, "GL_EXT_texture_compression_s3tc") != nullptr;
}

}  // namespace

TEST(PictureTexture, MadeWithMipmapsRowsInvertedNtscSafeCompressedAndLeftBound)
{
    ensureGlContext();
    // Black above, white below.
    const std::vector<unsigned char> jpeg = makeTwoToneJpeg(WIDTH, HEIGHT);
    PicturePixels picture{};
    ASSERT_EQ(decodePictureBytes(jpeg.data(), jpeg.size(), picture), nullptr);
    ASSERT_EQ(picture.width, WIDTH);
    ASSERT_EQ(picture.height, HEIGHT);
    ASSERT_EQ(picture.channels, 3);
    const int rowBytes = WIDTH * 3;

    glBindTexture(GL_TEXTURE_2D, 0);
    const char* reason = nullptr;
    const GLuint texture = makePictureTexture(picture, reason);
    ASSERT_NE(texture, 0u) << reason;
    EXPECT_STREQ(reason, "Image loaded as an OpenGL texture");
    EXPECT_EQ(picture.pixels, nullptr);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), texture);

    // 64 x 32 halves to 1 x 1 in six levels.
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 6, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 6, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);
    GLint compressed = GL_FALSE;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED, &compressed);
    EXPECT_EQ(compressed != GL_FALSE, offersS3tc());

    std::vector<unsigned char> texels(static_cast<size_t>(rowBytes) * HEIGHT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    // t = 0 is the picture's bottom row: white, scaled down to 235; the last row of texels its top: black,
    // scaled up to 16. DXT's five- and six-bit end colours round each by up to a step of eight (a driver's
    // compressor, where the driver compresses, by more than SOIL's own); unscaled, black would stay 0 and
    // white 255 through any of them.
    const auto [whiteLow, whiteHigh] = rowRange(texels, 0, rowBytes);
    EXPECT_GE(whiteLow, 224);
    EXPECT_LE(whiteHigh, 246);
    const auto [blackLow, blackHigh] = rowRange(texels, HEIGHT - 1, rowBytes);
    EXPECT_GE(blackLow, 6);
    EXPECT_LE(blackHigh, 26);
    glDeleteTextures(1, &texture);
}
