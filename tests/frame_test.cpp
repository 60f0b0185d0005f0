#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "app/frame.h"
#include "app/game_state.h"
#include "app/new_game.h"
#include "app/tuning.h"
#include "platform/frame_pause.h"
#include "render/ship_model.h"
#include "sim/enemy_waves.h"
#include "support/feedback.h"
#include "support/gl_context.h"

namespace {

// The game as start-up leaves it: a star field and the first wave.
void startUpGame()
{
    initStars();
    spawnWave();
}

std::vector<GLfloat> matrix(GLenum which)
{
    std::vector<GLfloat> m(16);
    glGetFloatv(which, m.data());
    return m;
}

GLint integer(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// A polygon's corners in window coordinates, to a hundredth of a pixel: enough to tell one polygon
// from another and to find it again in a whole frame.
using Outline = std::vector<long>;

Outline outlineOf(const FeedbackItem& polygon)
{
    Outline outline;
    for (const FeedbackVertex& v : polygon.vertices) {
        outline.push_back(std::lround(v.x * 100));
        outline.push_back(std::lround(v.y * 100));
        outline.push_back(std::lround(v.z * 100000));
    }
    return outline;
}

std::vector<Outline> polygonOutlines(const std::vector<FeedbackItem>& items)
{
    std::vector<Outline> outlines;
    for (const FeedbackItem& item : items) {
        if (item.kind == FeedbackItem::POLYGON)
            outlines.push_back(outlineOf(item));
    }
    return outlines;
}

std::vector<FeedbackVertex> positionsOf(const std::vector<FeedbackItem>& items, FeedbackItem::Kind kind)
{
    std::vector<FeedbackVertex> positions;
    for (const FeedbackItem& item : items) {
        if (item.kind == kind)
            positions.push_back(item.vertices[0]);
    }
    return positions;
}

bool samePlaces(const std::vector<FeedbackVertex>& a, const std::vector<FeedbackVertex>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::fabs(a[i].x - b[i].x) > 0.01f || std::fabs(a[i].y - b[i].y) > 0.01f)
            return false;
    }
    return true;
}

}  // namespace

// Frames of the game in a 640 x 480 window, without the 5 ms pause.
class Frame : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        setFramePauseMilliseconds(0);
        startUpGame();
    }
    void TearDown() override { setFramePauseMilliseconds(FRAME_PAUSE_MS); }

    // The hull of the player's ship at its start place, as the fixed view shows it.
    std::vector<Outline> playerHull()
    {
        const int32_t flicker = game.flameFlicker;
        const auto items = captureFeedback([] { drawShip(0, 0, 5, false); });
        game.flameFlicker = flicker;
        std::vector<Outline> outlines = polygonOutlines(items);
        outlines.resize(21);  // the hull comes first, before the fin cones and the glows
        return outlines;
    }

    static bool showsAll(const std::vector<FeedbackItem>& frame, const std::vector<Outline>& outlines)
    {
        const std::vector<Outline> drawn = polygonOutlines(frame);
        const std::set<Outline> inFrame(drawn.begin(), drawn.end());
        for (const Outline& outline : outlines) {
            if (inFrame.count(outline) == 0)
                return false;
        }
        return true;
    }
};

