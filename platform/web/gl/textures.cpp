#include "platform/web/gl/layer.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace orbgl {
namespace {

// What the layer knows of each texture object: enough to draw an incomplete one as GL does (untextured)
// where WebGL would sample black, and to make it again, pictures and all, on a context given back. The
// game's names for them are the layer's own, standing for WebGL's names of the moment.
constexpr GLuint TRACKED_TEXTURES = 256;
constexpr int MAX_LEVELS = 16;

struct TextureInfo {
    bool named;
    GLuint webName;
    int width[MAX_LEVELS];
    int height[MAX_LEVELS];
    GLenum format[MAX_LEVELS];
    // Each level's picture as it was given, rows packed tightly: kept when the texture is made, at the
    // start, so that nothing is read or decoded again.
    std::vector<unsigned char> pixels[MAX_LEVELS];
    bool hasAlpha;
    bool mipmapFilter;  // a minification filter that reads mipmaps
    GLint parameters[4];  // as PARAMETER_NAMES
};

constexpr GLenum PARAMETER_NAMES[4] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S,
                                       GL_TEXTURE_WRAP_T};
// GL's start-up values; its default minification filter reads mipmaps.
const TextureInfo FRESH_TEXTURE = {true, 0, {}, {}, {}, {}, false, true,
                                   {GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT}};

TextureInfo textures[TRACKED_TEXTURES];

GLint unpackAlignment = 4;
GLint packAlignment = 4;

// The largest side gluBuild2DMipmaps scales to, as WebGL promises at least this much.
constexpr int MAX_MIPMAP_SIDE = 4096;

TextureInfo* tracked(GLuint name)
{
    return name != 0 && name < TRACKED_TEXTURES && textures[name].named ? &textures[name] : nullptr;
}

GLuint webName(GLuint name)
{
    const TextureInfo* info = tracked(name);
    return info != nullptr ? info->webName : 0;
}

TextureInfo* bound()
{
    return tracked(gl.boundTexture);
}

int components(GLenum format)
{
    switch (format) {
    case GL_ALPHA:
    case GL_LUMINANCE:
        return 1;
    case GL_LUMINANCE_ALPHA:
        return 2;
    case GL_RGB:
        return 3;
    case GL_RGBA:
        return 4;
    default:
        return 0;
    }
}

// GL 1.0's internal formats 1 to 4 name their component count; WebGL wants the format itself.
GLenum webFormat(GLint internalFormat)
{
    switch (internalFormat) {
    case 1: return GL_LUMINANCE;
    case 2: return GL_LUMINANCE_ALPHA;
    case 3: return GL_RGB;
    case 4: return GL_RGBA;
    default: return GLenum(internalFormat);
    }
}

bool hasAlpha(GLenum format)
{
    return format == GL_RGBA || format == GL_LUMINANCE_ALPHA || format == GL_ALPHA;
}

// The power of two GLU scales a side to: the next lower one, or the next higher when the side's two top
// bits are both set.
int mipmapSide(int side)
{
    int power = 1;
    while (power * 2 <= side)
        power *= 2;
    if (power > 1 && side >= power + power / 2)
        power *= 2;
    while (power > MAX_MIPMAP_SIDE)
        power /= 2;
    return power;
}

