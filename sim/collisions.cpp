#include "sim/collisions.h"

#include "app/game_state.h"
#include "platform/sound.h"
#include "sim/bursts.h"

namespace {

constexpr double BOLT_HALF_XY = 0.1;
constexpr double BOLT_HALF_Z = 0.5;
constexpr double SHIP_HALF = 1.0;

bool axisInside(float s, double h, float c, double b)
{
    return c - b <= s - h && c + b >= s + h;
}

// One hit on enemy e: shields first, then armour, then the ship is destroyed.
void enemyTakesHit(int e, float x, float y, float z)
{
    if (game.enemyShields[e] > 0) {
        game.enemyShields[e] -= 1;
        shieldHitEffect(x, y, z);
    } else if (game.enemyArmour[e] > 0) {
        game.enemyArmour[e] -= 1;
        armourHitEffect(x, y, z);
    } else {
        game.score += KILL_SCORE;
        game.enemyAlive[e] = false;
        destructionEffect(game.enemyX[e], game.enemyY[e], game.enemyZ[e]);
    }
}

// Truncated damage, clamped at 0; what a hit takes beyond the shields is lost.
int32_t damaged(int32_t value, double damage)
{
    const int32_t left = static_cast<int32_t>(value - damage);
    return left < 0 ? 0 : left;
}

// One hit on the player; the hit that finds shields and armour spent ends the game.
void playerTakesHit(float x, float y, float z)
{
    const double damage = 1 + TOUGHNESS_PER_LEVEL * game.level;
    if (game.shields > 0) {
        game.shields = damaged(game.shields, damage);
        shieldHitEffect(x, y, z);
    } else if (game.armour > 0) {
        game.armour = damaged(game.armour, damage);
        armourHitEffect(x, y, z);
    } else {
        game.gameOver = true;
        destructionEffect(game.shipX, game.shipY, game.shipZ);
    }
}

void playerBoltsOnEnemies()
{
    for (int i = 0; i < MAX_LASERS; ++i) {
        if (!game.laserActive[i])
            continue;
        // The scan goes on after a hit: a bolt inside two ships at once hits both.
        for (int e = 0; e < MAX_ENEMIES; ++e) {
            if (!game.enemyAlive[e])
                continue;
            if (boxInside(game.laserX[i], game.laserY[i], game.laserZ[i], BOLT_HALF_XY, BOLT_HALF_XY, BOLT_HALF_Z,
                          game.enemyX[e], game.enemyY[e], game.enemyZ[e], SHIP_HALF, SHIP_HALF, SHIP_HALF)) {
                game.laserActive[i] = false;
                enemyTakesHit(e, game.laserX[i], game.laserY[i], game.laserZ[i]);
            }
        }
    }
}

void enemyBoltsOnPlayer()
{
    for (int n = 0; n < MAX_ENEMY_LASERS; ++n) {
        if (!game.enemyLaserActive[n])
            continue;
        if (boxInside(game.enemyLaserX[n], game.enemyLaserY[n], game.enemyLaserZ[n], BOLT_HALF_XY, BOLT_HALF_XY,
                      BOLT_HALF_Z, game.shipX, game.shipY, game.shipZ, SHIP_HALF, SHIP_HALF, SHIP_HALF)) {
            game.enemyLaserActive[n] = false;
            playerTakesHit(game.enemyLaserX[n], game.enemyLaserY[n], game.enemyLaserZ[n]);
        }
    }
}

// Nothing pushes a rammed ship away, so both sides take a hit in every frame of contact.
void playerRamsEnemies()
{
    for (int e = 0; e < MAX_ENEMIES; ++e) {
        if (!game.enemyAlive[e])
            continue;
        if (boxInside(game.shipX, game.shipY, game.shipZ, BOLT_HALF_XY, BOLT_HALF_XY, BOLT_HALF_Z,
                      game.enemyX[e], game.enemyY[e], game.enemyZ[e], SHIP_HALF, SHIP_HALF, SHIP_HALF)) {
            playerTakesHit(game.shipX, game.shipY, game.shipZ);
            enemyTakesHit(e, game.enemyX[e], game.enemyY[e], game.enemyZ[e]);
        }
    }
}

}  // namespace

bool boxInside(float sx, float sy, float sz, double hx, double hy, double hz,
               float cx, float cy, float cz, double bx, double by, double bz)
{
    return axisInside(sx, hx, cx, bx) && axisInside(sy, hy, cy, by) && axisInside(sz, hz, cz, bz);
}

void shieldHitEffect(float x, float y, float z)
{
    spawnBurst(x, y, z, BURST_SHIELD_HIT);
    playSound("EnergyBang.wav");
}

void armourHitEffect(float x, float y, float z)
{
    spawnBurst(x, y, z, BURST_ARMOUR_HIT);
    playSound("EnergyBang.wav");
}

void destructionEffect(float x, float y, float z)
{
    spawnBurst(x, y, z, BURST_DESTRUCTION);
    playSound("Destruct.wav");
}

void updateCollisions()
{
    // The pass does not look at game over: a lost ship can still be struck and rammed.
    playerBoltsOnEnemies();
    enemyBoltsOnPlayer();
    playerRamsEnemies();
}
