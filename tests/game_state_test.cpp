/*
 * Checks the game state that start-up leaves: level one, a full living wave, nothing in flight,
 * the ship at its start with full resources, and every other field at its start value. Start-up is
 * also checked to be repeatable, with the star field and first wave identical after a reset. The
 * stars take their random values before the wave does.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "app/game_state.h"
#include "app/new_game.h"
#include "app/random.h"
#include "sim/enemy_waves.h"
#include "support/gl_context.h"

namespace {

// What start-up does to the game before any window exists: the star field, then the first wave.
void startUpGame()
{
    // The stars must come first, because the wave is placed with the random values left after
    // theirs.
    initStars();
    spawnWave();
}

template <typename T, size_t N>
bool sameArray(const T (&a)[N], const T (&b)[N])
{
    // The bytes are compared, so floats must match bit for bit; `sizeof a` is the whole array
    // because `a` is a reference to one.
    return std::memcmp(a, b, sizeof a) == 0;
}

}  // namespace

using GameAtStartUp = GameTest;

TEST_F(GameAtStartUp, LevelOneTenEnemiesAliveAndNothingInFlight)
{
    startUpGame();
    EXPECT_EQ(game.level, 1);
    for (int e = 0; e < MAX_ENEMIES; ++e)
        EXPECT_TRUE(game.enemyAlive[e]) << "enemy " << e;
    for (int i = 0; i < MAX_LASERS; ++i)
        EXPECT_FALSE(game.laserActive[i]) << "player bolt " << i;
    for (int n = 0; n < MAX_ENEMY_LASERS; ++n)
        EXPECT_FALSE(game.enemyLaserActive[n]) << "enemy bolt " << n;
    // ASSERT rather than EXPECT, so a live particle stops the test at the first one instead of
    // reporting thousands.
    for (int i = 0; i < MAX_PARTICLES; ++i)
        ASSERT_EQ(game.particleLife[i], 0.0f) << "particle " << i;
}

TEST_F(GameAtStartUp, ShipAtItsPlaceWithFullResourcesAndEveryOtherFieldAtItsStartValue)
{
    startUpGame();
    EXPECT_EQ(game.shipX, 0.0f);
    EXPECT_EQ(game.shipY, 0.0f);
    EXPECT_EQ(game.shipZ, 5.0f);
    EXPECT_EQ(game.shields, 100);
    EXPECT_EQ(game.armour, 100);
    EXPECT_EQ(game.energy, 100);

    EXPECT_EQ(game.cameraPitch, 0.0f);
    EXPECT_EQ(game.cameraYaw, 0.0f);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.difficulty, 0);  // easy
    EXPECT_EQ(game.fireCooldown, 0);
    EXPECT_EQ(game.rechargeTimer, 0);
    EXPECT_EQ(game.flameFlicker, 0);
    EXPECT_FALSE(game.shieldRechargeMode);
    EXPECT_FALSE(game.gameOver);
    EXPECT_FALSE(game.paused);
    EXPECT_FALSE(game.newGameRequested);
    EXPECT_FALSE(game.fireButtonHeld);
    EXPECT_EQ(game.lastMouseX, 0);
    EXPECT_EQ(game.lastMouseY, 0);
    EXPECT_EQ(game.moonTexture, 0u);
    EXPECT_EQ(game.earthTexture, 0u);
    EXPECT_EQ(game.sunTexture, 0u);
}

TEST_F(GameAtStartUp, TwoRunsSeeTheSameStarFieldAndTheSameFirstWave)
{
    startUpGame();
    const GameState first = game;

    // This passes only if resetGame also restarts the sequence that gameRand draws from.
    resetGame();
    startUpGame();
    EXPECT_TRUE(sameArray(game.starX, first.starX));
    EXPECT_TRUE(sameArray(game.starY, first.starY));
    EXPECT_TRUE(sameArray(game.starZ, first.starZ));
    EXPECT_TRUE(sameArray(game.starSize, first.starSize));
    EXPECT_TRUE(sameArray(game.starSpeed, first.starSpeed));
    EXPECT_TRUE(sameArray(game.enemyX, first.enemyX));
    EXPECT_TRUE(sameArray(game.enemyY, first.enemyY));
    EXPECT_TRUE(sameArray(game.enemyZ, first.enemyZ));
    EXPECT_TRUE(sameArray(game.enemyShields, first.enemyShields));
    EXPECT_TRUE(sameArray(game.enemyArmour, first.enemyArmour));
}

TEST_F(GameAtStartUp, TheStarsDrawTheirValuesBeforeTheFirstWave)
{
    // The first wave is placed with the values that follow the 2000 stars' 8000.
    startUpGame();
    const GameState startedUp = game;

    resetGame();
    // Four draws per star, 8000 for 2000 stars, skip the values initStars is expected to take. If
    // initStars took any other count, the enemy places would differ.
    for (int n = 0; n < NUM_STARS * 4; ++n)
        gameRand();
    spawnWave();
    EXPECT_TRUE(sameArray(game.enemyX, startedUp.enemyX));
    EXPECT_TRUE(sameArray(game.enemyY, startedUp.enemyY));
    EXPECT_TRUE(sameArray(game.enemyZ, startedUp.enemyZ));
}
