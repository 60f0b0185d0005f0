#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/game_state.h"
#include "app/new_game.h"
#include "app/random.h"
#include "render/bolts.h"
#include "sim/collisions.h"
#include "sim/enemy_waves.h"
#include "support/feedback.h"
#include "support/gl_context.h"

namespace {

// Leaves only enemy e alive, at (x, y, z).
void onlyEnemy(int e, float x, float y, float z)
{
    for (int i = 0; i < MAX_ENEMIES; ++i)
        game.enemyAlive[i] = false;
    game.enemyAlive[e] = true;
    game.enemyX[e] = x;
    game.enemyY[e] = y;
    game.enemyZ[e] = z;
}

// The z from which one enemy step at this level lands exactly on `target`.
float zLandingOn(float target, int level)
{
    const auto step = [level](float z) { return static_cast<float>((z + 0.05) + level * 0.01); };
    float z = static_cast<float>(target - (0.05 + level * 0.01));
    while (step(z) < target)
        z = std::nextafter(z, 1000.0f);
    while (step(z) > target)
        z = std::nextafter(z, -1000.0f);
    return z;
}

int liveEnemies()
{
    int count = 0;
    for (bool alive : game.enemyAlive)
        count += alive ? 1 : 0;
    return count;
}

int boltsInFlightOf(int e)
{
    int count = 0;
    for (int k = 0; k < LASERS_PER_ENEMY; ++k)
        count += game.enemyLaserActive[e * LASERS_PER_ENEMY + k] ? 1 : 0;
    return count;
}

}  // namespace

using EnemyWaves = GameTest;

struct LevelRow {
    int level;
    int shields;
    int armour;
    int hitsToDestroy;
    double shipStep;
    double boltStep;
};

// Toughness, hits to destroy, ship speed and enemy bolt speed of the wave flying at each level.
TEST_F(EnemyWaves, ValuesByLevelFollowTheTable)
{
    const LevelRow rows[] = {
        {1, 0, 1, 2, 0.06, 0.21},  {2, 0, 1, 2, 0.07, 0.22},  {3, 0, 1, 2, 0.08, 0.23},
        {4, 0, 1, 2, 0.09, 0.24},  {5, 1, 2, 4, 0.10, 0.25},  {6, 1, 2, 4, 0.11, 0.26},
        {7, 1, 2, 4, 0.12, 0.27},  {8, 2, 3, 6, 0.13, 0.28},  {11, 3, 4, 8, 0.16, 0.31},
        {15, 4, 5, 10, 0.20, 0.35},
    };
    for (const LevelRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "level " << row.level);
        resetGame();
        game.level = row.level - 1;
        spawnWave();
        ASSERT_EQ(game.level, row.level);
        for (int e = 0; e < MAX_ENEMIES; ++e) {
            EXPECT_TRUE(game.enemyAlive[e]);
            EXPECT_EQ(game.enemyShields[e], row.shields);
            EXPECT_EQ(game.enemyArmour[e], row.armour);
        }

        // One enemy bolt in flight, then one enemy step, in the frame's order.
        game.enemyLaserActive[0] = true;
        game.enemyLaserZ[0] = -40.0f;
        drawEnemyLasers();
        EXPECT_NEAR(game.enemyLaserZ[0] - -40.0, row.boltStep, 1e-5);

        onlyEnemy(0, 0.0f, 0.0f, -40.0f);
        updateEnemies();
        EXPECT_NEAR(game.enemyZ[0] - -40.0, row.shipStep, 1e-5);
        // The step is formed in double precision and stored once as a float.
        EXPECT_EQ(game.enemyZ[0], static_cast<float>((-40.0f + 0.05) + row.level * 0.01));

        // Player bolts fired into the ship, one per frame, until it is gone.
        int hits = 0;
        while (game.enemyAlive[0] && hits < 100) {
            game.laserActive[0] = true;
            game.laserX[0] = game.enemyX[0];
            game.laserY[0] = game.enemyY[0];
            game.laserZ[0] = game.enemyZ[0];
            updateCollisions();
            ++hits;
        }
        EXPECT_EQ(hits, row.hitsToDestroy);
    }
}

TEST_F(EnemyWaves, StartUpPlacesTheFirstWaveAtLevelOne)
{
    // Start-up fills the stars, then places the wave, before any window exists.
    ASSERT_EQ(game.level, 0);
    initStars();
    spawnWave();
    EXPECT_EQ(game.level, 1);
    EXPECT_EQ(liveEnemies(), MAX_ENEMIES);
    for (int e = 0; e < MAX_ENEMIES; ++e) {
        EXPECT_EQ(game.enemyShields[e], 0);
        EXPECT_EQ(game.enemyArmour[e], 1);
    }
    for (bool active : game.enemyLaserActive)
        EXPECT_FALSE(active);

    // The sequence is never seeded: every run starts with the same wave.
    std::vector<float> first(game.enemyX, game.enemyX + MAX_ENEMIES);
    resetGame();
    initStars();
    spawnWave();
    EXPECT_EQ(std::vector<float>(game.enemyX, game.enemyX + MAX_ENEMIES), first);
}

