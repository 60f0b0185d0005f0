// The three planets: unlit spheres at their places in their colours, sphere-mapped textures, and the GL
// state they leave for the burst particles drawn after them.
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/game_state.h"
#include "render/planets.h"
#include "support/feedback.h"
#include "support/gl_context.h"

namespace {

class Planets : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        glGenTextures(3, textures);
    }

    void TearDown() override { glDeleteTextures(3, textures); }

    // Gives the moon a texture of four texels: red and green in the bottom row (t < 0.5, red at s < 0.5),
    // blue and yellow in the top row. The earth and the sun get plain white ones.
    void giveThePlanetsTextures()
    {
        const unsigned char fourColours[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
        const unsigned char white[] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
        for (const GLuint texture : textures) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE,
                         texture == textures[0] ? fourColours : white);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        game.moonTexture = textures[0];
        game.earthTexture = textures[1];
        game.sunTexture = textures[2];
    }

    static void pixelAt(int x, int y, unsigned char rgb[3])
    {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    }

    GLuint textures[3] = {};
};

struct Sphere {
    const char* name;
    float r, g, b;
    double x, y, z, radius;
};

const Sphere spheres[] = {
    {"moon", 0.5f, 0.5f, 0.5f, 0, 0, -75, 15},
    {"earth", 0, 0, 1, 0, 0, 60, 30},
    {"sun", 1, 1, 0, 30, 30, 95, 15},
};

TEST_F(Planets, MoonEarthAndSunAreDrawnUnlitInTheirColoursAtTheirPlacesInThatOrder)
{
    // Seen from straight ahead without perspective, so that all three are in view and the window shows
    // each sphere's x and y extent directly.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-110, 110, -110, 110, -300, 300);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    const std::vector<FeedbackItem> items = captureFeedback(drawPlanets);
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);

    size_t at = 0;
    for (const Sphere& sphere : spheres) {
        SCOPED_TRACE(sphere.name);
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        int polygons = 0;
        // A lit sphere would shade its colour face by face; unlit, every vertex has the colour set before it.
        for (; at < items.size(); ++at) {
            const FeedbackVertex& first = items[at].vertices[0];
            if (first.r != sphere.r || first.g != sphere.g || first.b != sphere.b)
                break;
            ++polygons;
            for (const FeedbackVertex& v : items[at].vertices) {
                left = std::min(left, v.x);
                right = std::max(right, v.x);
                bottom = std::min(bottom, v.y);
                top = std::max(top, v.y);
            }
        }
        EXPECT_GE(polygons, 32 * 32) << "32 slices and 32 stacks";
        GLdouble lowX, lowY, highX, highY, z;
        gluProject(sphere.x - sphere.radius, sphere.y - sphere.radius, sphere.z, modelview, projection, viewport,
                   &lowX, &lowY, &z);
        gluProject(sphere.x + sphere.radius, sphere.y + sphere.radius, sphere.z, modelview, projection, viewport,
                   &highX, &highY, &z);
        EXPECT_NEAR(left, lowX, 0.5);
        EXPECT_NEAR(right, highX, 0.5);
        EXPECT_NEAR(bottom, lowY, 0.5);
        EXPECT_NEAR(top, highY, 0.5);
    }
    EXPECT_EQ(at, items.size()) << "something else was drawn, or in another colour";
}

TEST_F(Planets, TheMoonShowsItsTextureMappedFromTheView)
{
    giveThePlanetsTextures();
    drawPlanets();
    // The moon stands straight ahead, its radius about 35 pixels around the window's centre. Sphere mapping
    // takes s and t from the reflected view direction, so the four texels fill the four quarters of the
    // disc. (The sphere's own coordinates would show only the top row there, around its pole.)
    struct Quarter {
        int dx, dy;
        unsigned char r, g, b;
    };
    const Quarter quarters[] = {
        {-12, -12, 255, 0, 0}, {12, -12, 0, 255, 0}, {-12, 12, 0, 0, 255}, {12, 12, 255, 255, 0}};
    for (const Quarter& quarter : quarters) {
        unsigned char rgb[3];
        pixelAt(320 + quarter.dx, 240 + quarter.dy, rgb);
        EXPECT_EQ(rgb[0], quarter.r) << "at " << quarter.dx << ", " << quarter.dy;
        EXPECT_EQ(rgb[1], quarter.g) << "at " << quarter.dx << ", " << quarter.dy;
        EXPECT_EQ(rgb[2], quarter.b) << "at " << quarter.dx << ", " << quarter.dy;
    }
}

TEST_F(Planets, APlanetWithoutTextureIsDrawnFlatInItsOwnColour)
{
    drawPlanets();
    unsigned char rgb[3];
    for (const int dx : {-20, 0, 20}) {
        pixelAt(320 + dx, 240, rgb);
        EXPECT_NEAR(rgb[0], 128, 1) << "dx " << dx;
        EXPECT_NEAR(rgb[1], 128, 1) << "dx " << dx;
        EXPECT_NEAR(rgb[2], 128, 1) << "dx " << dx;
    }
}

TEST_F(Planets, LeaveLightingOnTexturingOffYellowAndTheSunsTextureBound)
{
    for (const bool loaded : {true, false}) {
        SCOPED_TRACE(loaded ? "textures loaded" : "every load failed");
        if (loaded) {
            giveThePlanetsTextures();
        } else {
            game.moonTexture = game.earthTexture = game.sunTexture = 0;
        }
        glBindTexture(GL_TEXTURE_2D, textures[0]);
        drawPlanets();
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(colour[0], 1.0f);
        EXPECT_EQ(colour[1], 1.0f);
        EXPECT_EQ(colour[2], 0.0f);
        GLint bound = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), game.sunTexture);
        GLint depth = -1;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 1) << "every sphere's move is undone";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
