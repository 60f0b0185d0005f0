#include "platform/web/gl/layer.h"

#include <GL/glut_text.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// One glyph of a bitmap font: the pen's advance, and the box of its set pixels measured from the pixel
// the raster position falls in, rows from the bottom up, bit x for column x.
struct Glyph {
    float advance;
    int left;
    int bottom;
    int width;
    int height;
    int firstRow;
};

// Helvetica 18 as GLUT draws it, read back from GLUT itself when the game is built.
#include "helvetica18.inc"

// Every glyph gets a cell of its own in one alpha texture, 16 cells a row.
constexpr int CELL = 32;
constexpr int CELLS_PER_ROW = 16;
constexpr int ATLAS_SIDE = CELL * CELLS_PER_ROW;
unsigned char atlas[ATLAS_SIDE * ATLAS_SIDE];

const Glyph* glyphOf(void* font, int character)
{
    if (font != GLUT_BITMAP_HELVETICA_18 || character < 0 || character > 255)
        return nullptr;
    return &HELVETICA_18_GLYPHS[character];
}

}  // namespace

extern "C" const int orbHelvetica18 = 18;

namespace orbgl {

GLuint makeGlyphTexture()
{
    for (int c = 0; c < 256; ++c) {
        const Glyph& glyph = HELVETICA_18_GLYPHS[c];
        const int cellX = c % CELLS_PER_ROW * CELL, cellY = c / CELLS_PER_ROW * CELL;
        for (int y = 0; y < glyph.height && y < CELL; ++y) {
            const uint32_t row = HELVETICA_18_ROWS[glyph.firstRow + y];
            for (int x = 0; x < glyph.width && x < CELL; ++x)
                atlas[(cellY + y) * ATLAS_SIDE + cellX + x] = (row >> x & 1u) ? 255 : 0;
        }
    }
    GLuint texture = 0;
    glActiveTexture(GL_TEXTURE1);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, ATLAS_SIDE, ATLAS_SIDE, 0, GL_ALPHA, GL_UNSIGNED_BYTE, atlas);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glActiveTexture(GL_TEXTURE0);
    return texture;
}

}  // namespace orbgl

using namespace orbgl;

extern "C" {

void orbGlRasterPos3f(GLfloat x, GLfloat y, GLfloat z)
{
    const float object[4] = {x, y, z, 1};
    float eye[4], clip[4];
    transformPoint(topModelview(), object, eye);
    transformPoint(topProjection(), eye, clip);
    // Outside the view volume the position is invalid, and every bitmap after it draws nothing.
    gl.rasterValid = true;
    for (int i = 0; i < 3; ++i)
        if (!(clip[i] <= clip[3] && -clip[3] <= clip[i]))
            gl.rasterValid = false;
    if (!gl.rasterValid)
        return;
    const float halfWidth = float(gl.viewport[2]) / 2, halfHeight = float(gl.viewport[3]) / 2;
    gl.rasterPosition[0] = clip[0] / clip[3] * halfWidth + (float(gl.viewport[0]) + halfWidth);
    gl.rasterPosition[1] = clip[1] / clip[3] * halfHeight + (float(gl.viewport[1]) + halfHeight);
    gl.rasterPosition[2] = (clip[2] / clip[3] + 1) / 2;
    // The text is drawn unlit in the game; a lit raster position takes the current colour as it stands.
    std::memcpy(gl.rasterColor, gl.color, sizeof gl.rasterColor);
}

void orbGlRasterPos2i(GLint x, GLint y)
{
    orbGlRasterPos3f(GLfloat(x), GLfloat(y), 0);
}

void orbGlRasterPos2f(GLfloat x, GLfloat y)
{
    orbGlRasterPos3f(x, y, 0);
}

// A bitmap lands at the pixel the raster position falls in, and moves the position on by its advance.
void orbGlutBitmapCharacter(void* font, int character)
{
    const Glyph* glyph = glyphOf(font, character);
    if (glyph == nullptr || !gl.rasterValid || gl.inPrimitive)
        return;
    if (glyph->width > 0 && glyph->height > 0) {
        const float left = std::floor(gl.rasterPosition[0]) + float(glyph->left);
        const float bottom = std::floor(gl.rasterPosition[1]) + float(glyph->bottom);
        const float cellX = float(character % CELLS_PER_ROW * CELL), cellY = float(character / CELLS_PER_ROW * CELL);
        addBitmapRectangle(left, bottom, float(glyph->width), float(glyph->height), gl.rasterPosition[2],
                           gl.rasterColor, cellX / ATLAS_SIDE, cellY / ATLAS_SIDE, float(glyph->width) / ATLAS_SIDE,
                           float(glyph->height) / ATLAS_SIDE);
    }
    gl.rasterPosition[0] += glyph->advance;
}

int orbGlutBitmapWidth(void* font, int character)
{
    const Glyph* glyph = glyphOf(font, character);
    return glyph != nullptr ? int(glyph->advance) : 0;
}

}  // extern "C"
