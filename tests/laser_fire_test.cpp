// The player's weapon: when a shot leaves, where it goes, and the shots that are refused.
#include <gtest/gtest.h>

#include <cstring>

#include "app/game_state.h"
#include "platform/sound.h"
#include "sim/laser_fire.h"
#include "sim/recharge.h"
#include "support/gl_context.h"

namespace {

using LaserFire = GameTest;

// The fields a shot touches, to show that a refused shot touches none of them.
struct ShotFields {
    // Each shot changes energy, cool-down and recharge timer, so all three are kept to catch a
    // refused shot that changes any of them.
    int energy, fireCooldown, rechargeTimer;
    bool active[MAX_LASERS];
    float x[MAX_LASERS], y[MAX_LASERS], z[MAX_LASERS];
    // The count of sound requests so far: a refused shot that still asked for a sound would raise
    // it.
    long sounds;
};

ShotFields snapshot()
{
    ShotFields s{};
    s.energy = game.energy;
    s.fireCooldown = game.fireCooldown;
    s.rechargeTimer = game.rechargeTimer;
    std::memcpy(s.active, game.laserActive, sizeof s.active);
    std::memcpy(s.x, game.laserX, sizeof s.x);
    std::memcpy(s.y, game.laserY, sizeof s.y);
    std::memcpy(s.z, game.laserZ, sizeof s.z);
    // Reads the running request count, so two snapshots differ if a sound was asked for in
    // between.
    s.sounds = soundRequestCount();
    return s;
}

bool same(const ShotFields& a, const ShotFields& b)
{
    // Compares byte for byte: any changed energy, timer, slot flag, position or sound count makes
    // the two snapshots differ.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(LaserFire, AShotLeavesFromTheShipIntoTheFirstSlot)
{
    // Quarters and halves are exact in float, so the copied positions can be checked with exact
    // equality.
    game.shipX = 1.25f;
    game.shipY = -2.5f;
    game.shipZ = 3.75f;
    // A non-zero recharge timer, so the check below shows that a shot sets it back to 0.
    game.rechargeTimer = 7;
    const long soundsBefore = soundRequestCount();

    fireLaser();

    EXPECT_TRUE(game.laserActive[0]);
    EXPECT_EQ(game.laserX[0], 1.25f);
    EXPECT_EQ(game.laserY[0], -2.5f);
    EXPECT_EQ(game.laserZ[0], 3.75f);
    EXPECT_FALSE(game.laserActive[1]);
    // One shot costs one unit of energy and starts a cool-down of 10 frames.
    EXPECT_EQ(game.energy, 99);
    EXPECT_EQ(game.fireCooldown, 10);
    EXPECT_EQ(game.rechargeTimer, 0);
    EXPECT_EQ(soundRequestCount(), soundsBefore + 1);
    EXPECT_STREQ(lastSoundRequested(), "Laser.wav");
}

TEST_F(LaserFire, RefusedShotsChangeNothingAndAreSilent)
{
    // Each entry adds one reason to refuse on top of a reset game, so each refusal is tested
    // alone.
    const struct {
        const char* name;
        void (*setUp)();
    } refusals[] = {
        {"cool-down of 1 frame left", [] { game.fireCooldown = 1; }},
        {"cool-down just started", [] { game.fireCooldown = 10; }},
        {"game over", [] { game.gameOver = true; }},
        {"no energy", [] { game.energy = 0; }},
        {"energy below zero", [] { game.energy = -1; }},
        {"every slot in flight",
         [] {
             // Every slot is marked in flight, each with its own z, so a shot that took over any
             // slot would change the snapshot.
             for (int i = 0; i < MAX_LASERS; ++i) {
                 game.laserActive[i] = true;
                 game.laserZ[i] = -static_cast<float>(i);
             }
         }},
    };
    for (const auto& refusal : refusals) {
        // Reset per case so that one case's set-up does not carry into the next.
        resetGame();
        // Non-default recharge timer and energy, so a shot would visibly change both; the set-up
        // runs after these, so the energy cases override the 50.
        game.rechargeTimer = 6;
        game.energy = 50;
        refusal.setUp();
        // Taken after the set-up, so only what fireLaser does is compared.
        const ShotFields before = snapshot();
        fireLaser();
        EXPECT_TRUE(same(snapshot(), before)) << refusal.name;
    }
}

TEST_F(LaserFire, AFreedLowSlotIsReusedBeforeAnyHigherOne)
{
    // Five shots fill slots 0 to 4; a shot sets the cool-down to 10, so it is cleared before each
    // one.
    for (int i = 0; i < 5; ++i) {
        game.fireCooldown = 0;
        fireLaser();
    }
    game.laserActive[3] = false;
    // Slot 3 is freed before slot 1, so the choice of slot 1 below cannot come from the order of
    // freeing.
    game.laserActive[1] = false;
    game.shipX = 4.0f;

    game.fireCooldown = 0;
    fireLaser();
    EXPECT_TRUE(game.laserActive[1]);
    EXPECT_EQ(game.laserX[1], 4.0f);
    // One shot takes one slot: slot 3 stays free until the next shot.
    EXPECT_FALSE(game.laserActive[3]);

    game.fireCooldown = 0;
    fireLaser();
    EXPECT_TRUE(game.laserActive[3]);
    // The next shot takes freed slot 3 rather than slot 5, which was never used.
    EXPECT_FALSE(game.laserActive[5]);
}

TEST_F(LaserFire, TheLastUnitOfEnergyFiresOnceThenNothing)
{
    // One unit is still above zero, so this shot goes and leaves the energy at 0.
    game.energy = 1;
    fireLaser();
    EXPECT_EQ(game.energy, 0);
    EXPECT_TRUE(game.laserActive[0]);

    // The cool-down is cleared so that only the empty energy can refuse the second shot.
    game.fireCooldown = 0;
    fireLaser();
    EXPECT_EQ(game.energy, 0);
    EXPECT_FALSE(game.laserActive[1]);
}

TEST_F(LaserFire, TheNextShotLeavesTenFramesAfterTheLast)
{
    // The shot sets the cool-down to 10 and the second call is refused. As this test expects, each
    // frame counts it down by one: after nine frames 1 is left and the shot is refused, and the
    // tenth frame reaches 0.
    fireLaser();
    fireLaser();  // no frame in between: refused
    EXPECT_EQ(game.energy, 99);
    for (int frame = 1; frame <= 9; ++frame)
        updateRecharge();
    fireLaser();
    EXPECT_EQ(game.energy, 99) << "nine frames are not enough";
    updateRecharge();
    fireLaser();
    EXPECT_EQ(game.energy, 98) << "the tenth frame lets the next shot go";
    // Slot 0 is still in flight, so the second shot takes slot 1.
    EXPECT_TRUE(game.laserActive[1]);
}

}  // namespace
