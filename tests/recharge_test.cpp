// Energy regain, shield recharge and the fire cool-down, counted in frames.
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "sim/laser_fire.h"
#include "sim/recharge.h"
#include "support/gl_context.h"

namespace {

using Recharge = GameTest;

// Values stored in game.difficulty; the table below covers each of the three.
enum { EASY = 0, MEDIUM = 1, HARD = 2 };

// One row of the step table: the state before a single step that is due in this frame, and the
// shields and energy expected after it. mode is what goes into shieldRechargeMode.
struct StepCase {
    int difficulty;
    bool mode;
    int shields, energy;
    int shieldsAfter, energyAfter;
};

// One recharge step on each difficulty, with the mode on (shields rising) and off.
const StepCase stepTable[] = {
    {EASY, true, 50, 100, 52, 100},
    {EASY, true, 99, 100, 101, 100},  // shields are not capped on easy
    {EASY, true, 50, 99, 51, 100},
    {EASY, true, 50, 50, 51, 51},
    {EASY, true, 50, 1, 51, 2},
    {EASY, true, 50, 0, 50, 2},
    {EASY, true, 100, 50, 100, 52},   // full shields: energy only
    {EASY, true, 101, 100, 101, 100},
    {EASY, false, 50, 99, 50, 100},   // not 101
    {EASY, false, 50, 98, 50, 100},
    {EASY, false, 50, 50, 50, 52},
    {EASY, false, 50, 100, 50, 100},
    {MEDIUM, true, 50, 100, 51, 100},
    {MEDIUM, true, 50, 50, 51, 50},
    {MEDIUM, true, 50, 1, 51, 1},
    {MEDIUM, true, 50, 0, 50, 1},
    {MEDIUM, true, 100, 50, 100, 51},
    {MEDIUM, false, 50, 99, 50, 100},
    {MEDIUM, false, 50, 100, 50, 100},
    {HARD, true, 50, 100, 51, 99},
    {HARD, true, 50, 50, 51, 49},
    {HARD, true, 50, 2, 51, 1},       // 2 - 1 - 1 + 1
    {HARD, true, 50, 1, 51, 1},       // no surcharge on the last unit
    {HARD, true, 50, 0, 50, 1},
    {HARD, true, 100, 50, 100, 51},
    {HARD, false, 50, 99, 50, 100},
    {HARD, false, 50, 100, 50, 100},
};

TEST_F(Recharge, OneStepOnEachDifficulty)
{
    for (const StepCase& c : stepTable) {
        // Every row starts from a fresh game, so nothing carries over from the row before.
        resetGame();
        game.difficulty = c.difficulty;
        game.shieldRechargeMode = c.mode;
        game.shields = c.shields;
        game.energy = c.energy;
        // A timer of 11 makes the step due in this very frame; after it the timer restarts at 1,
        // not 0.
        game.rechargeTimer = 11;
        updateRecharge();
        EXPECT_EQ(game.shields, c.shieldsAfter) << "difficulty " << c.difficulty << " mode " << c.mode
                                                << " shields " << c.shields << " energy " << c.energy;
        EXPECT_EQ(game.energy, c.energyAfter) << "difficulty " << c.difficulty << " mode " << c.mode
                                              << " shields " << c.shields << " energy " << c.energy;
        EXPECT_EQ(game.rechargeTimer, 1);
    }
}

// Runs frames until the energy changes and returns the frame number, or 0 if it never changes.
int frameOfNextStep(int maxFrames)
{
    // Only energy is watched, so a step that changes shields alone goes unseen, as on easy with
    // the mode on and energy at 100.
    const int energy = game.energy;
    for (int frame = 1; frame <= maxFrames; ++frame) {
        updateRecharge();
        if (game.energy != energy)
            return frame;
    }
    // Frames count from 1, so 0 can only mean no change within maxFrames.
    return 0;
}

TEST_F(Recharge, AfterANewGameTheFirstStepComesInTheTwelfthFrameThenEveryEleventh)
{
    game.energy = 90;
    game.difficulty = MEDIUM;
    // Twelve frames, then eleven each time: a step leaves the timer at 1, not 0, so every later
    // wait is one frame shorter than the first. With the mode off, medium adds one unit, as in the
    // table.
    EXPECT_EQ(frameOfNextStep(30), 12);
    EXPECT_EQ(game.energy, 91);
    EXPECT_EQ(frameOfNextStep(30), 11);
    EXPECT_EQ(frameOfNextStep(30), 11);
}

TEST_F(Recharge, AShotPostponesTheNextStepToTwelveFramesLater)
{
    game.difficulty = MEDIUM;
    for (int frame = 1; frame <= 8; ++frame)
        updateRecharge();
    // The shot comes after eight frames have already been counted, yet the next step still waits
    // twelve frames, so those eight frames are lost.
    fireLaser();
    EXPECT_EQ(game.energy, 99);
    EXPECT_EQ(frameOfNextStep(30), 12);
}

TEST_F(Recharge, ContinuousFireStopsEveryStep)
{
    game.shieldRechargeMode = true;
    game.shields = 60;
    for (int frame = 1; frame <= 100; ++frame) {
        updateRecharge();
        // Firing after each update keeps the cool-down running at every update, so no step ever
        // runs; only every tenth call actually fires.
        fireLaser();
    }
    EXPECT_EQ(game.shields, 60);
    EXPECT_EQ(game.energy, 90);  // one shot every ten frames, nothing regained
}

TEST_F(Recharge, NoStepWhileTheCoolDownRunsWhateverTheTimer)
{
    game.energy = 50;
    // The timer is already past due, yet no step runs until the cool-down is over; the timer keeps
    // counting meanwhile, from 40 to 50.
    game.rechargeTimer = 40;
    game.fireCooldown = 10;
    for (int frame = 1; frame <= 10; ++frame)
        updateRecharge();
    EXPECT_EQ(game.fireCooldown, 0);
    EXPECT_EQ(game.energy, 50);
    EXPECT_EQ(game.rechargeTimer, 50);
    // The eleventh frame, the first to start with no cool-down, takes the overdue step at once.
    updateRecharge();
    EXPECT_EQ(game.energy, 52);
}

TEST_F(Recharge, ATimerOfTenWaitsOneMoreFrame)
{
    game.energy = 50;
    // A step needs a timer of 11 when the frame starts: 10 only counts up to 11, and the step
    // comes in the next frame.
    game.rechargeTimer = 10;
    updateRecharge();
    EXPECT_EQ(game.energy, 50);
    EXPECT_EQ(game.rechargeTimer, 11);
    updateRecharge();
    EXPECT_EQ(game.energy, 52);
    EXPECT_EQ(game.rechargeTimer, 1);
}

TEST_F(Recharge, AfterGameOverTimerAndCoolDownCountButNothingIsRegained)
{
    // With the game over, 20 frames count the timer from 30 to 50 and the cool-down from 3 down to
    // 0, where it stops, while shields and energy stay as they are even with the mode on.
    game.gameOver = true;
    game.shieldRechargeMode = true;
    game.shields = 40;
    game.energy = 50;
    game.rechargeTimer = 30;
    game.fireCooldown = 3;
    for (int frame = 1; frame <= 20; ++frame)
        updateRecharge();
    EXPECT_EQ(game.shields, 40);
    EXPECT_EQ(game.energy, 50);
    EXPECT_EQ(game.rechargeTimer, 50);
    EXPECT_EQ(game.fireCooldown, 0);
}

}  // namespace
