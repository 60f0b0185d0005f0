// The pause and help screen, and the idle pass that shows it while the game stands still.
#include <GL/freeglut.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/frame.h"
#include "app/game_state.h"
#include "hud/pause_screen.h"
#include "input/keyboard.h"
#include "sim/bursts.h"
#include "sim/laser_fire.h"
#include "support/feedback.h"
#include "support/gl_context.h"
#include "text_capture.h"

namespace {

const std::vector<ExpectedText> pauseLines = {
    {"ORBELLAN - Version 1.0", -5, 6, 1, 1, 1},
    {"VELDRAN - FINAL PROJECT", -4, 5, 1, 1, 1},
    {"By: Marovek", -2, 4, 1, 1, 1},
    {"GAME PAUSED!", -2, 2, 1, 1, 1},
    {"(PRESS F3 OR P TO RESUME GAME)", -5, 1, 1, 1, 1},
    {"BASIC CONTROLS: ", -11, 0, 1, 1, 1},
    {"- PRESS SPACEBAR OR LEFT MOUSE BUTTON TO FIRE SPACE LASER!", -11, -1, 1, 1, 1},
    {"- PRESS 'Z' OR RIGHT MOUSE BUTTON TO TOGGLE SHIELD REGENERATION MODE!", -11, -2, 1, 1, 1},
    {"- MOVE YOUR SHIP SIDEWAYS WITH EITHER THE ARROW KEYS OR MOUSE!", -11, -3, 1, 1, 1},
    {"- TO MOVE FORWARD PRESS 'PAGE UP', TO MOVE BACKWARD PRESS 'PAGE DOWN'!", -11, -4, 1, 1, 1},
    {"- USE 'WASD' TO MOVE CAMERA, AND PRESS 'C' TO RESET THE CAMERA", -11, -5, 1, 1, 1},
    {"- USE '1'-'3' TO SWITCH BETWEEN EASY, MEDIUM, AND HARD DIFFICULTY", -11, -6, 1, 1, 1},
    {"- PRESS 'F2' TO START A NEW GAME AND 'ESC' TO EXIT THE GAME", -11, -7, 1, 1, 1},
};

int framesRequested = 0;

}  // namespace

// The test program's own glutPostRedisplay counts the frames asked for and hands the call on to GLUT's.
// (Counting the frames GLUT then draws would also count those the window system asks for.)
extern "C" void glutPostRedisplay()
{
    using PostRedisplay = void (*)();
    static const auto glutsOwn = reinterpret_cast<PostRedisplay>(dlsym(RTLD_NEXT, "glutPostRedisplay"));
    ++framesRequested;
    glutsOwn();
}

namespace {

class PauseScreen : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        // With a zero normal a lit text would come out at a tenth of its colour.
        glNormal3f(0, 0, 0);
        framesRequested = 0;
    }

    // How many frames were asked for since the last look.
    static int framesRequestedSinceLastLook()
    {
        const int frames = framesRequested;
        framesRequested = 0;
        return frames;
    }

    // Runs the pass under feedback and checks that it wrote exactly the thirteen lines.
    static void expectPauseLinesFrom(void (*pass)())
    {
        std::vector<GlyphCall> calls;
        const auto items = captureWithGlyphs(pass, calls);
        expectTexts(textsOf(items, calls), pauseLines);
        EXPECT_EQ(countItems(items, FeedbackItem::POLYGON), 0);
    }

    // A game in the middle of things: bolts, a burst, the fire button held and ready to fire.
    static void startSomeAction()
    {
        game.level = 3;
        game.fireButtonHeld = true;
        fireLaser();
        game.fireCooldown = 0;
        spawnBurst(0, 0, 0, BURST_DESTRUCTION);
        game.enemyLaserActive[0] = true;
        game.enemyLaserZ[0] = -20;
    }
};

std::vector<unsigned char> bytesOfGame()
{
    std::vector<unsigned char> bytes(sizeof game);
    std::memcpy(bytes.data(), &game, sizeof game);
    return bytes;
}

