// Laser bolts of both sides: the bolt mesh, the motion, the retirement at the far ends, colour and material.
#include <gtest/gtest.h>

#include <vector>

#include "app/game_state.h"
#include "flat_view.h"
#include "render/bolts.h"
#include "support/feedback.h"
#include "support/gl_context.h"

namespace {

using flat_view::Face;
using flat_view::Point;

using Bolts = GlTest;

// Counts the triangles in a capture by taking three-vertex faces until none is left. It returns -1
// when leftover items do not make a whole face, so a stray item fails the comparison instead of
// being ignored.
int facesDrawn(const std::vector<FeedbackItem>& items)
{
    size_t at = 0;
    int faces = 0;
    Face face;
    while (flat_view::takeFace(items, at, 3, face))
        ++faces;
    return at == items.size() ? faces : -1;
}

TEST_F(Bolts, TheBoltIsADoublePyramidOfEightFacesAroundItsPosition)
{
    // The faces as the player's ship and the hit boxes know them: apexes 0.5 ahead and behind, a square
    // waist 0.1 off the axis; faces 2, 3, 5 and 8 wind the other way round.
    const std::vector<std::vector<Point>> faces = {
        {{0, 0, -0.5}, {-0.1, 0, 0}, {0, 0.1, 0}},  {{0, 0, -0.5}, {0.1, 0, 0}, {0, 0.1, 0}},
        {{0, 0, -0.5}, {-0.1, 0, 0}, {0, -0.1, 0}}, {{0, 0, -0.5}, {0.1, 0, 0}, {0, -0.1, 0}},
        {{0, 0, 0.5}, {-0.1, 0, 0}, {0, 0.1, 0}},   {{0, 0, 0.5}, {0.1, 0, 0}, {0, 0.1, 0}},
        {{0, 0, 0.5}, {-0.1, 0, 0}, {0, -0.1, 0}},  {{0, 0, 0.5}, {0.1, 0, 0}, {0, -0.1, 0}},
    };
    // The offsets differ on every axis, so a vertex that ignored the x, y or z of the position
    // would miss its expected point.
    const Point at = {0.75, -0.5, 3.0};
    flat_view::use();
    const auto items = captureFeedback([&] { drawBoltShape(0.75f, -0.5f, 3.0f); });

    // next moves past each face taken, so the eight faces must come in the table's order, not just
    // be present.
    size_t next = 0;
    for (size_t i = 0; i < faces.size(); ++i) {
        Face face;
        ASSERT_TRUE(flat_view::takeFace(items, next, 3, face)) << "face " << i + 1;
        std::vector<Point> expected;
        for (const Point& p : faces[i])
            expected.push_back({at.x + p.x, at.y + p.y, at.z + p.z});
        EXPECT_TRUE(flat_view::sameFace(face, expected)) << "face " << i + 1;
    }
    EXPECT_EQ(next, items.size()) << "nothing but the eight faces";
}

// One frame of drawLasers on slot 7: the state going in, the z and active flag expected after it,
// and how many faces that frame draws.
struct PlayerBoltCase {
    const char* name;
    bool active;
    float z, zAfter;
    bool activeAfter;
    int facesDrawn;
};

TEST_F(Bolts, PlayerBoltsFlyHalfAUnitAFrameAndRetireBeyondMinusFifty)
{
    // Traced: -49.5 - 0.5 = -50.0 keeps the bolt, since only a z beyond -50 retires it; -50.0 -
    // 0.5 = -50.5 retires it, yet its eight faces are still drawn in that frame.
    const PlayerBoltCase table[] = {
        {"fresh from the ship", true, 5.0f, 4.5f, true, 8},
        {"reaching -50 stays one more frame", true, -49.5f, -50.0f, true, 8},
        {"reaching -50.5 is drawn once more and retired", true, -50.0f, -50.5f, false, 8},
        {"a free slot is neither moved nor drawn", false, -60.0f, -60.0f, false, 0},
    };
    for (const PlayerBoltCase& c : table) {
        // The game is reset for each row, so no bolt left over from an earlier row adds faces to
        // this capture.
        resetGame();
        game.laserActive[7] = c.active;
        game.laserX[7] = 0.5f;
        game.laserY[7] = -0.25f;
        game.laserZ[7] = c.z;
        flat_view::use();
        const auto items = captureFeedback([] { drawLasers(); });
        EXPECT_EQ(game.laserZ[7], c.zAfter) << c.name;
        EXPECT_EQ(game.laserActive[7], c.activeAfter) << c.name;
        // x and y never change: player bolts fly straight along -z.
        EXPECT_EQ(game.laserX[7], 0.5f) << c.name;
        EXPECT_EQ(game.laserY[7], -0.25f) << c.name;
        EXPECT_EQ(facesDrawn(items), c.facesDrawn) << c.name;
        if (c.facesDrawn > 0) {
            // Drawn where the move has put it.
            size_t at = 0;
            Face first;
            ASSERT_TRUE(flat_view::takeFace(items, at, 3, first)) << c.name;
            // The first face's apex sits 0.5 ahead of the moved position along -z and its waist
            // vertices 0.1 off in -x and +y, as in the shape test.
            EXPECT_TRUE(flat_view::sameFace(first, {{0.5, -0.25, c.zAfter - 0.5}, {0.4, -0.25, c.zAfter},
                                                    {0.5, -0.15, c.zAfter}}))
                << c.name;
        }
    }
}

TEST_F(Bolts, ABoltFiredFromTheStartDepthIsDrawn111Times)
{
    game.laserActive[0] = true;
    game.laserZ[0] = 5.0f;
    int frames = 0;
    // The cap of 200 ends the loop if the bolt were never retired. From 5.0 in steps of 0.5 the
    // bolt reaches -50.0 after 110 frames and stays; frame 111 takes it to -50.5 and retires it.
    while (game.laserActive[0] && frames < 200) {
        drawLasers();
        ++frames;
    }
    EXPECT_EQ(frames, 111);
    EXPECT_EQ(game.laserZ[0], -50.5f);
}

// Like PlayerBoltCase for enemy slot 34, with the level that sets the enemy bolt's speed.
struct EnemyBoltCase {
    const char* name;
    int level;
    bool active;
    float z, zAfter;
    bool activeAfter;
};

TEST_F(Bolts, EnemyBoltsSpeedUpWithTheLevelAndRetireAboveThirty)
{
    // The step is 0.2 + 0.01 × level: 0.21 at level 1, 0.3 at level 10, 0.25 at level 5. So 29.75
    // lands on exactly 30 and stays, while 29.76 lands on 30.01 and is retired.
    const EnemyBoltCase table[] = {
        {"level 1 moves 0.21", 1, true, 0.0f, 0.21f, true},
        {"level 10 moves 0.3", 10, true, 0.0f, 0.3f, true},
        {"reaching exactly 30 stays", 5, true, 29.75f, 30.0f, true},
        {"above 30 is retired", 5, true, 29.76f, 30.01f, false},
        {"from 30 it is retired", 1, true, 30.0f, 30.21f, false},
        {"a free slot is neither moved nor drawn", 1, false, 40.0f, 40.0f, false},
    };
    for (const EnemyBoltCase& c : table) {
        resetGame();
        game.level = c.level;
        game.enemyLaserActive[34] = c.active;
        game.enemyLaserX[34] = -0.5f;
        game.enemyLaserY[34] = 0.25f;
        game.enemyLaserZ[34] = c.z;
        flat_view::use();
        const auto items = captureFeedback([] { drawEnemyLasers(); });
        // FLOAT_EQ, since steps such as 0.21 are not exact in binary; the exact float result has
        // its own test below.
        EXPECT_FLOAT_EQ(game.enemyLaserZ[34], c.zAfter) << c.name;
        EXPECT_EQ(game.enemyLaserActive[34], c.activeAfter) << c.name;
        EXPECT_EQ(facesDrawn(items), c.active ? 8 : 0) << c.name << ": drawn in its last frame too";
    }
}

TEST_F(Bolts, TheEnemyBoltStepIsFormedInDoubleAndStoredAsFloat)
{
    // From z = -0.95 at level 2 the double sum lands on a different float than float arithmetic would.
    const float start = -0.95f;
    // The step is summed in double and narrowed to float once. The two assertions show that this
    // start tells that apart from float addition and from adding a float 0.22 in double.
    const float expected = static_cast<float>(static_cast<double>(start) + (0.2 + 0.01 * 2));
    ASSERT_NE(expected, start + 0.22f);
    ASSERT_NE(expected, static_cast<float>(start + static_cast<double>(0.22f)));

    game.level = 2;
    game.enemyLaserActive[0] = true;
    game.enemyLaserZ[0] = start;
    drawEnemyLasers();
    EXPECT_EQ(game.enemyLaserZ[0], expected);

    // And exactly: 30 stays because the test is "above 30", not "at least 30".
    game.level = 5;
    game.enemyLaserZ[0] = 29.75f;
    drawEnemyLasers();
    EXPECT_EQ(game.enemyLaserZ[0], 30.0f);
    EXPECT_TRUE(game.enemyLaserActive[0]);
}

TEST_F(Bolts, EnemyBoltThreeFourIsSlotThirtyFour)
{
    game.enemyLaserX[34] = 1.0f;
    game.enemyLaserY[34] = 0.5f;
    game.enemyLaserZ[34] = 2.0f;
    flat_view::use();
    // Enemy 3's bolt 4 must be slot 3 × LASERS_PER_ENEMY + 4, the same layout enemyFire fills; the
    // expected face is the first bolt face around (1, 0.5, 2).
    const auto items = captureFeedback([] { drawEnemyLaser(3, 4); });
    size_t at = 0;
    Face face;
    ASSERT_TRUE(flat_view::takeFace(items, at, 3, face));
    EXPECT_TRUE(flat_view::sameFace(face, {{1.0, 0.5, 1.5}, {0.9, 0.5, 2.0}, {1.0, 0.6, 2.0}}));
}

// Reads the colour last set with glColor, which the bolt passes leave behind for whatever is drawn
// next.
void readColour(GLfloat colour[4])
{
    glGetFloatv(GL_CURRENT_COLOR, colour);
}

// Compares four components with FLOAT_EQ, so the 0.1 emission values match within rounding, and
// labels each failing component by its index.
void expectFour(const GLfloat* actual, std::vector<float> expected, const char* what)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(actual[i], expected[i]) << what << " [" << i << "]";
}

