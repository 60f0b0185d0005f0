/*
 * Tests spawnBurst's placement in the shared particle pool and the values it writes, then the
 * countdown of lives in drawParticles. fillLives and liveParticles set and count lives across all
 * MAX_PARTICLES slots, and a life above zero marks a live particle. The cases show a burst's run
 * starting at the lowest slot with the least life, going on through consecutive slots and wrapping
 * past slot 1999 to slot 0. Colour halves and random draws follow run order, not slot order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/game_state.h"
#include "app/random.h"
#include "render/particles.h"
#include "sim/bursts.h"
#include "support/gl_context.h"

namespace {

void fillLives(float life)
{
    for (float& l : game.particleLife)
        l = life;
}

int liveParticles()
{
    int count = 0;
    for (float life : game.particleLife)
        count += life > 0 ? 1 : 0;
    return count;
}

}  // namespace

using Bursts = GameTest;

TEST_F(Bursts, EmptyPoolFillsFromSlotZeroAndASecondBurstFollowsOn)
{
    spawnBurst(1.0f, 2.0f, 3.0f, BURST_SHIELD_HIT);
    for (int i = 0; i < MAX_PARTICLES; ++i)
        ASSERT_EQ(game.particleLife[i], i < 100 ? 100.0f : 0.0f) << "slot " << i;
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(game.particleX[i], 1.0f);
        EXPECT_EQ(game.particleY[i], 2.0f);
        EXPECT_EQ(game.particleZ[i], 3.0f);
    }

    // Slots 0 to 99 now hold life 100, so the least life begins at slot 100 and the armour burst's
    // 200 particles fill slots 100 to 299.
    spawnBurst(-4.0f, 0.0f, 0.0f, BURST_ARMOUR_HIT);
    for (int i = 0; i < MAX_PARTICLES; ++i)
        ASSERT_EQ(game.particleLife[i], i < 300 ? 100.0f : 0.0f) << "slot " << i;
    EXPECT_EQ(game.particleX[99], 1.0f);
    EXPECT_EQ(game.particleX[100], -4.0f);
    EXPECT_EQ(game.particleX[299], -4.0f);
}

TEST_F(Bursts, RunWrapsFromTheEndOfThePoolToSlotZero)
{
    // Every slot is live at 500 except 1950, so the run starts there. Its 300 slots cover 1950 to
    // 1999 (50), then wrap to 0 to 249 (250).
    fillLives(500.0f);
    game.particleLife[1950] = 0.0f;
    // The star value is checked afterwards to show the run stays inside the particle arrays rather
    // than going on past slot 1999.
    const float starAfterPool = game.starX[0] = 12.5f;

    spawnBurst(0.0f, 0.0f, -7.0f, BURST_DESTRUCTION);
    for (int i = 0; i < MAX_PARTICLES; ++i) {
        const bool inRun = i >= 1950 || i < 250;
        ASSERT_EQ(game.particleLife[i], inRun ? 1000.0f : 500.0f) << "slot " << i;
    }
    EXPECT_EQ(game.particleZ[1999], -7.0f);
    EXPECT_EQ(game.particleZ[249], -7.0f);
    EXPECT_EQ(game.starX[0], starAfterPool);
    // Run order goes on across the wrap: slot 0 is run position 50, and the yellow half begins at
    // run position 150, slot 100.
    EXPECT_EQ(game.particleGreen[1999], 0.5f);
    EXPECT_EQ(game.particleGreen[0], 0.5f);
    EXPECT_EQ(game.particleGreen[99], 0.5f);
    EXPECT_EQ(game.particleGreen[100], 1.0f);
}

// One start-slot case: every slot gets otherLife, the listed slots get lowLife, and expectedStart
// is where the shield burst's 100-slot run must begin.
struct StartCase {
    const char* what;
    int lowSlots[3];  // slots given the low life; -1 where unused
    float lowLife;
    float otherLife;
    int expectedStart;
};

TEST_F(Bursts, StartsAtTheLowestSlotOfTheLeastLife)
{
    const StartCase cases[] = {
        {"full pool, one low life", {700, -1, -1}, 40.0f, 1000.0f, 700},
        {"ties: the lowest-numbered wins", {1200, 300, 1900}, 5.0f, 1000.0f, 300},
        {"free slots among live ones", {1500, 800, -1}, 0.0f, 37.0f, 800},
        {"least life in slot 0", {0, 1999, -1}, 1.0f, 2.0f, 0},
        {"least life in the last slot", {1999, -1, -1}, 99.0f, 100.0f, 1999},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        resetGame();
        fillLives(c.otherLife);
        for (int slot : c.lowSlots)
            if (slot >= 0)
                game.particleLife[slot] = c.lowLife;
        spawnBurst(5.0f, 5.0f, 5.0f, BURST_SHIELD_HIT);
        // The run is the 100 slots that now hold the burst's centre, from the start slot on.
        int taken = 0;
        for (float x : game.particleX)
            taken += x == 5.0f ? 1 : 0;
        EXPECT_EQ(taken, 100);
        // The modulo lets the last row's run wrap: it starts at 1999 and run positions 1 to 99 are
        // slots 0 to 98.
        for (int j = 0; j < 100; ++j)
            ASSERT_EQ(game.particleX[(c.expectedStart + j) % MAX_PARTICLES], 5.0f) << "run position " << j;
    }
}

// Expected values for one kind: how many particles, the colour of the first and of the second
// half, and the starting life.
struct KindRow {
    int kind;
    int count;
    float first[3];
    float rest[3];
    float life;
};

TEST_F(Bursts, EachKindHasItsCountColoursAndLife)
{
    const KindRow rows[] = {
        {BURST_SHIELD_HIT, 100, {0.5f, 0.0f, 1.0f}, {0.0f, 1.0f, 1.0f}, 100.0f},
        {BURST_ARMOUR_HIT, 200, {1.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 0.0f}, 100.0f},
        {BURST_DESTRUCTION, 300, {1.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 0.0f}, 1000.0f},
    };
    for (const KindRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind);
        resetGame();
        spawnBurst(0.0f, 0.0f, 0.0f, row.kind);
        EXPECT_EQ(liveParticles(), row.count);
        for (int j = 0; j < row.count; ++j) {
            // The colour changes at j = count / 2: j = 49 of a shield burst is violet, j = 50 cyan.
            const float* colour = j < row.count / 2 ? row.first : row.rest;
            ASSERT_EQ(game.particleRed[j], colour[0]) << "j " << j;
            ASSERT_EQ(game.particleGreen[j], colour[1]) << "j " << j;
            ASSERT_EQ(game.particleBlue[j], colour[2]) << "j " << j;
            ASSERT_EQ(game.particleLife[j], row.life) << "j " << j;
        }
    }
}

// Four values per particle in run order: x, y and z velocity, then size.
TEST_F(Bursts, DrawsVelocitiesThenSizeForEachParticleInRunOrder)
{
    spawnBurst(0.0f, 0.0f, 0.0f, BURST_ARMOUR_HIT);
    // One value drawn after the burst marks where the generator stands; the end of the test
    // compares it with the value drawn after replaying 800.
    const int afterBurst = gameRand();

    // Restarting the generator replays its sequence from the start, which the burst must have
    // drawn from in this exact order.
    resetRandom();
    const auto velocity = [] {
        // The same formula as the burst, with the same float roundings. Worked: a draw of 0 gives
        // -0.5, and a draw of 32767 gives 1.1 × 32767 / 32767.1 - 0.5, just under 0.6.
        const float spread = static_cast<float>(gameRand() * static_cast<double>(1.1f) / 32767.1);
        return static_cast<float>(spread - 0.5);
    };
    for (int j = 0; j < 200; ++j) {
        SCOPED_TRACE(testing::Message() << "j " << j);
        const float vx = velocity();
        const float vy = velocity();
        const float vz = velocity();
        const float size = randomFloat(0, 2);
        ASSERT_EQ(game.particleVX[j], vx);
        ASSERT_EQ(game.particleVY[j], vy);
        ASSERT_EQ(game.particleVZ[j], vz);
        ASSERT_EQ(game.particleSize[j], size);
    }
    EXPECT_EQ(gameRand(), afterBurst);  // exactly 800 values were drawn
}

TEST_F(Bursts, VelocitiesAndSizesStayInTheirRanges)
{
    float lowV = 1, highV = -1, highSize = 0;
    // Forty destruction bursts overwrite one another and only live slots are checked. The extremes
    // collected show the ranges are reached, not just kept to.
    for (int burst = 0; burst < 40; ++burst) {
        spawnBurst(0.0f, 0.0f, 0.0f, BURST_DESTRUCTION);
        for (int i = 0; i < MAX_PARTICLES; ++i) {
            if (game.particleLife[i] <= 0)
                continue;
            for (float v : {game.particleVX[i], game.particleVY[i], game.particleVZ[i]}) {
                ASSERT_GE(v, -0.5f);
                ASSERT_LT(v, 0.6f);
                lowV = std::min(lowV, v);
                highV = std::max(highV, v);
            }
            ASSERT_GE(game.particleSize[i], 0.0f);
            ASSERT_LT(game.particleSize[i], 3.0f);
            highSize = std::max(highSize, game.particleSize[i]);
        }
    }
    // Bursts drift a little toward +x, +y and +z: the range runs past +0.5.
    EXPECT_LT(lowV, -0.499f);
    EXPECT_GT(highV, 0.599f);
    // Sizes are drawn with randomFloat(0, 2), yet they must come above 2.99, within the bound of 3
    // checked above.
    EXPECT_GT(highSize, 2.99f);
}

// A particle is drawn in exactly as many frames as its life: 1000 for a destruction, 100 for a hit.
TEST_F(Bursts, BurstsLiveForTheirKindsNumberOfFrames)
{
    const struct {
        int kind;
        int frames;
    } rows[] = {{BURST_SHIELD_HIT, 100}, {BURST_ARMOUR_HIT, 100}, {BURST_DESTRUCTION, 1000}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind);
        resetGame();
        spawnBurst(0.0f, 0.0f, 0.0f, row.kind);
        int frames = 0;
        // The cap of 5000 stops the loop if lives never ran out. Each drawParticles call is one
        // frame, so a life of 100 must end after exactly 100 calls.
        while (liveParticles() > 0 && frames < 5000) {
            drawParticles();
            ++frames;
        }
        EXPECT_EQ(frames, row.frames);
        // Every life ends at exactly 0, never below, once its burst has gone.
        for (float life : game.particleLife)
            ASSERT_EQ(life, 0.0f);
    }
}