// Scales a tightly packed picture by averaging the source area each target pixel covers (a box at least
// one source pixel wide), weighting partly covered source pixels by the part covered.
void scalePicture(const unsigned char* in, int inWidth, int inHeight, int inStride, int count, unsigned char* out,
                  int outWidth, int outHeight)
{
    const double stepX = double(inWidth) / outWidth;
    const double stepY = double(inHeight) / outHeight;
    const double boxX = stepX > 1 ? stepX : 1;
    const double boxY = stepY > 1 ? stepY : 1;
    for (int y = 0; y < outHeight; ++y) {
        const double centreY = (y + 0.5) * stepY;
        double low = centreY - boxY / 2, high = centreY + boxY / 2;
        if (low < 0) { high -= low; low = 0; }
        if (high > inHeight) { low -= high - inHeight; high = inHeight; }
        for (int x = 0; x < outWidth; ++x) {
            const double centreX = (x + 0.5) * stepX;
            double left = centreX - boxX / 2, right = centreX + boxX / 2;
            if (left < 0) { right -= left; left = 0; }
            if (right > inWidth) { left -= right - inWidth; right = inWidth; }
            double sum[4] = {0, 0, 0, 0};
            double area = 0;
            for (int sy = int(low); sy < int(std::ceil(high)) && sy < inHeight; ++sy) {
                const double wy = std::fmin(high, sy + 1.0) - std::fmax(low, double(sy));
                for (int sx = int(left); sx < int(std::ceil(right)) && sx < inWidth; ++sx) {
                    const double w = wy * (std::fmin(right, sx + 1.0) - std::fmax(left, double(sx)));
                    if (w <= 0)
                        continue;
                    const unsigned char* p = in + sy * inStride + sx * count;
                    for (int c = 0; c < count; ++c)
                        sum[c] += w * p[c];
                    area += w;
                }
            }
            unsigned char* q = out + (y * outWidth + x) * count;
            for (int c = 0; c < count; ++c)
                q[c] = static_cast<unsigned char>(area > 0 ? sum[c] / area + 0.5 : 0);
        }
    }
}

// The next mipmap level: each pixel the mean of the 2 x 2 (or 2 x 1 along a side already 1) it covers.
void halvePicture(const unsigned char* in, int width, int height, int count, unsigned char* out)
{
    const int outWidth = width > 1 ? width / 2 : 1;
    const int outHeight = height > 1 ? height / 2 : 1;
    const int dx = width > 1 ? 1 : 0;
    const int dy = height > 1 ? 1 : 0;
    for (int y = 0; y < outHeight; ++y)
        for (int x = 0; x < outWidth; ++x)
            for (int c = 0; c < count; ++c) {
                const int x0 = x * (dx + 1), y0 = y * (dy + 1);
                const int sum = in[(y0 * width + x0) * count + c] + in[(y0 * width + x0 + dx) * count + c] +
                                in[((y0 + dy) * width + x0) * count + c] +
                                in[((y0 + dy) * width + x0 + dx) * count + c];
                out[(y * outWidth + x) * count + c] = static_cast<unsigned char>((sum + 2) / 4);
            }
}

// Notes a level of the bound texture, and keeps its picture (rows STRIDE bytes apart) to make it again.
void keepLevel(GLint level, GLenum format, int width, int height, const unsigned char* pixels, int stride)
{
    TextureInfo* info = bound();
    if (info == nullptr || level < 0 || level >= MAX_LEVELS)
        return;
    info->width[level] = width;
    info->height[level] = height;
    info->format[level] = format;
    std::vector<unsigned char>& kept = info->pixels[level];
    const size_t row = size_t(width) * components(format);
    kept.resize(pixels != nullptr && width > 0 && height > 0 ? row * height : 0);
    if (!kept.empty())
        for (int y = 0; y < height; ++y)
            std::memcpy(kept.data() + y * row, pixels + size_t(y) * stride, row);
}

void upload(GLint level, GLenum format, int width, int height, const void* pixels)
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, level, GLint(format), width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
    keepLevel(level, format, width, height, static_cast<const unsigned char*>(pixels), width * components(format));
    if (TextureInfo* info = bound())
        if (level == 0)
            info->hasAlpha = hasAlpha(format);
}

}  // namespace

bool boundTextureComplete()
{
    if (gl.boundTexture == 0)
        return false;
    const TextureInfo* info = bound();
    if (info == nullptr)
        return false;
    if (info->width[0] <= 0 || info->height[0] <= 0)
        return false;
    if (!info->mipmapFilter)
        return true;
    int width = info->width[0], height = info->height[0];
    for (int level = 1; level < MAX_LEVELS && (width > 1 || height > 1); ++level) {
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
        if (info->width[level] != width || info->height[level] != height)
            return false;
    }
    return true;
}

bool boundTextureHasAlpha()
{
    const TextureInfo* info = bound();
    return info != nullptr && info->hasAlpha;
}

