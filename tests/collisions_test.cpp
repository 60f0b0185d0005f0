#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/game_state.h"
#include "platform/sound.h"
#include "sim/bursts.h"
#include "sim/collisions.h"
#include "support/gl_context.h"

namespace {

void enemyAt(int e, float x, float y, float z, int shields = 0, int armour = 1)
{
    game.enemyAlive[e] = true;
    game.enemyX[e] = x;
    game.enemyY[e] = y;
    game.enemyZ[e] = z;
    game.enemyShields[e] = shields;
    game.enemyArmour[e] = armour;
}

void playerBoltAt(int i, float x, float y, float z)
{
    game.laserActive[i] = true;
    game.laserX[i] = x;
    game.laserY[i] = y;
    game.laserZ[i] = z;
}

void enemyBoltAt(int n, float x, float y, float z)
{
    game.enemyLaserActive[n] = true;
    game.enemyLaserX[n] = x;
    game.enemyLaserY[n] = y;
    game.enemyLaserZ[n] = z;
}

int liveParticles()
{
    int count = 0;
    for (float life : game.particleLife)
        count += life > 0 ? 1 : 0;
    return count;
}

// A burst's run of slots [first, first + count): all centred on (x, y, z) with the given life.
void expectBurst(int first, int count, float x, float y, float z, float life)
{
    for (int i = first; i < first + count; ++i) {
        ASSERT_EQ(game.particleX[i], x) << "slot " << i;
        ASSERT_EQ(game.particleY[i], y) << "slot " << i;
        ASSERT_EQ(game.particleZ[i], z) << "slot " << i;
        ASSERT_EQ(game.particleLife[i], life) << "slot " << i;
    }
}

std::string lastSound()
{
    return lastSoundRequested();
}

}  // namespace

using Collisions = GameTest;

struct ContainmentCase {
    const char* what;
    float dx, dy, dz;  // bolt centre relative to the ship's centre
    bool hits;
};

// A hit is a bolt's box lying wholly inside the ship's cube, faces touching included, with both sides
// formed in double precision. The same edges hold for bolts on enemies and enemy bolts on the player.
const ContainmentCase containmentCases[] = {
    {"x 0.9: inside", 0.9f, 0.0f, 0.0f, true},
    {"x 0.95: overlaps but sticks out", 0.95f, 0.0f, 0.0f, false},
    {"x -0.9: inside", -0.9f, 0.0f, 0.0f, true},
    {"x -0.95: sticks out", -0.95f, 0.0f, 0.0f, false},
    {"y 0.9: inside", 0.0f, 0.9f, 0.0f, true},
    {"y -0.95: sticks out", 0.0f, -0.95f, 0.0f, false},
    {"z 0.5: faces touch, counts as inside", 0.0f, 0.0f, 0.5f, true},
    {"z -0.5: faces touch, counts as inside", 0.0f, 0.0f, -0.5f, true},
    {"z just above 0.5: sticks out", 0.0f, 0.0f, std::nextafter(0.5f, 1.0f), false},
    // In float arithmetic 0.9000001f + 0.1f rounds to 1.0f and would count as inside.
    {"x just above 0.9: sticks out in double precision", std::nextafter(0.9f, 1.0f), 0.0f, 0.0f, false},
    {"x 0.9, y -0.9, z 0.5 together", 0.9f, -0.9f, 0.5f, true},
};

TEST_F(Collisions, PlayerBoltHitsAnEnemyOnlyWhenWhollyInsideItsCube)
{
    for (const ContainmentCase& c : containmentCases) {
        SCOPED_TRACE(c.what);
        resetGame();
        // Centred on the origin, so that the bolt's offsets are its coordinates as they stand.
        enemyAt(4, 0.0f, 0.0f, 0.0f);
        playerBoltAt(7, c.dx, c.dy, c.dz);
        updateCollisions();
        EXPECT_EQ(game.laserActive[7], !c.hits);
        EXPECT_EQ(game.enemyArmour[4], c.hits ? 0 : 1);
    }
}