TEST_F(Frame, LeavesTheModelviewStackTheViewAndTheProjectionAsItFoundThem)
{
    game.cameraPitch = 20;
    game.cameraYaw = -35;
    const GLint depth = integer(GL_MODELVIEW_STACK_DEPTH);
    const std::vector<GLfloat> view = matrix(GL_MODELVIEW_MATRIX);
    const std::vector<GLfloat> projection = matrix(GL_PROJECTION_MATRIX);
    // As the reshape callback leaves it: the frame must pick the modelview matrix itself.
    glMatrixMode(GL_PROJECTION);

    for (int frame = 0; frame < 3; ++frame)
        display();

    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), depth);
    EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), view);
    EXPECT_EQ(matrix(GL_PROJECTION_MATRIX), projection);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Frame, TurnsTheSceneByTheCameraAnglesButNeverTheHud)
{
    auto frameSeenWith = [](float pitch, float yaw) {
        resetGame();
        startUpGame();
        game.cameraPitch = pitch;
        game.cameraYaw = yaw;
        return captureFeedback(display);
    };
    const auto straight = frameSeenWith(0, 0);
    const auto turned = frameSeenWith(30, -45);

    // The HUD: its texts and, first of all polygons, its three bars.
    EXPECT_GT(countItems(straight, FeedbackItem::BITMAP), 0);
    EXPECT_TRUE(samePlaces(positionsOf(straight, FeedbackItem::BITMAP), positionsOf(turned, FeedbackItem::BITMAP)));
    const std::vector<Outline> straightPolygons = polygonOutlines(straight);
    const std::vector<Outline> turnedPolygons = polygonOutlines(turned);
    ASSERT_GE(straightPolygons.size(), 3u);
    ASSERT_GE(turnedPolygons.size(), 3u);
    for (int bar = 0; bar < 3; ++bar)
        EXPECT_EQ(straightPolygons[bar], turnedPolygons[bar]) << "bar " << bar;

    // The stars turn with the scene.
    EXPECT_FALSE(samePlaces(positionsOf(straight, FeedbackItem::POINT), positionsOf(turned, FeedbackItem::POINT)));
    // Unturned, the ship is seen straight from (0, 0, 10); turned, it is not where it was.
    EXPECT_TRUE(showsAll(straight, playerHull()));
    EXPECT_FALSE(showsAll(turned, playerHull()));
}

TEST_F(Frame, ShipIsStillDrawnInTheFrameOfTheFatalHitAndMissingFromTheNext)
{
    const std::vector<Outline> hull = playerHull();
    game.shields = 0;
    game.armour = 0;
    game.enemyLaserActive[0] = true;
    game.enemyLaserX[0] = 0;
    game.enemyLaserY[0] = 0;
    game.enemyLaserZ[0] = 5;

    const auto fatal = captureFeedback(display);
    ASSERT_TRUE(game.gameOver);
    EXPECT_TRUE(showsAll(fatal, hull));

    const auto after = captureFeedback(display);
    EXPECT_FALSE(showsAll(after, hull));
    EXPECT_GT(countItems(after, FeedbackItem::POINT), 0);  // the rest of the scene goes on
}

TEST_F(Frame, HitsAreFoundAfterEverythingMovedAndTheirBurstIsDrawnInTheSameFrame)
{
    // Enemy 0 at z = -20 moves 0.06 toward the player; the bolt at -19.14 moves 0.5 away from it. Only
    // after both moves does the bolt lie inside the enemy.
    auto frameWithBoltAt = [](float boltX) {
        resetGame();
        startUpGame();
        game.enemyX[0] = 0;
        game.enemyY[0] = 0;
        game.enemyZ[0] = -20;
        game.enemyShields[0] = 0;
        game.enemyArmour[0] = 0;
        game.laserActive[0] = true;
        game.laserX[0] = boltX;
        game.laserY[0] = 0;
        game.laserZ[0] = -19.14f;
        return captureFeedback(display);
    };
    const auto miss = frameWithBoltAt(5);
    ASSERT_TRUE(game.enemyAlive[0]);
    const auto hit = frameWithBoltAt(0);
    EXPECT_FALSE(game.enemyAlive[0]);
    EXPECT_EQ(game.score, KILL_SCORE);

    // The enemy and the bolt were drawn at their hit places before the hit was found ...
    EXPECT_EQ(countItems(hit, FeedbackItem::POLYGON), countItems(miss, FeedbackItem::POLYGON));
    // ... and the 300 particles of its destruction already show.
    EXPECT_EQ(countItems(hit, FeedbackItem::POINT), countItems(miss, FeedbackItem::POINT) + 300);
}