void remakeTextures()
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (TextureInfo& info : textures) {
        if (!info.named)
            continue;
        glGenTextures(1, &info.webName);
        glBindTexture(GL_TEXTURE_2D, info.webName);
        for (int level = 0; level < MAX_LEVELS; ++level)
            if (info.width[level] > 0 && info.height[level] > 0)
                glTexImage2D(GL_TEXTURE_2D, level, GLint(info.format[level]), info.width[level], info.height[level], 0,
                             info.format[level], GL_UNSIGNED_BYTE,
                             info.pixels[level].empty() ? nullptr : info.pixels[level].data());
        for (int i = 0; i < 4; ++i)
            glTexParameteri(GL_TEXTURE_2D, PARAMETER_NAMES[i], info.parameters[i]);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    glBindTexture(GL_TEXTURE_2D, webName(gl.boundTexture));
}

}  // namespace orbgl

using namespace orbgl;

extern "C" {

void orbGlGenTextures(GLsizei count, GLuint* names)
{
    if (!ensureReady())
        return;
    // The lowest names free; the game makes three textures, the table holds 255.
    GLuint name = 1;
    for (GLsizei i = 0; i < count; ++i) {
        while (name < TRACKED_TEXTURES && textures[name].named)
            ++name;
        if (name == TRACKED_TEXTURES) {
            names[i] = 0;
            setError(GL_OUT_OF_MEMORY);
            continue;
        }
        textures[name] = FRESH_TEXTURE;
        glGenTextures(1, &textures[name].webName);
        names[i] = name;
    }
}

void orbGlDeleteTextures(GLsizei count, const GLuint* names)
{
    flushBatch();
    if (!ensureReady())
        return;
    for (GLsizei i = 0; i < count; ++i) {
        if (names[i] == gl.boundTexture) {
            gl.boundTexture = 0;
            changeUniformState();
        }
        if (TextureInfo* info = tracked(names[i])) {
            glDeleteTextures(1, &info->webName);
            *info = TextureInfo{};
        }
    }
}

void orbGlBindTexture(GLenum target, GLuint texture)
{
    if (target != GL_TEXTURE_2D) {
        setError(GL_INVALID_ENUM);
        return;
    }
    if (texture == gl.boundTexture)
        return;
    changeUniformState();
    if (!ensureReady()) {
        gl.boundTexture = texture;
        return;
    }
    // A name never made is made by its first binding, as GL 1.1 makes it.
    if (tracked(texture) == nullptr && texture != 0 && texture < TRACKED_TEXTURES) {
        textures[texture] = FRESH_TEXTURE;
        glGenTextures(1, &textures[texture].webName);
    }
    gl.boundTexture = texture;
    glBindTexture(GL_TEXTURE_2D, webName(texture));
}

void orbGlTexParameteri(GLenum target, GLenum name, GLint value)
{
    if (target != GL_TEXTURE_2D) {
        setError(GL_INVALID_ENUM);
        return;
    }
    changeUniformState();
    // WebGL has no border colour to clamp to: the edge serves.
    if ((name == GL_TEXTURE_WRAP_S || name == GL_TEXTURE_WRAP_T) && value == GL_CLAMP)
        value = GL_CLAMP_TO_EDGE;
    if (TextureInfo* info = bound()) {
        for (int i = 0; i < 4; ++i)
            if (PARAMETER_NAMES[i] == name)
                info->parameters[i] = value;
        if (name == GL_TEXTURE_MIN_FILTER)
            info->mipmapFilter = value != GL_NEAREST && value != GL_LINEAR;
    }
    if (ensureReady())
        glTexParameteri(GL_TEXTURE_2D, name, value);
}

void orbGlPixelStorei(GLenum name, GLint value)
{
    if (name == GL_UNPACK_ALIGNMENT)
        unpackAlignment = value;
    else if (name == GL_PACK_ALIGNMENT)
        packAlignment = value;
    if (ensureReady())
        glPixelStorei(name, value);
}

void orbGlTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                     GLint border, GLenum format, GLenum type, const GLvoid* pixels)
{
    if (target != GL_TEXTURE_2D || type != GL_UNSIGNED_BYTE || components(format) == 0 || border != 0) {
        setError(GL_INVALID_ENUM);
        return;
    }
    changeUniformState();
    if (!ensureReady())
        return;
    (void)internalFormat;  // WebGL keeps the picture in the format it is given
    glTexImage2D(GL_TEXTURE_2D, level, GLint(format), width, height, 0, format, type, pixels);
    const int row = width * components(format);
    keepLevel(level, format, width, height, static_cast<const unsigned char*>(pixels),
              (row + unpackAlignment - 1) / unpackAlignment * unpackAlignment);
    if (TextureInfo* info = bound())
        if (level == 0)
            info->hasAlpha = hasAlpha(webFormat(internalFormat)) && hasAlpha(format);
}