TEST_F(Collisions, EnemyBoltHitsThePlayerOnlyWhenWhollyInsideTheShipsCube)
{
    for (const ContainmentCase& c : containmentCases) {
        SCOPED_TRACE(c.what);
        resetGame();
        game.level = 1;
        game.shipZ = 0.0f;
        enemyBoltAt(42, c.dx, c.dy, c.dz);
        updateCollisions();
        EXPECT_EQ(game.enemyLaserActive[42], !c.hits);
        EXPECT_EQ(game.shields, c.hits ? 98 : 100);
    }
}

TEST_F(Collisions, FirstWaveShipTakesAnArmourHitThenIsDestroyedAtItsOwnPosition)
{
    enemyAt(2, 3.0f, -1.0f, -20.0f);
    const long soundsBefore = soundRequestCount();

    playerBoltAt(0, 3.5f, -0.7f, -19.8f);
    updateCollisions();
    EXPECT_TRUE(game.enemyAlive[2]);
    EXPECT_EQ(game.enemyArmour[2], 0);
    EXPECT_EQ(game.score, 0);
    EXPECT_FALSE(game.laserActive[0]);
    EXPECT_EQ(liveParticles(), 200);
    expectBurst(0, 200, 3.5f, -0.7f, -19.8f, 100.0f);  // an armour burst at the bolt
    EXPECT_EQ(soundRequestCount(), soundsBefore + 1);
    EXPECT_EQ(lastSound(), "EnergyBang.wav");

    playerBoltAt(0, 2.5f, -1.3f, -20.2f);
    updateCollisions();
    EXPECT_FALSE(game.enemyAlive[2]);
    EXPECT_EQ(game.score, 100);
    EXPECT_EQ(liveParticles(), 500);
    expectBurst(200, 300, 3.0f, -1.0f, -20.0f, 1000.0f);  // the destruction burst at the ship
    EXPECT_EQ(soundRequestCount(), soundsBefore + 2);
    EXPECT_EQ(lastSound(), "Destruct.wav");
}

TEST_F(Collisions, EnemyShieldsGoFirstThenArmourThenTheShip)
{
    enemyAt(0, 0.0f, 0.0f, -30.0f, 2, 1);
    const int expectedShields[] = {1, 0, 0, 0};
    const int expectedArmour[] = {1, 1, 0, 0};
    const int expectedParticles[] = {100, 200, 400, 700};  // shield, shield, armour, destruction
    for (int hit = 0; hit < 4; ++hit) {
        SCOPED_TRACE(testing::Message() << "hit " << hit + 1);
        playerBoltAt(0, 0.0f, 0.0f, -30.0f);
        updateCollisions();
        EXPECT_EQ(game.enemyShields[0], expectedShields[hit]);
        EXPECT_EQ(game.enemyArmour[0], expectedArmour[hit]);
        EXPECT_EQ(game.enemyAlive[0], hit < 3);
        EXPECT_EQ(liveParticles(), expectedParticles[hit]);
    }
    EXPECT_EQ(game.particleRed[0], 0.5f);  // the shield burst's violet
}

// d = 1 + 0.3 * level, truncated off the bar: 2 points at levels 1 to 3, 3 at 4 to 6, 4 at 7 to 10 (d is
// exactly 4 at 10), 5 at 11 to 13; the same on the armour once the shields are spent.
TEST_F(Collisions, PlayerDamagePerHitFollowsTheLevelBand)
{
    const int pointsByLevel[] = {0, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5};
    for (int level = 1; level <= 13; ++level) {
        for (bool onArmour : {false, true}) {
            SCOPED_TRACE(testing::Message() << "level " << level << (onArmour ? ", armour" : ", shields"));
            resetGame();
            game.level = level;
            if (onArmour)
                game.shields = 0;
            enemyBoltAt(0, 0.0f, 0.0f, 5.0f);
            updateCollisions();
            EXPECT_EQ(onArmour ? game.armour : game.shields, 100 - pointsByLevel[level]);
            EXPECT_EQ(onArmour ? game.shields : game.armour, onArmour ? 0 : 100);
            EXPECT_FALSE(game.gameOver);
        }
    }
}