// The idle callback in each state of the loop, with the fire button held.
class Idle : public Frame {
protected:
    void SetUp() override
    {
        Frame::SetUp();
        framesAsked = 0;
        glutDisplayFunc([] { ++framesAsked; });
        game.fireButtonHeld = true;
    }
    void TearDown() override
    {
        glutDisplayFunc([] {});
        Frame::TearDown();
    }

    // Lets GLUT do what it was asked to do; a posted redisplay calls the display callback once.
    static int framesAskedFor()
    {
        glutMainLoopEvent();
        return framesAsked;
    }

    static int framesAsked;
};

int Idle::framesAsked = 0;

struct LoopState {
    const char* name;
    bool paused, gameOver;
    bool frameAsked, shotFired;
};

const LoopState loopStates[] = {
    {"in play", false, false, true, true},
    {"game over", false, true, true, false},
    {"paused", true, false, false, false},
    {"paused after game over", true, true, false, false},
};

TEST_F(Idle, AsksForAFrameAndFiresOnlyWhenNotPausedAndNothingMovesWhilePaused)
{
    for (const LoopState& state : loopStates) {
        SCOPED_TRACE(state.name);
        resetGame();
        startUpGame();
        game.fireButtonHeld = true;
        game.paused = state.paused;
        game.gameOver = state.gameOver;
        framesAsked = 0;
        static GameState before;
        std::memcpy(static_cast<void*>(&before), &game, sizeof game);

        idle();

        EXPECT_EQ(framesAskedFor(), state.frameAsked ? 1 : 0);
        EXPECT_EQ(game.laserActive[0], state.shotFired);
        if (state.paused) {
            EXPECT_EQ(std::memcmp(&before, &game, sizeof game), 0) << "the game changed while paused";
        }
    }
}

TEST_F(Idle, StartsARequestedNewGameInEveryState)
{
    for (const LoopState& state : loopStates) {
        SCOPED_TRACE(state.name);
        resetGame();
        startUpGame();
        game.fireButtonHeld = true;
        game.paused = state.paused;
        game.gameOver = state.gameOver;
        game.score = 1234;
        game.shields = 7;
        game.newGameRequested = true;

        idle();

        EXPECT_FALSE(game.newGameRequested);
        EXPECT_FALSE(game.paused);
        EXPECT_FALSE(game.gameOver);
        EXPECT_EQ(game.score, 0);
        EXPECT_EQ(game.shields, 100);
        EXPECT_EQ(game.level, 1);
        // A shot fired by this same call went with the old game.
        EXPECT_FALSE(game.laserActive[0]);
        EXPECT_TRUE(game.fireButtonHeld);
        framesAskedFor();
    }
}

TEST_F(Frame, ReshapeSetsViewportAndA100DegreePerspectiveTreatingHeight0As1)
{
    struct Size {
        int width, height;
        int viewportHeight;
    };
    const Size sizes[] = {{640, 480, 480}, {1280, 1024, 1024}, {300, 600, 600}, {1, 1, 1}, {640, 0, 1}, {0, 0, 1}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        glMatrixMode(GL_MODELVIEW);
        reshape(size.width, size.height);

        EXPECT_EQ(integer(GL_MATRIX_MODE), GL_PROJECTION);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[0], 0);
        EXPECT_EQ(viewport[1], 0);
        EXPECT_EQ(viewport[2], size.width);
        EXPECT_EQ(viewport[3], size.viewportHeight);

        const std::vector<GLfloat> projection = matrix(GL_PROJECTION_MATRIX);
        glLoadIdentity();
        gluPerspective(100, static_cast<double>(size.width) / size.viewportHeight, 1, 100);
        const std::vector<GLfloat> expected = matrix(GL_PROJECTION_MATRIX);
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(projection[i], expected[i]) << "element " << i;
    }
}

TEST(FramePause, LastsAtLeastFiveMilliseconds)
{
    const auto start = std::chrono::steady_clock::now();
    framePause();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5));
}