void orbGlTexEnvf(GLenum target, GLenum name, GLfloat value)
{
    orbGlTexEnvi(target, name, GLint(value));
}

void orbGlTexEnvi(GLenum target, GLenum name, GLint value)
{
    if (target != GL_TEXTURE_ENV || name != GL_TEXTURE_ENV_MODE ||
        (value != GL_REPLACE && value != GL_MODULATE)) {
        setError(GL_INVALID_ENUM);
        return;
    }
    if (gl.texEnvMode != GLenum(value)) {
        changeUniformState();
        gl.texEnvMode = GLenum(value);
    }
}

void orbGlTexGeni(GLenum coord, GLenum name, GLint value)
{
    GLenum* mode = coord == GL_S ? &gl.texGenModeS : coord == GL_T ? &gl.texGenModeT : nullptr;
    if (mode == nullptr || name != GL_TEXTURE_GEN_MODE) {
        setError(GL_INVALID_ENUM);
        return;
    }
    if (*mode != GLenum(value)) {
        changeUniformState();
        *mode = GLenum(value);
    }
}

GLint orbGluBuild2DMipmaps(GLenum target, GLint internalFormat, GLsizei width, GLsizei height, GLenum format,
                           GLenum type, const void* data)
{
    const int count = components(format);
    if (target != GL_TEXTURE_2D || type != GL_UNSIGNED_BYTE || count == 0)
        return GLU_INVALID_ENUM;
    if (width < 1 || height < 1 || data == nullptr)
        return GLU_INVALID_VALUE;
    const int side = mipmapSide(width), other = mipmapSide(height);
    changeUniformState();
    if (!ensureReady())
        return GLU_OUT_OF_MEMORY;
    // The layer keeps the picture in the format it is given; a count of components names its own.
    (void)internalFormat;
    const int alignment = unpackAlignment;
    const int stride = (width * count + alignment - 1) / alignment * alignment;
    // Made at start-up with the textures, never during play.
    std::vector<unsigned char> scaled(size_t(side) * other * count);
    std::vector<unsigned char> halved(scaled.size() / 2 + count);
    scalePicture(static_cast<const unsigned char*>(data), width, height, stride, count, scaled.data(), side,
                 other);
    int levelWidth = side, levelHeight = other;
    unsigned char* level = scaled.data();
    unsigned char* next = halved.data();
    for (GLint index = 0;; ++index) {
        upload(index, format, levelWidth, levelHeight, level);
        if (levelWidth == 1 && levelHeight == 1)
            break;
        halvePicture(level, levelWidth, levelHeight, count, next);
        levelWidth = levelWidth > 1 ? levelWidth / 2 : 1;
        levelHeight = levelHeight > 1 ? levelHeight / 2 : 1;
        // Each level is at most half the one before: the levels alternate between the two buffers.
        unsigned char* swap = level;
        level = next;
        next = swap;
    }
    return 0;
}

const GLubyte* orbGluErrorString(GLenum error)
{
    const char* text = "unknown error";
    switch (error) {
    case GL_NO_ERROR: text = "no error"; break;
    case GL_INVALID_ENUM: text = "invalid enumerant"; break;
    case GL_INVALID_VALUE: text = "invalid value"; break;
    case GL_INVALID_OPERATION: text = "invalid operation"; break;
    case GL_STACK_OVERFLOW: text = "stack overflow"; break;
    case GL_STACK_UNDERFLOW: text = "stack underflow"; break;
    case GL_OUT_OF_MEMORY: text = "out of memory"; break;
    case GLU_INVALID_ENUM: text = "invalid enumerant"; break;
    case GLU_INVALID_VALUE: text = "invalid value"; break;
    case GLU_OUT_OF_MEMORY: text = "out of memory"; break;
    default: break;
    }
    return reinterpret_cast<const GLubyte*>(text);
}

}  // extern "C"