TEST_F(Bolts, EachSideLeavesItsColourAndEmissionForWhatIsDrawnNext)
{
    // A shininess of 7, unlike the 100 the player's bolts set, shows which pass writes shininess
    // and which leaves it alone.
    const GLfloat shininess[] = {7};
    glMaterialfv(GL_FRONT, GL_SHININESS, shininess);
    GLfloat matrixBefore[16], matrixAfter[16], value[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrixBefore);

    // One active bolt for each side; the next test shows that colour and material are only written
    // when something is drawn.
    game.enemyLaserActive[12] = true;
    game.enemyLaserZ[12] = -10;
    drawEnemyLasers();
    readColour(value);
    expectFour(value, {1, 0, 0, 1}, "red after the enemy bolts");
    glGetMaterialfv(GL_FRONT, GL_EMISSION, value);
    expectFour(value, {0.1f, 0, 0, 0}, "red emission");
    glGetMaterialfv(GL_FRONT, GL_SHININESS, value);
    EXPECT_EQ(value[0], 7) << "enemy bolts keep the shininess they find";

    game.laserActive[40] = true;
    game.laserZ[40] = -10;
    drawLasers();
    readColour(value);
    expectFour(value, {0, 1, 1, 1}, "cyan after the player's bolts");
    glGetMaterialfv(GL_FRONT, GL_EMISSION, value);
    expectFour(value, {0, 0.1f, 0.1f, 0}, "cyan emission");
    glGetMaterialfv(GL_FRONT, GL_SHININESS, value);
    EXPECT_EQ(value[0], 100);
    // Emission is set on GL_FRONT only, so the back keeps GL's default emission of black with
    // alpha 1.
    glGetMaterialfv(GL_BACK, GL_EMISSION, value);
    expectFour(value, {0, 0, 0, 1}, "the back material keeps no emission");

    // The passes restore the modelview matrix and leave lighting on, so what is drawn later is
    // placed and lit as before.
    glGetFloatv(GL_MODELVIEW_MATRIX, matrixAfter);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(matrixAfter[i], matrixBefore[i]) << "modelview entry " << i;
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

TEST_F(Bolts, WithNoBoltInFlightNeitherPassTouchesColourOrMaterial)
{
    // Colour, emission and shininess that are not defaults, so a write by either pass would show
    // up.
    glColor4f(0.3f, 0.4f, 0.5f, 1);
    const GLfloat emission[] = {0.2f, 0.3f, 0.4f, 1};
    const GLfloat shininess[] = {7};
    glMaterialfv(GL_FRONT, GL_EMISSION, emission);
    glMaterialfv(GL_FRONT, GL_SHININESS, shininess);

    flat_view::use();
    const auto items = captureFeedback([] {
        drawEnemyLasers();
        drawLasers();
    });
    // Not a single feedback item: with every slot free, neither pass emits any vertex.
    EXPECT_TRUE(items.empty());

    GLfloat value[4];
    readColour(value);
    expectFour(value, {0.3f, 0.4f, 0.5f, 1}, "colour");
    glGetMaterialfv(GL_FRONT, GL_EMISSION, value);
    expectFour(value, {0.2f, 0.3f, 0.4f, 1}, "emission");
    glGetMaterialfv(GL_FRONT, GL_SHININESS, value);
    EXPECT_EQ(value[0], 7);
}

}  // namespace