TEST_F(PauseScreen, WritesItsThirteenLinesInWhiteAtTheirPlaces)
{
    expectPauseLinesFrom(drawPauseScreen);
}

TEST_F(PauseScreen, InAWindowNarrowerThanItsHeightTheControlsListIsMissingAndTheBannerStays)
{
    // 0.85 of the height: x = -11 lies outside the view, x = -5 still inside.
    reshape(408, 480);
    glMatrixMode(GL_MODELVIEW);
    const std::vector<ExpectedText> banner(pauseLines.begin(), pauseLines.begin() + 5);
    std::vector<GlyphCall> calls;
    const auto items = captureWithGlyphs(drawPauseScreen, calls);
    expectTexts(textsOf(items, calls), banner);
}

TEST_F(PauseScreen, LeavesLightingOnAndKeepsTheDepthTest)
{
    drawPauseScreen();
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PauseScreen, WritesOverTheLastPictureWithoutClearingAndBehindWhatStandsNearer)
{
    // The last frame: a red card at z = 5, in front of the text plane, over the left half of the window.
    glDisable(GL_LIGHTING);
    glColor3f(1, 0, 0);
    glBegin(GL_POLYGON);
    glVertex3f(-20, -20, 5);
    glVertex3f(0, -20, 5);
    glVertex3f(0, 20, 5);
    glVertex3f(-20, 20, 5);
    glEnd();
    glEnable(GL_LIGHTING);

    drawPauseScreen();

    std::vector<unsigned char> pixels(640 * 480 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    int whiteOnCard = 0, redOnCard = 0, whiteElsewhere = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const unsigned char* p = &pixels[(y * 640 + x) * 3];
            const bool white = p[0] == 255 && p[1] == 255 && p[2] == 255;
            const bool onCard = x < 320;
            whiteOnCard += onCard && white;
            redOnCard += onCard && p[0] == 255 && p[1] == 0 && p[2] == 0;
            whiteElsewhere += !onCard && white;
        }
    }
    EXPECT_EQ(whiteOnCard, 0) << "the card is nearer than the text and hides it";
    EXPECT_EQ(redOnCard, 320 * 480) << "the card is still there: nothing was cleared";
    EXPECT_GT(whiteElsewhere, 500) << "the text shows where nothing stands in front of it";
}

TEST_F(PauseScreen, IdleWhilePausedDrawsTheScreenMovesNothingAndAsksForNoFrame)
{
    startSomeAction();
    game.paused = true;
    const std::vector<unsigned char> before = bytesOfGame();

    expectPauseLinesFrom(idle);
    idle();

    EXPECT_TRUE(bytesOfGame() == before) << "a field of the game changed while paused";
    EXPECT_EQ(framesRequestedSinceLastLook(), 0);

    // The same game in play asks for a frame at every idle pass, and the held button fires.
    game.paused = false;
    EXPECT_EQ(countItems(captureFeedback(idle), FeedbackItem::BITMAP), 0);
    EXPECT_EQ(framesRequestedSinceLastLook(), 1);
    EXPECT_TRUE(game.laserActive[1]);
}

TEST_F(PauseScreen, F2WhilePausedShowsTheScreenOnceMoreThenStartsTheNewGameInTheSameIdlePass)
{
    startSomeAction();
    game.score = 500;
    game.paused = true;
    handleSpecialKey(GLUT_KEY_F2, 0, 0);
    ASSERT_TRUE(game.newGameRequested);

    expectPauseLinesFrom(idle);

    EXPECT_FALSE(game.paused);
    EXPECT_FALSE(game.newGameRequested);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.level, 1);
    EXPECT_FALSE(game.laserActive[0]);
    EXPECT_EQ(framesRequestedSinceLastLook(), 0) << "the pass began paused";
    idle();
    EXPECT_EQ(framesRequestedSinceLastLook(), 1) << "the new game is in play";
}

}  // namespace
