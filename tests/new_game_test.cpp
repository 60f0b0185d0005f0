// A new game and the star set-up: what is reset, what is kept, and the order of the random draws.
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/game_state.h"
#include "app/new_game.h"
#include "app/random.h"
#include "sim/enemy_waves.h"
#include "support/gl_context.h"

namespace {

// Puts a value other than its starting one into every field of the game.
void playForAWhile()
{
    // Each value differs from what a new game sets, so every check in the next test shows a field
    // really being reset, and the kept fields show their values being carried over rather than
    // recomputed.
    game.shipX = 3.5f;
    game.shipY = -2.25f;
    game.shipZ = 1.5f;
    game.shields = 0;
    game.armour = 12;
    game.energy = 40;
    game.cameraPitch = 15;
    game.cameraYaw = -30;
    game.score = -70;
    game.level = 9;
    game.difficulty = 2;
    game.fireCooldown = 6;
    game.rechargeTimer = 8;
    game.flameFlicker = 1;
    game.shieldRechargeMode = true;
    game.gameOver = true;
    game.paused = true;
    game.newGameRequested = true;
    game.fireButtonHeld = true;
    game.lastMouseX = 412;
    game.lastMouseY = -17;
    for (int i = 0; i < MAX_LASERS; ++i) {
        game.laserActive[i] = true;
        // Positions set with the flags, so a later test can see that a new game leaves the
        // positions of free slots alone.
        game.laserZ[i] = -7.5f;
    }
    for (int i = 0; i < MAX_ENEMY_LASERS; ++i) {
        game.enemyLaserActive[i] = true;
        game.enemyLaserZ[i] = 12.5f;
    }
    // All enemies dead, so the live flags after a new game can only come from its fresh wave.
    for (int i = 0; i < MAX_ENEMIES; ++i)
        game.enemyAlive[i] = false;
    for (int i = 0; i < MAX_PARTICLES; ++i) {
        game.particleLife[i] = 50;
        game.particleX[i] = 2.5f;
    }
    // A z of 99 lies outside the range drawn for stars, so any star still at 99 was not drawn
    // again.
    for (int i = 0; i < NUM_STARS; ++i)
        game.starZ[i] = 99;
    // Distinct non-zero texture ids, so each one can be told apart after a new game.
    game.moonTexture = 4;
    game.earthTexture = 5;
    game.sunTexture = 6;
}

using NewGame = GameTest;

TEST_F(NewGame, PutsEveryFieldOfTheGameInProgressBackToItsStart)
{
    playForAWhile();
    newGame();

    EXPECT_EQ(game.shipX, 0.0f);
    EXPECT_EQ(game.shipY, 0.0f);
    EXPECT_EQ(game.shipZ, 5.0f);
    EXPECT_EQ(game.shields, 100);
    EXPECT_EQ(game.armour, 100);
    EXPECT_EQ(game.energy, 100);
    EXPECT_EQ(game.cameraPitch, 0.0f);
    EXPECT_EQ(game.cameraYaw, 0.0f);
    EXPECT_EQ(game.score, 0);
    // Level 1 here comes from newGame placing its wave at level 0, as the wave test below shows.
    EXPECT_EQ(game.level, 1) << "the fresh wave raises level from 0 to 1";
    EXPECT_EQ(game.fireCooldown, 0);
    EXPECT_EQ(game.rechargeTimer, 0);
    EXPECT_EQ(game.flameFlicker, 0);
    EXPECT_FALSE(game.shieldRechargeMode);
    EXPECT_FALSE(game.gameOver);
    EXPECT_FALSE(game.paused);
    EXPECT_FALSE(game.newGameRequested);
    for (int i = 0; i < MAX_LASERS; ++i)
        EXPECT_FALSE(game.laserActive[i]) << "player bolt " << i;
    for (int i = 0; i < MAX_ENEMY_LASERS; ++i)
        EXPECT_FALSE(game.enemyLaserActive[i]) << "enemy bolt " << i;
    for (int i = 0; i < MAX_PARTICLES; ++i)
        EXPECT_EQ(game.particleLife[i], 0.0f) << "particle " << i;
    for (int i = 0; i < MAX_ENEMIES; ++i)
        EXPECT_TRUE(game.enemyAlive[i]) << "enemy " << i;
    for (int i = 0; i < NUM_STARS; ++i)
        EXPECT_LT(game.starZ[i], 51.0f) << "star " << i << " was not made afresh";
}

TEST_F(NewGame, KeepsDifficultyHeldFireButtonPointerTexturesAndQuadric)
{
    // The test makes the quadric itself and deletes it at the end.
    GLUquadric* const quadric = gluNewQuadric();
    playForAWhile();
    game.quadric = quadric;
    newGame();

    EXPECT_EQ(game.difficulty, 2);
    EXPECT_TRUE(game.fireButtonHeld);
    EXPECT_EQ(game.lastMouseX, 412);
    EXPECT_EQ(game.lastMouseY, -17);
    EXPECT_EQ(game.moonTexture, 4u);
    EXPECT_EQ(game.earthTexture, 5u);
    EXPECT_EQ(game.sunTexture, 6u);
    EXPECT_EQ(game.quadric, quadric);
    // Free slots keep their stale values; only the live flags and lives are cleared.
    EXPECT_EQ(game.laserZ[0], -7.5f);
    EXPECT_EQ(game.enemyLaserZ[0], 12.5f);
    EXPECT_EQ(game.particleX[0], 2.5f);

    // The game's pointer is cleared before the quadric is deleted, so the game state never points
    // at a deleted quadric.
    game.quadric = nullptr;
    gluDeleteQuadric(quadric);
}

TEST_F(NewGame, DrawsTheStarsFirstAndThenTheFirstWave)
{
    // What the continuing random sequence gives: four values per star in slot order (x, y, z, size),
    // then a first wave placed at level 0.
    std::vector<float> stars;
    // Takes values from the same random sequence the game draws from, starting where the test
    // starts.
    for (int i = 0; i < NUM_STARS; ++i) {
        stars.push_back(randomFloat(-50, 50));
        stars.push_back(randomFloat(-50, 50));
        stars.push_back(randomFloat(-50, 50));
        stars.push_back(randomFloat(0, 1));
    }
    // The wave is placed from level 0, where newGame's own wave starts.
    game.level = 0;
    spawnWave();
    const auto wave = std::make_unique<GameState>(game);

    // The test relies on resetGame putting the random sequence back where this test began, so
    // newGame draws the same values again.
    resetGame();
    // playForAWhile draws no random values, so it leaves the sequence where it is.
    playForAWhile();
    newGame();

    for (int i = 0; i < NUM_STARS; ++i) {
        // ASSERT stops at the first mismatch: one extra or missing draw would shift every value
        // after it.
        ASSERT_EQ(game.starX[i], stars[4 * i]) << "star " << i;
        ASSERT_EQ(game.starY[i], stars[4 * i + 1]) << "star " << i;
        ASSERT_EQ(game.starZ[i], stars[4 * i + 2]) << "star " << i;
        ASSERT_EQ(game.starSize[i], stars[4 * i + 3]) << "star " << i;
    }
    for (int e = 0; e < MAX_ENEMIES; ++e) {
        // The enemies match only if the wave's draws come after all the star draws.
        EXPECT_EQ(game.enemyX[e], wave->enemyX[e]) << "enemy " << e;
        EXPECT_EQ(game.enemyY[e], wave->enemyY[e]) << "enemy " << e;
        EXPECT_EQ(game.enemyZ[e], wave->enemyZ[e]) << "enemy " << e;
        EXPECT_EQ(game.enemyShields[e], wave->enemyShields[e]) << "enemy " << e;
        EXPECT_EQ(game.enemyArmour[e], wave->enemyArmour[e]) << "enemy " << e;
    }
}

TEST_F(NewGame, EachNewGameOfARunGetsADifferentStarFieldWhileEveryRunStartsWithTheSame)
{
    initStars();
    const auto firstRun = std::make_unique<GameState>(game);
    resetGame();
    // After a reset the same stars come back: every run starts the sequence at the same place.
    initStars();
    int same = 0;
    for (int i = 0; i < NUM_STARS; ++i)
        same += game.starX[i] == firstRun->starX[i] && game.starZ[i] == firstRun->starZ[i];
    EXPECT_EQ(same, NUM_STARS);

    // newGame draws from wherever the sequence stands, so its stars differ from the first run's.
    newGame();
    int moved = 0;
    for (int i = 0; i < NUM_STARS; ++i)
        moved += game.starX[i] != firstRun->starX[i] || game.starZ[i] != firstRun->starZ[i];
    // A star counts as moved if its x or its z differs; more than nine in ten must have moved.
    EXPECT_GT(moved, NUM_STARS * 9 / 10);
}

using StarSetUp = GameTest;

TEST_F(StarSetUp, FillsTheCubeFromMinus50ToJustUnder51WithSizesUnder2)
{
    initStars();
    // Start values outside the range, so the first star replaces them.
    float low[3] = {100, 100, 100}, high[3] = {-100, -100, -100};
    float smallest = 100, largest = -100;
    for (int i = 0; i < NUM_STARS; ++i) {
        const float at[3] = {game.starX[i], game.starY[i], game.starZ[i]};
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_GE(at[axis], -50.0f) << "star " << i << ", axis " << axis;
            // The allowed range is from -50 to just under 51. Together with the draw test above,
            // this implies randomFloat(lo, hi) reaches just below hi + 1.
            ASSERT_LT(at[axis], 51.0f) << "star " << i << ", axis " << axis;
            low[axis] = std::min(low[axis], at[axis]);
            high[axis] = std::max(high[axis], at[axis]);
        }
        ASSERT_GE(game.starSize[i], 0.0f) << "star " << i;
        ASSERT_LT(game.starSize[i], 2.0f) << "star " << i;
        smallest = std::min(smallest, game.starSize[i]);
        largest = std::max(largest, game.starSize[i]);
    }
    // 2000 stars reach close to every edge of the cube and of the size range.
    for (int axis = 0; axis < 3; ++axis) {
        // With this many stars, the lowest and highest values should come within half a unit of
        // each end.
        EXPECT_LT(low[axis], -49.5f) << "axis " << axis;
        EXPECT_GT(high[axis], 50.5f) << "axis " << axis;
    }
    EXPECT_LT(smallest, 0.01f);
    // Sizes drawn as randomFloat(0, 1) reach past 1.99, which matches the same hi + 1 span.
    EXPECT_GT(largest, 1.99f);
}

TEST_F(StarSetUp, EveryStarDriftsAHundredthOfItsSizeRoundedToAFloat)
{
    initStars();
    // The speed is the size times 0.01 worked out in double and then rounded to float, so the
    // check must round the same way to match exactly.
    for (int i = 0; i < NUM_STARS; ++i)
        ASSERT_EQ(game.starSpeed[i], static_cast<float>(static_cast<double>(game.starSize[i]) * 0.01))
            << "star " << i << " of size " << game.starSize[i];
}

}  // namespace
