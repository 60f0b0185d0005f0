// The star field pass: each star moves by its speed, wraps from beyond z = 50 to -50, and is drawn where
// it now stands, in slot order.
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/game_state.h"
#include "app/new_game.h"
#include "render/stars.h"
#include "support/feedback.h"
#include "support/gl_context.h"

namespace {

// Looks at the whole star cube from the side, so that a star's z shows as its window x (about 5.3
// pixels per world unit): a wrapped star and an unwrapped one land at opposite ends.
class Stars : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-60, 60, -60, 60, -200, 200);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(90, 0, 1, 0);
        for (int i = 0; i < NUM_STARS; ++i)
            placeStar(i, 0, 1);
        // A star of size 0 in an earlier test left the GL's error flag set.
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    static void placeStar(int i, float z, float size)
    {
        game.starX[i] = static_cast<float>(i % 90 - 45);
        game.starY[i] = static_cast<float>(i % 70 - 35);
        game.starZ[i] = z;
        game.starSize[i] = size;
        game.starSpeed[i] = static_cast<float>(static_cast<double>(size) * 0.01);
    }

    // Draws one frame of stars and checks that point i stands at star i's new place.
    static void drawAndExpectEveryStarWhereItNowStands()
    {
        const std::vector<FeedbackItem> items = captureFeedback(drawStars);
        ASSERT_EQ(countItems(items, FeedbackItem::POINT), NUM_STARS);
        GLdouble modelview[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        for (int i = 0; i < NUM_STARS; ++i) {
            GLdouble x, y, z;
            gluProject(game.starX[i], game.starY[i], game.starZ[i], modelview, projection, viewport, &x, &y, &z);
            const FeedbackVertex& point = items[i].vertices[0];
            ASSERT_NEAR(point.x, x, 0.002) << "star " << i << " at z " << game.starZ[i];
            ASSERT_NEAR(point.y, y, 0.002) << "star " << i;
        }
    }
};

// z after one frame: the wrap test comes first, then the move, formed in double and stored as a float.
float movedZ(float z, float speed)
{
    const double from = z > 50.0f ? -50.0 : z;
    return static_cast<float>(from + speed);
}

TEST_F(Stars, WrapOnlyFromBeyondFiftyAndMoveInTheSameFrame)
{
    struct Case {
        float z, size;
        const char* what;
    };
    const Case cases[] = {
        {50.0f, 1.5f, "exactly 50: not wrapped, moves on past the edge"},
        {std::nextafter(50.0f, 100.0f), 1.5f, "just above 50: drawn at -50 plus its speed"},
        {50.99f, 1.9f, "up to 51 from the set-up: wraps in the first frame"},
        {49.995f, 1.0f, "just below the edge"},
        {-50.0f, 0.0f, "size 0: never moves"},
        {20.0f, 1.999f, "the fastest kind"},
    };
    const int count = sizeof cases / sizeof cases[0];
    for (int i = 0; i < count; ++i)
        placeStar(i, cases[i].z, cases[i].size);

    drawAndExpectEveryStarWhereItNowStands();

    for (int i = 0; i < count; ++i)
        EXPECT_EQ(game.starZ[i], movedZ(cases[i].z, game.starSpeed[i])) << cases[i].what;
    EXPECT_GT(game.starZ[0], 50.0f);
    EXPECT_LT(game.starZ[1], -49.9f);

    // The star left just past the edge wraps in the next frame.
    drawAndExpectEveryStarWhereItNowStands();
    EXPECT_EQ(game.starZ[0], movedZ(-50.0f, game.starSpeed[0]));
    EXPECT_EQ(game.starZ[4], -50.0f);
}

TEST_F(Stars, AFreshFieldMovesAndIsDrawnStarByStarInSlotOrder)
{
    initStars();
    std::vector<float> expected(NUM_STARS);
    int wrapped = 0;
    for (int i = 0; i < NUM_STARS; ++i) {
        expected[i] = movedZ(game.starZ[i], game.starSpeed[i]);
        wrapped += game.starZ[i] > 50.0f;
    }
    ASSERT_GT(wrapped, 0) << "the set-up places some stars beyond 50";

    drawAndExpectEveryStarWhereItNowStands();

    for (int i = 0; i < NUM_STARS; ++i)
        ASSERT_EQ(game.starZ[i], expected[i]) << "star " << i;
}

TEST_F(Stars, LeaveWhiteFrontGlowAndTheLastStarsPointSize)
{
    placeStar(NUM_STARS - 1, 0, 1.75f);
    drawStars();
    GLfloat colour[4], emission[4], pointSize;
    glGetFloatv(GL_CURRENT_COLOR, colour);
    glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
    glGetFloatv(GL_POINT_SIZE, &pointSize);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[1], 1.0f);
    EXPECT_EQ(colour[2], 1.0f);
    EXPECT_FLOAT_EQ(emission[0], 0.75f);
    EXPECT_FLOAT_EQ(emission[1], 0.75f);
    EXPECT_FLOAT_EQ(emission[2], 0.75f);
    EXPECT_FLOAT_EQ(emission[3], 0.0f);
    GLfloat backEmission[4];
    glGetMaterialfv(GL_BACK, GL_EMISSION, backEmission);
    EXPECT_EQ(backEmission[0], 0.0f) << "only the front material glows";
    EXPECT_EQ(pointSize, 1.75f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Stars, AStarOfSizeZeroIsDrawnWithThePointSizeOfTheStarBeforeIt)
{
    placeStar(NUM_STARS - 2, 0, 1.25f);
    placeStar(NUM_STARS - 1, 0, 0.0f);
    const std::vector<FeedbackItem> items = captureFeedback(drawStars);
    EXPECT_EQ(countItems(items, FeedbackItem::POINT), NUM_STARS);
    GLfloat pointSize;
    glGetFloatv(GL_POINT_SIZE, &pointSize);
    EXPECT_EQ(pointSize, 1.25f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE)) << "the GL rejects the point size 0";
}

}  // namespace
