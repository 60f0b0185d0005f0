/*
 * Resets the shared game record for a new game; newGame calls initStars before spawnWave, so the
 * stars always take their random numbers from the one sequence before the wave does.
 */
#include "app/new_game.h"

#include "app/game_state.h"
#include "app/random.h"
#include "sim/enemy_waves.h"

void initStars()
{
    for (int i = 0; i < NUM_STARS; ++i) {
        // With r up to 32767, randomFloat(-50, 50) reaches about 50.997, so coordinates fall in
        // [-50, 51).
        game.starX[i] = randomFloat(-50, 50);
        game.starY[i] = randomFloat(-50, 50);
        game.starZ[i] = randomFloat(-50, 50);
        game.starSize[i] = randomFloat(0, 1);
        // Larger stars pass faster.
        game.starSpeed[i] = static_cast<float>(game.starSize[i] * 0.01);
    }
}

void newGame()
{
    game.cameraPitch = 0;
    game.cameraYaw = 0;
    game.shipX = 0;
    game.shipY = 0;
    // Life 0 frees every burst slot, so no particle survives into the new game.
    for (float& life : game.particleLife)
        life = 0;
    game.shipZ = 5.0f;
    game.score = 0;
    game.shields = FULL_RESOURCE;
    game.armour = FULL_RESOURCE;
    game.energy = FULL_RESOURCE;
    game.fireCooldown = 0;
    game.rechargeTimer = 0;
    game.flameFlicker = 0;
    game.shieldRechargeMode = false;
    game.gameOver = false;
    game.paused = false;
    game.newGameRequested = false;
    for (bool& active : game.laserActive)
        active = false;
    game.level = 0;
    for (bool& active : game.enemyLaserActive)
        active = false;
    // The stars draw their random values before the wave draws its own.
    initStars();
    spawnWave();
}
