#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "app/game_state.h"
#include "render/particles.h"
#include "support/feedback.h"
#include "support/gl_context.h"

namespace {

struct Particle {
    float x, y, z;
    float vx, vy, vz;
    float size;
    float red, green, blue;
    float life;
};

void place(int i, const Particle& p)
{
    game.particleX[i] = p.x;
    game.particleY[i] = p.y;
    game.particleZ[i] = p.z;
    game.particleVX[i] = p.vx;
    game.particleVY[i] = p.vy;
    game.particleVZ[i] = p.vz;
    game.particleSize[i] = p.size;
    game.particleRed[i] = p.red;
    game.particleGreen[i] = p.green;
    game.particleBlue[i] = p.blue;
    game.particleLife[i] = p.life;
}

// Window coordinates of a world point under the current matrices.
std::array<double, 3> project(float x, float y, float z)
{
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::array<double, 3> w{};
    gluProject(x, y, z, modelview, projection, viewport, &w[0], &w[1], &w[2]);
    return w;
}

std::array<float, 4> floats(GLenum what)
{
    std::array<float, 4> v{};
    glGetFloatv(what, v.data());
    return v;
}

std::array<float, 4> frontEmission()
{
    std::array<float, 4> v{};
    glGetMaterialfv(GL_FRONT, GL_EMISSION, v.data());
    return v;
}

// Lit pixels in the square of the given half-width around a window position.
int litPixelsAround(double wx, double wy, int half)
{
    const int x0 = static_cast<int>(wx) - half;
    const int y0 = static_cast<int>(wy) - half;
    const int side = 2 * half + 1;
    std::vector<unsigned char> rgb(static_cast<size_t>(side * side * 3));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_FRONT);
    glReadPixels(x0, y0, side, side, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    int lit = 0;
    for (size_t i = 0; i < rgb.size(); i += 3)
        lit += (rgb[i] | rgb[i + 1] | rgb[i + 2]) != 0 ? 1 : 0;
    return lit;
}

}  // namespace

using Particles = GlTest;

TEST_F(Particles, EachLiveParticleMovesThenIsDrawnAsAGlowingPointAndAges)
{
    // Light 0 off: what is left of the point's colour comes from its own glow and the faint ambient light.
    glDisable(GL_LIGHT0);
    place(3, {1.0f, 2.0f, -3.0f, 0.1f, -0.2f, 0.3f, 2.6f, 0.5f, 0.0f, 1.0f, 5.0f});
    place(7, {4.0f, 4.0f, 4.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f});
    place(8, {-4.0f, 4.0f, 4.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, -3.0f});
    place(10, {-2.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 1.4f, 1.0f, 1.0f, 0.0f, 1.0f});

    const auto items = captureFeedback([] { drawParticles(); });

    // Moved one velocity step, aged by one; a life of 1 is drawn once more and then the slot is free.
    EXPECT_EQ(game.particleX[3], 1.1f);
    EXPECT_EQ(game.particleY[3], 1.8f);
    EXPECT_EQ(game.particleZ[3], -2.7f);
    EXPECT_EQ(game.particleLife[3], 4.0f);
    EXPECT_EQ(game.particleY[10], 0.5f);
    EXPECT_EQ(game.particleLife[10], 0.0f);
    // Slots that are not live are neither moved nor aged.
    EXPECT_EQ(game.particleX[7], 4.0f);
    EXPECT_EQ(game.particleLife[7], 0.0f);
    EXPECT_EQ(game.particleX[8], -4.0f);
    EXPECT_EQ(game.particleLife[8], -3.0f);

    ASSERT_EQ(items.size(), 2u);
    ASSERT_EQ(items[0].kind, FeedbackItem::POINT);
    ASSERT_EQ(items[1].kind, FeedbackItem::POINT);
    const struct {
        int slot;
        float lit[3];  // own colour as glow, plus a tenth of it from the ambient light
    } drawn[] = {{3, {0.55f, 0.0f, 1.0f}}, {10, {1.0f, 1.0f, 0.0f}}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(testing::Message() << "slot " << drawn[k].slot);
        const int i = drawn[k].slot;
        const FeedbackVertex& v = items[k].vertices[0];
        const auto w = project(game.particleX[i], game.particleY[i], game.particleZ[i]);
        EXPECT_NEAR(v.x, w[0], 1e-2);
        EXPECT_NEAR(v.y, w[1], 1e-2);
        EXPECT_NEAR(v.r, drawn[k].lit[0], 1e-2);
        EXPECT_NEAR(v.g, drawn[k].lit[1], 1e-2);
        EXPECT_NEAR(v.b, drawn[k].lit[2], 1e-2);
    }

    // The last particle drawn leaves its colour, its glow and its size behind.
    EXPECT_EQ(floats(GL_CURRENT_COLOR), (std::array<float, 4>{1.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(frontEmission(), (std::array<float, 4>{1.0f, 1.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(floats(GL_POINT_SIZE)[0], 1.4f);
}

// Each point takes its own size; a size of 0 is refused by the GL, so that point keeps the size of the
// one drawn before it.
TEST_F(Particles, PointsTakeTheirOwnSizeAndSizeZeroKeepsThePreviousOne)
{
    place(0, {-3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 3.0f, 1.0f, 1.0f, 1.0f, 10.0f});
    place(1, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 10.0f});
    place(2, {3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 10.0f});
    drawParticles();
    glFinish();
    while (glGetError() != GL_NO_ERROR) {
    }

    const int expectedPixels[] = {9, 9, 1};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "slot " << i);
        const auto w = project(game.particleX[i], game.particleY[i], game.particleZ[i]);
        EXPECT_EQ(litPixelsAround(w[0], w[1], 4), expectedPixels[i]);
    }
}

TEST_F(Particles, NoLiveParticleMeansNoGlCallAtAll)
{
    // Stale values in free slots must not reach the GL.
    for (int i = 0; i < MAX_PARTICLES; ++i)
        place(i, {0.0f, 0.0f, 0.0f, 0.1f, 0.1f, 0.1f, 2.0f, 1.0f, 0.0f, 0.0f, 0.0f});
    glColor4f(0.2f, 0.3f, 0.4f, 1.0f);
    const GLfloat emission[] = {0.7f, 0.6f, 0.5f, 1.0f};
    glMaterialfv(GL_FRONT, GL_EMISSION, emission);
    glPointSize(4.5f);
    const auto colourBefore = floats(GL_CURRENT_COLOR);
    const auto emissionBefore = frontEmission();
    GLfloat matrixBefore[16], matrixAfter[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrixBefore);

    const auto items = captureFeedback([] { drawParticles(); });

    EXPECT_TRUE(items.empty());
    EXPECT_EQ(floats(GL_CURRENT_COLOR), colourBefore);
    EXPECT_EQ(frontEmission(), emissionBefore);
    EXPECT_EQ(floats(GL_POINT_SIZE)[0], 4.5f);
    glGetFloatv(GL_MODELVIEW_MATRIX, matrixAfter);
    EXPECT_TRUE(std::equal(matrixBefore, matrixBefore + 16, matrixAfter));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (int i = 0; i < MAX_PARTICLES; ++i) {
        ASSERT_EQ(game.particleX[i], 0.0f);
        ASSERT_EQ(game.particleLife[i], 0.0f);
    }

    // Between glBegin and glEnd nearly every GL call (matrix, point size, another glBegin) is an error,
    // so a pass that makes none leaves no error behind; colour and material calls are caught above.
    glBegin(GL_POINTS);
    drawParticles();
    glEnd();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