TEST_F(EnemyWaves, NewGameStartsAgainAtLevelOneWithFirstWaveToughness)
{
    game.level = 9;
    game.enemyAlive[4] = false;
    game.enemyShields[2] = 3;
    newGame();
    EXPECT_EQ(game.level, 1);
    EXPECT_EQ(liveEnemies(), MAX_ENEMIES);
    for (int e = 0; e < MAX_ENEMIES; ++e) {
        EXPECT_EQ(game.enemyShields[e], 0);
        EXPECT_EQ(game.enemyArmour[e], 1);
    }
}

TEST_F(EnemyWaves, PlacementDrawsXYZPerSlotInOrder)
{
    spawnWave();
    resetRandom();
    for (int e = 0; e < MAX_ENEMIES; ++e) {
        SCOPED_TRACE(testing::Message() << "slot " << e);
        const float x = randomFloat(-12, 12);
        const float y = randomFloat(-12, 12);
        const float z = -randomFloat(50, 98);
        EXPECT_EQ(game.enemyX[e], x);
        EXPECT_EQ(game.enemyY[e], y);
        EXPECT_EQ(game.enemyZ[e], z);
    }
}

TEST_F(EnemyWaves, PlacementStaysInItsRanges)
{
    float lowX = 100, highX = -100, lowZ = 100, highZ = -100;
    for (int wave = 0; wave < 2000; ++wave) {
        spawnWave();
        for (int e = 0; e < MAX_ENEMIES; ++e) {
            ASSERT_GE(game.enemyX[e], -12.0f);
            ASSERT_LT(game.enemyX[e], 13.0f);
            ASSERT_GE(game.enemyY[e], -12.0f);
            ASSERT_LT(game.enemyY[e], 13.0f);
            ASSERT_LE(game.enemyZ[e], -50.0f);
            ASSERT_GT(game.enemyZ[e], -99.0f);
            lowX = std::fmin(lowX, game.enemyX[e]);
            highX = std::fmax(highX, game.enemyX[e]);
            lowZ = std::fmin(lowZ, game.enemyZ[e]);
            highZ = std::fmax(highZ, game.enemyZ[e]);
        }
    }
    // The whole range is used: from -12 to just under 13, and from -50 to just above -99.
    EXPECT_LT(lowX, -11.95f);
    EXPECT_GT(highX, 12.95f);
    EXPECT_LT(lowZ, -98.95f);
    EXPECT_GT(highZ, -50.05f);
}

// Each live ship, in slot order, rolls randomInt(1, 10) once per step after it is drawn, and fires on 10
// from where it has just moved to.
TEST_F(EnemyWaves, EachShipRollsOnceAfterItsMoveAndFiresOnTen)
{
    spawnWave();
    game.enemyAlive[3] = false;  // a dead slot neither rolls nor fires
    std::vector<int> rolls;
    for (int i = 0; i < 9 * 60; ++i)
        rolls.push_back(randomInt(1, 10));

    resetGame();
    spawnWave();
    game.enemyAlive[3] = false;
    size_t next = 0;
    int shots = 0;
    for (int frame = 0; frame < 60; ++frame) {
        int before[MAX_ENEMIES];
        for (int e = 0; e < MAX_ENEMIES; ++e)
            before[e] = boltsInFlightOf(e);
        updateEnemies();
        for (int e = 0; e < MAX_ENEMIES; ++e) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << ", enemy " << e);
            if (!game.enemyAlive[e]) {
                EXPECT_EQ(boltsInFlightOf(e), 0);
                continue;
            }
            const bool fires = rolls[next++] == 10 && before[e] < LASERS_PER_ENEMY;
            ASSERT_EQ(boltsInFlightOf(e), before[e] + (fires ? 1 : 0));
            if (fires) {
                // Bolts do not move in this test, so the newest is the one at the ship's new z.
                const int n = e * LASERS_PER_ENEMY + before[e];
                EXPECT_EQ(game.enemyLaserX[n], game.enemyX[e]);
                EXPECT_EQ(game.enemyLaserY[n], game.enemyY[e]);
                EXPECT_EQ(game.enemyLaserZ[n], game.enemyZ[e]);
                ++shots;
            }
        }
    }
    EXPECT_EQ(next, rolls.size());
    EXPECT_GT(shots, 20);  // roughly one ship in ten fires each frame
}

