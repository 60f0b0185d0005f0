/*
 * Tests the global game state against fixed rules and reports only the first rule that is broken.
 * The order is counters and flags, then the ship and camera, enemies, bolts, particles and stars.
 * Two macros do the reporting: BROKEN formats into the caller's buffer and returns false from
 * checkInvariants, and RANGE wraps it for inclusive integer bounds.
 */
#include "tools/replay/invariants.h"

#include <cmath>
#include <cstdio>

#include "app/game_state.h"

namespace {

// The star field spans -50 .. just under 51 when made; a star beyond 50 wraps to -50 before it moves.
constexpr float STAR_LOWEST_Z = -50.0f;
// The star test below treats this bound as exclusive, so a z of exactly 51.02 fails.
constexpr float STAR_HIGHEST_Z = 51.0f + 0.02f;

bool finite(float value)
{
    return std::isfinite(value);
}

}  // namespace

// BROKEN only compiles inside a function whose parameters are named message and size. snprintf
// cuts a long message to fit size bytes and still ends it with a terminator. The do-while wrapper
// lets BROKEN stand as the single statement after an if.
#define BROKEN(...)                                   \
    do {                                              \
        std::snprintf(message, size, __VA_ARGS__);    \
        return false;                                 \
    } while (0)

// The field name is turned into a string in the message, and the value is cast to int so that
// flags print as numbers; shields at 102 reports "shields is 102, outside 0..101".
#define RANGE(field, low, high)                                                           \
    if (game.field < (low) || game.field > (high))                                        \
        BROKEN(#field " is %d, outside %d..%d", static_cast<int>(game.field), low, high)

bool checkInvariants(char* message, size_t size)
{
    RANGE(shields, 0, 101);
    RANGE(armour, 0, 100);
    RANGE(energy, 0, 100);
    RANGE(fireCooldown, 0, 10);
    RANGE(flameFlicker, 0, 1);
    RANGE(difficulty, 0, 2);
    if (game.rechargeTimer < 0)
        BROKEN("rechargeTimer is %d", game.rechargeTimer);
    if (game.level < 1)
        BROKEN("level is %d", game.level);
    // Game over with shields at 5 breaks this rule even when armour is 0.
    if (game.gameOver && (game.shields != 0 || game.armour != 0))
        BROKEN("the game is over with shields %d and armour %d", game.shields, game.armour);

    // NaN fails every comparison, so positions are tested with isfinite rather than by range.
    if (!finite(game.shipX) || !finite(game.shipY) || !finite(game.shipZ))
        BROKEN("the ship stands at (%g, %g, %g)", game.shipX, game.shipY, game.shipZ);
    if (!finite(game.cameraPitch) || !finite(game.cameraYaw))
        BROKEN("the camera is turned by (%g, %g)", game.cameraPitch, game.cameraYaw);

    // The live wave was placed while level stood one lower than now.
    const int waveLevel = game.level - 1;
    // The cast truncates toward zero. At level 1 the wave level is 0, so a live enemy may have at
    // most 0 shields and 1 armour.
    const int toughestShields = static_cast<int>(TOUGHNESS_PER_LEVEL * waveLevel);
    const int toughestArmour = static_cast<int>(1 + TOUGHNESS_PER_LEVEL * waveLevel);
    for (int e = 0; e < MAX_ENEMIES; ++e) {
        // Dead slots are checked for negative counters too, before the alive test skips them.
        if (game.enemyShields[e] < 0 || game.enemyArmour[e] < 0)
            BROKEN("enemy %d has shields %d and armour %d", e, game.enemyShields[e], game.enemyArmour[e]);
        if (!game.enemyAlive[e])
            continue;
        if (game.enemyShields[e] > toughestShields || game.enemyArmour[e] > toughestArmour)
            BROKEN("enemy %d of a level %d wave has shields %d and armour %d", e, waveLevel,
                   game.enemyShields[e], game.enemyArmour[e]);
        if (!finite(game.enemyX[e]) || !finite(game.enemyY[e]) || !finite(game.enemyZ[e]))
            BROKEN("enemy %d stands at (%g, %g, %g)", e, game.enemyX[e], game.enemyY[e], game.enemyZ[e]);
        // displayAndTally counts a ship that dies beyond FAR_EDGE_Z as an escape, so a ship still
        // alive out there was never retired.
        if (game.enemyZ[e] > FAR_EDGE_Z)
            BROKEN("enemy %d is alive beyond the far edge at z %g", e, game.enemyZ[e]);
    }

    for (int i = 0; i < MAX_LASERS; ++i) {
        // Only active bolts are tested; an idle slot may hold any values.
        if (game.laserActive[i] && (!finite(game.laserX[i]) || !finite(game.laserY[i]) || !finite(game.laserZ[i])))
            BROKEN("player bolt %d stands at (%g, %g, %g)", i, game.laserX[i], game.laserY[i], game.laserZ[i]);
    }
    for (int n = 0; n < MAX_ENEMY_LASERS; ++n) {
        if (game.enemyLaserActive[n] &&
            (!finite(game.enemyLaserX[n]) || !finite(game.enemyLaserY[n]) || !finite(game.enemyLaserZ[n])))
            BROKEN("enemy bolt %d stands at (%g, %g, %g)", n, game.enemyLaserX[n], game.enemyLaserY[n],
                   game.enemyLaserZ[n]);
    }

    for (int i = 0; i < MAX_PARTICLES; ++i) {
        const float life = game.particleLife[i];
        // The range is written as a negated test so that a NaN life fails it. The floor comparison
        // rejects fractions such as 2.5.
        if (!(life >= 0 && life <= 1000) || life != std::floor(life))
            BROKEN("particle %d has life %g", i, life);
        // A life of 0 marks a free slot, whose other fields go unchecked.
        if (life == 0)
            continue;
        if (!finite(game.particleX[i]) || !finite(game.particleY[i]) || !finite(game.particleZ[i]) ||
            !finite(game.particleVX[i]) || !finite(game.particleVY[i]) || !finite(game.particleVZ[i]))
            BROKEN("particle %d stands at (%g, %g, %g) moving (%g, %g, %g)", i, game.particleX[i],
                   game.particleY[i], game.particleZ[i], game.particleVX[i], game.particleVY[i], game.particleVZ[i]);
        // The upper bound is exclusive, so a size of exactly 3 fails.
        if (!(game.particleSize[i] >= 0 && game.particleSize[i] < 3))
            BROKEN("particle %d has size %g", i, game.particleSize[i]);
        const float colour[] = {game.particleRed[i], game.particleGreen[i], game.particleBlue[i]};
        for (float c : colour) {
            // The negated test also catches a NaN channel.
            if (!(c >= 0 && c <= 1))
                BROKEN("particle %d has colour (%g, %g, %g)", i, colour[0], colour[1], colour[2]);
        }
    }

    for (int i = 0; i < NUM_STARS; ++i) {
        // Every star is tested, because the field has no free slots. The negated z tests make a
        // NaN z fail.
        if (!finite(game.starX[i]) || !finite(game.starY[i]) || !(game.starZ[i] >= STAR_LOWEST_Z) ||
            !(game.starZ[i] < STAR_HIGHEST_Z))
            BROKEN("star %d stands at (%g, %g, %g)", i, game.starX[i], game.starY[i], game.starZ[i]);
    }
    // Reached only when every rule held; message is left untouched.
    return true;
}

#undef RANGE
#undef BROKEN
