// The mouse: buttons mark held fire and toggle shield recharge mode, motion steers the ship one step per
// event and axis; outside play only the left button's release is seen.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <string>

#include "app/frame.h"
#include "app/game_state.h"
#include "app/new_game.h"
#include "input/mouse.h"
#include "support/gl_context.h"

namespace {

using MouseButtons = GameTest;

TEST_F(MouseButtons, InPlayLeftMarksHeldFireAndEndsRechargeModeRightTogglesTheMode)
{
    struct Case {
        int button, state;
        bool heldBefore, modeBefore;
        bool heldAfter, modeAfter;
    };
    const Case cases[] = {
        {GLUT_LEFT_BUTTON, GLUT_DOWN, false, false, true, false},
        {GLUT_LEFT_BUTTON, GLUT_DOWN, false, true, true, false},
        {GLUT_LEFT_BUTTON, GLUT_UP, true, true, false, true},
        {GLUT_LEFT_BUTTON, GLUT_UP, false, false, false, false},
        {GLUT_RIGHT_BUTTON, GLUT_DOWN, false, false, false, true},
        {GLUT_RIGHT_BUTTON, GLUT_DOWN, true, true, true, false},
        {GLUT_RIGHT_BUTTON, GLUT_UP, false, true, false, true},
        {GLUT_RIGHT_BUTTON, GLUT_UP, true, false, true, false},
        {GLUT_MIDDLE_BUTTON, GLUT_DOWN, false, true, false, true},
        {GLUT_MIDDLE_BUTTON, GLUT_UP, true, false, true, false},
        {3, GLUT_DOWN, false, true, false, true},  // wheel up, as GLUT reports it
        {4, GLUT_UP, true, false, true, false},    // wheel down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << (c.state == GLUT_DOWN ? " down" : " up")
                                        << ", held " << c.heldBefore << ", mode " << c.modeBefore);
        game.fireButtonHeld = c.heldBefore;
        game.shieldRechargeMode = c.modeBefore;
        handleMouseButton(c.button, c.state, 320, 240);
        EXPECT_EQ(game.fireButtonHeld, c.heldAfter);
        EXPECT_EQ(game.shieldRechargeMode, c.modeAfter);
        EXPECT_EQ(game.laserActive[0], false) << "the button does not fire by itself";
    }
}

TEST_F(MouseButtons, OutsidePlayOnlyTheLeftReleaseActsAndItStopsTheFire)
{
    for (const bool gameOver : {false, true}) {
        for (const int button : {GLUT_LEFT_BUTTON, GLUT_MIDDLE_BUTTON, GLUT_RIGHT_BUTTON}) {
            for (const int state : {GLUT_DOWN, GLUT_UP}) {
                for (const bool before : {false, true}) {
                    SCOPED_TRACE(testing::Message() << (gameOver ? "game over" : "paused") << ", button " << button
                                                    << (state == GLUT_DOWN ? " down" : " up") << ", flags " << before);
                    game.paused = !gameOver;
                    game.gameOver = gameOver;
                    game.fireButtonHeld = before;
                    game.shieldRechargeMode = before;
                    handleMouseButton(button, state, 0, 0);
                    const bool leftRelease = button == GLUT_LEFT_BUTTON && state == GLUT_UP;
                    EXPECT_EQ(game.fireButtonHeld, leftRelease ? false : before);
                    EXPECT_EQ(game.shieldRechargeMode, before);
                    EXPECT_EQ(game.paused, !gameOver);
                }
            }
        }
    }
}

using MouseMotion = GameTest;

TEST_F(MouseMotion, MovesTheShipOneStepPerAxisTowardWhereThePointerWent)
{
    struct Case {
        int fromX, fromY, toX, toY;
        float dx, dy;
    };
    const Case cases[] = {
        {100, 100, 40, 100, -0.25f, 0},       // left
        {100, 100, 101, 100, 0.25f, 0},       // right by one pixel: one whole step
        {100, 100, 100, 99, 0, 0.25f},        // up the window is up in the world
        {100, 100, 100, 700, 0, -0.25f},      // a long way down is still one step
        {100, 100, 100, 100, 0, 0},           // no movement
        {100, 100, 99, 101, -0.25f, -0.25f},  // diagonal: both axes in one event
        {5, 5, -3, -8, -0.25f, 0.25f},        // beyond the window's top-left corner while a button is held
        {-3, -8, -1, -9, 0.25f, 0.25f},       // negative positions compare as signed numbers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.fromX << ", " << c.fromY << ") to (" << c.toX << ", " << c.toY
                                        << ")");
        game.shipX = 1;
        game.shipY = 2;
        game.lastMouseX = c.fromX;
        game.lastMouseY = c.fromY;
        handleMouseMotion(c.toX, c.toY);
        EXPECT_EQ(game.shipX, 1 + c.dx);
        EXPECT_EQ(game.shipY, 2 + c.dy);
        EXPECT_EQ(game.lastMouseX, c.toX);
        EXPECT_EQ(game.lastMouseY, c.toY);
    }
}