// What a hit takes beyond the shields is lost: it never reaches the armour in the same hit.
TEST_F(Collisions, DamageBeyondWhatIsLeftIsLost)
{
    const struct {
        int level, shields, armour;
        int shieldsAfter, armourAfter;
    } cases[] = {
        {1, 1, 100, 0, 100},  // d = 1.3
        {11, 3, 100, 0, 100}, // d = 4.3
        {10, 4, 50, 0, 50},   // d = 4.0 exactly
        {13, 0, 2, 0, 0},     // d = 4.9 on the armour: clamped at 0, the game goes on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", shields " << c.shields);
        resetGame();
        game.level = c.level;
        game.shields = c.shields;
        game.armour = c.armour;
        enemyBoltAt(0, 0.0f, 0.0f, 5.0f);
        updateCollisions();
        EXPECT_EQ(game.shields, c.shieldsAfter);
        EXPECT_EQ(game.armour, c.armourAfter);
        EXPECT_FALSE(game.gameOver);
    }
}

TEST_F(Collisions, HitOnSpentShieldsAndArmourEndsTheGameWithABurstAtTheShip)
{
    game.level = 1;
    game.shields = 0;
    game.armour = 0;
    game.shipX = 1.25f;
    game.shipY = -0.5f;
    const long soundsBefore = soundRequestCount();

    enemyBoltAt(13, 1.75f, -0.2f, 5.3f);
    updateCollisions();
    EXPECT_TRUE(game.gameOver);
    EXPECT_FALSE(game.enemyLaserActive[13]);
    EXPECT_EQ(game.shields, 0);
    EXPECT_EQ(game.armour, 0);
    EXPECT_EQ(liveParticles(), 300);
    expectBurst(0, 300, 1.25f, -0.5f, 5.0f, 1000.0f);  // at the ship, not at the bolt
    EXPECT_EQ(game.particleRed[0], 1.0f);
    EXPECT_EQ(game.particleGreen[0], 0.5f);
    EXPECT_EQ(soundRequestCount(), soundsBefore + 1);
    EXPECT_EQ(lastSound(), "Destruct.wav");

    // The pass does not look at game over: a later hit repeats the burst and the sound.
    enemyBoltAt(55, 1.25f, -0.5f, 5.0f);
    updateCollisions();
    EXPECT_TRUE(game.gameOver);
    EXPECT_EQ(liveParticles(), 600);
    expectBurst(300, 300, 1.25f, -0.5f, 5.0f, 1000.0f);
    EXPECT_EQ(soundRequestCount(), soundsBefore + 2);
    EXPECT_EQ(lastSound(), "Destruct.wav");
}

TEST_F(Collisions, RammingAFirstWaveShipTakesTwoFrames)
{
    game.level = 1;
    enemyAt(5, 0.3f, -0.2f, 5.4f);

    updateCollisions();
    EXPECT_EQ(game.shields, 98);
    EXPECT_TRUE(game.enemyAlive[5]);
    EXPECT_EQ(game.enemyArmour[5], 0);
    // The player's hit comes first, at the ship; then the enemy's, at the enemy.
    expectBurst(0, 100, 0.0f, 0.0f, 5.0f, 100.0f);
    expectBurst(100, 200, 0.3f, -0.2f, 5.4f, 100.0f);
    EXPECT_EQ(lastSound(), "EnergyBang.wav");

    updateCollisions();
    EXPECT_EQ(game.shields, 96);
    EXPECT_FALSE(game.enemyAlive[5]);
    EXPECT_EQ(game.score, 100);
    expectBurst(300, 100, 0.0f, 0.0f, 5.0f, 100.0f);
    expectBurst(400, 300, 0.3f, -0.2f, 5.4f, 1000.0f);
    EXPECT_EQ(lastSound(), "Destruct.wav");

    updateCollisions();
    EXPECT_EQ(game.shields, 96);
    EXPECT_EQ(liveParticles(), 700);
}