TEST_F(EnemyWaves, FireTakesTheShipsFirstFreeSlotAndNothingWhenAllTenFly)
{
    spawnWave();
    for (int k = 0; k < LASERS_PER_ENEMY; ++k)
        game.enemyLaserActive[30 + k] = true;
    game.enemyLaserZ[34] = 7.0f;
    enemyFire(3);
    EXPECT_EQ(boltsInFlightOf(3), 10);
    EXPECT_EQ(game.enemyLaserZ[34], 7.0f);
    EXPECT_EQ(boltsInFlightOf(2) + boltsInFlightOf(4), 0);  // never into a neighbour's slots

    game.enemyLaserActive[36] = false;
    game.enemyLaserActive[34] = false;
    enemyFire(3);
    EXPECT_TRUE(game.enemyLaserActive[34]);
    EXPECT_FALSE(game.enemyLaserActive[36]);
    EXPECT_EQ(game.enemyLaserX[34], game.enemyX[3]);
    EXPECT_EQ(game.enemyLaserY[34], game.enemyY[3]);
    EXPECT_EQ(game.enemyLaserZ[34], game.enemyZ[3]);

    // A new wave leaves the old bolts flying; they still fill the new ship's slots.
    spawnWave();
    EXPECT_EQ(boltsInFlightOf(3), 9);
}

TEST_F(EnemyWaves, ShipLandingExactlyOnTheFarEdgeStaysAndJustAboveEscapes)
{
    spawnWave();
    onlyEnemy(0, 0.0f, 0.0f, zLandingOn(30.0f, 1));
    updateEnemies();
    ASSERT_EQ(game.enemyZ[0], 30.0f);
    EXPECT_TRUE(game.enemyAlive[0]);
    EXPECT_EQ(game.score, 0);

    onlyEnemy(0, 0.0f, 0.0f, zLandingOn(std::nextafter(30.0f, 31.0f), 1));
    updateEnemies();
    ASSERT_GT(game.enemyZ[0], 30.0f);
    EXPECT_FALSE(game.enemyAlive[0]);
    EXPECT_EQ(game.score, -10);
    EXPECT_EQ(game.level, 1);  // it still counted in this step: no new wave yet
}

TEST_F(EnemyWaves, TenEscapesCostAHundredAndTheNextWaveComesOneFrameLater)
{
    spawnWave();
    for (int e = 0; e < MAX_ENEMIES; ++e)
        game.enemyZ[e] = 29.99f;
    updateEnemies();
    EXPECT_EQ(game.score, -100);
    EXPECT_EQ(liveEnemies(), 0);
    EXPECT_EQ(game.level, 1);

    updateEnemies();
    EXPECT_EQ(game.level, 2);
    EXPECT_EQ(liveEnemies(), MAX_ENEMIES);
    EXPECT_EQ(game.score, -100);
    for (int e = 0; e < MAX_ENEMIES; ++e)
        EXPECT_LE(game.enemyZ[e], -50.0f);  // placed, not yet moved
}

TEST_F(EnemyWaves, NextWaveComesOneFrameAfterTheLastShipIsDestroyed)
{
    spawnWave();
    onlyEnemy(6, 2.0f, -3.0f, -60.0f);
    game.enemyArmour[6] = 0;
    game.laserActive[0] = true;
    game.laserX[0] = 2.0f;
    game.laserY[0] = -3.0f;
    game.laserZ[0] = -60.0f;
    updateCollisions();
    ASSERT_FALSE(game.enemyAlive[6]);
    EXPECT_EQ(game.score, 100);
    EXPECT_EQ(game.level, 1);

    updateEnemies();
    EXPECT_EQ(game.level, 2);
    EXPECT_EQ(liveEnemies(), MAX_ENEMIES);
}

TEST_F(EnemyWaves, AfterGameOverShipsStillFlyFireAndEscapeButNoWaveComes)
{
    spawnWave();
    game.gameOver = true;
    onlyEnemy(1, 0.0f, 0.0f, 25.0f);
    game.enemyAlive[2] = true;
    game.enemyZ[2] = 29.0f;
    int frames = 0;
    while (liveEnemies() > 0 && frames < 1000) {
        updateEnemies();
        ++frames;
    }
    EXPECT_EQ(game.score, -20);
    EXPECT_GT(frames, 50);  // 5 units at 0.06 a frame
    for (int i = 0; i < 100; ++i)
        updateEnemies();
    EXPECT_EQ(game.level, 1);
    EXPECT_EQ(liveEnemies(), 0);
}

using EnemyWavesGl = GlTest;

// The escaping ship is drawn in the frame it leaves and not after; the wave placed in the next frame is
// not drawn in that frame either.
TEST_F(EnemyWavesGl, EscapingShipIsStillDrawnInItsLastFrame)
{
    // Look from behind the far edge so that z = 30 lies in front of the eye.
    glLoadIdentity();
    gluLookAt(0, 0, 60, 0, 0, 0, 0, 1, 0);
    spawnWave();
    onlyEnemy(0, 0.0f, 0.0f, 29.99f);

    const auto escapeFrame = captureFeedback([] { updateEnemies(); });
    ASSERT_FALSE(game.enemyAlive[0]);
    EXPECT_GT(countItems(escapeFrame, FeedbackItem::POLYGON), 21);

    const auto nextFrame = captureFeedback([] { updateEnemies(); });
    EXPECT_EQ(game.level, 2);
    EXPECT_EQ(countItems(nextFrame, FeedbackItem::POLYGON), 0);
}