TEST_F(MouseMotion, TheFirstEventOfTheRunComparesWithTheTopLeftCorner)
{
    handleMouseMotion(320, 240);
    EXPECT_EQ(game.shipX, 0.25f);
    EXPECT_EQ(game.shipY, -0.25f);
}

TEST_F(MouseMotion, TravelCountsEventsNotPixels)
{
    game.lastMouseX = 100;
    for (int i = 1; i <= 20; ++i)
        handleMouseMotion(100 + i, 0);
    EXPECT_EQ(game.shipX, 5.0f) << "twenty small moves, twenty steps";
    handleMouseMotion(-400, 0);
    EXPECT_EQ(game.shipX, 4.75f) << "one long sweep, one step";
}

TEST_F(MouseMotion, IsNotSeenOutsidePlaySoTheFirstEventBackComparesWithTheLastSeenInPlay)
{
    for (const bool gameOver : {false, true}) {
        SCOPED_TRACE(gameOver ? "game over" : "paused");
        game.shipX = 0;
        game.shipY = 0;
        game.lastMouseX = 300;
        game.lastMouseY = 200;
        game.paused = !gameOver;
        game.gameOver = gameOver;
        handleMouseMotion(10, 10);
        handleMouseMotion(600, 450);
        EXPECT_EQ(game.shipX, 0.0f);
        EXPECT_EQ(game.shipY, 0.0f);
        EXPECT_EQ(game.lastMouseX, 300);
        EXPECT_EQ(game.lastMouseY, 200);

        game.paused = false;
        game.gameOver = false;
        handleMouseMotion(10, 10);
        EXPECT_EQ(game.shipX, -0.25f);
        EXPECT_EQ(game.shipY, 0.25f);
    }
}

// Held fire goes through the idle callback, which asks GLUT for frames: it needs a window.
using HeldFire = GlTest;

int liveBolts()
{
    int live = 0;
    for (const bool active : game.laserActive)
        live += active;
    return live;
}

// Passes that idle makes while the cool-down has run out each time, as it would between frames.
void idlePassesWithCooldownSpent(int passes)
{
    for (int i = 0; i < passes; ++i) {
        game.fireCooldown = 0;
        idle();
    }
}

// The left button pressed in play, then paused or ended, then let go or not, then play again: fire goes
// on only when the button is still held.
TEST_F(HeldFire, ReleasedOutsidePlayStopsHeldThroughFiresOn)
{
    for (const std::string how : {"pause and resume", "game over and new game"}) {
        for (const bool letGo : {true, false}) {
            SCOPED_TRACE(how + (letGo ? ", let go outside play" : ", held through"));
            resetGame();
            handleMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 0, 0);
            idlePassesWithCooldownSpent(1);
            ASSERT_EQ(liveBolts(), 1);

            if (how == "pause and resume")
                game.paused = true;
            else
                game.gameOver = true;
            if (letGo)
                handleMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 0, 0);
            // Another press outside play is still ignored.
            handleMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 0, 0);
            idlePassesWithCooldownSpent(3);
            EXPECT_EQ(liveBolts(), 1) << "no fire outside play";

            if (how == "pause and resume")
                game.paused = false;
            else
                newGame();
            const int boltsBefore = liveBolts();
            idlePassesWithCooldownSpent(3);
            EXPECT_EQ(liveBolts(), boltsBefore + (letGo ? 0 : 3));

            handleMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 0, 0);
            idlePassesWithCooldownSpent(3);
            EXPECT_EQ(liveBolts(), boltsBefore + (letGo ? 0 : 3)) << "a release in play stops the fire";
        }
    }
}

}  // namespace