TEST_F(Collisions, RammingNeedsTheShipsSmallBoxInsideTheEnemy)
{
    enemyAt(0, 0.95f, 0.0f, 5.0f);   // the ship's 0.1 half-width sticks out by 0.05
    enemyAt(1, -20.0f, 0.0f, 5.0f);
    enemyAt(2, 0.0f, 0.0f, 5.55f);   // the ship's 0.5 half-length sticks out
    updateCollisions();
    EXPECT_EQ(game.shields, 100);
    EXPECT_EQ(game.enemyArmour[0], 1);
    EXPECT_EQ(game.enemyArmour[2], 1);
}

TEST_F(Collisions, OneBoltInsideTwoShipsHitsBoth)
{
    enemyAt(2, 0.0f, 0.0f, -20.0f);
    enemyAt(5, 0.5f, 0.2f, -20.1f);
    enemyAt(7, 5.0f, 0.0f, -20.0f);
    playerBoltAt(3, 0.4f, 0.1f, -20.0f);
    updateCollisions();
    EXPECT_FALSE(game.laserActive[3]);
    EXPECT_EQ(game.enemyArmour[2], 0);
    EXPECT_EQ(game.enemyArmour[5], 0);
    EXPECT_EQ(game.enemyArmour[7], 1);
    EXPECT_EQ(liveParticles(), 400);
}

TEST_F(Collisions, ShipDestroyedEarlierInThePassIsSkippedByLaterBolts)
{
    enemyAt(1, 0.0f, 0.0f, -20.0f, 0, 0);
    playerBoltAt(4, 0.0f, 0.0f, -20.0f);
    playerBoltAt(9, 0.1f, 0.1f, -20.1f);
    updateCollisions();
    EXPECT_FALSE(game.enemyAlive[1]);
    EXPECT_FALSE(game.laserActive[4]);
    EXPECT_TRUE(game.laserActive[9]);
    EXPECT_EQ(game.score, 100);
    EXPECT_EQ(liveParticles(), 300);
}

// Player bolts on enemies, then enemy bolts on the player, then ramming: the bursts fill the pool in
// that order.
TEST_F(Collisions, StagesRunBoltsOnEnemiesThenBoltsOnThePlayerThenRamming)
{
    game.level = 1;
    enemyAt(0, 6.0f, 0.0f, -20.0f);
    enemyAt(1, 0.0f, 0.5f, 5.0f);
    playerBoltAt(50, 6.0f, 0.0f, -20.0f);
    enemyBoltAt(99, 0.0f, -0.5f, 5.0f);
    updateCollisions();
    expectBurst(0, 200, 6.0f, 0.0f, -20.0f, 100.0f);   // armour hit on enemy 0, at the bolt
    expectBurst(200, 100, 0.0f, -0.5f, 5.0f, 100.0f);  // shield hit on the player, at the enemy bolt
    expectBurst(300, 100, 0.0f, 0.0f, 5.0f, 100.0f);   // ramming: the player, at the ship
    expectBurst(400, 200, 0.0f, 0.5f, 5.0f, 100.0f);   // ramming: enemy 1, at the enemy
    EXPECT_EQ(game.shields, 96);
}

TEST_F(Collisions, ThePassGoesOnAfterGameOver)
{
    game.level = 1;
    game.gameOver = true;
    game.shields = 0;
    game.armour = 0;
    game.score = -30;
    enemyAt(3, 0.0f, 0.0f, 5.2f);
    enemyAt(8, -7.0f, 2.0f, -40.0f);
    playerBoltAt(0, -7.0f, 2.0f, -40.0f);  // a bolt still in flight from before the end

    updateCollisions();
    EXPECT_EQ(game.enemyArmour[8], 0);
    EXPECT_FALSE(game.laserActive[0]);
    EXPECT_EQ(game.enemyArmour[3], 0);
    expectBurst(200, 300, 0.0f, 0.0f, 5.0f, 1000.0f);  // the ship blows up once more

    updateCollisions();
    EXPECT_FALSE(game.enemyAlive[3]);
    EXPECT_EQ(game.score, 70);  // a rammed ship still scores after the end
    EXPECT_TRUE(game.gameOver);
    EXPECT_EQ(liveParticles(), 200 + 300 + 200 + 300 + 300);
}
