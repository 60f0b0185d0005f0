#include "full_scene.h"

#include "app/game_state.h"
#include "app/new_game.h"
#include "app/random.h"
#include "sim/enemy_waves.h"

void fillStartUpScene()
{
    // The rendering resources are made once and outlive every game.
    const GameState made = game;
    game = GameState{};
    game.moonTexture = made.moonTexture;
    game.earthTexture = made.earthTexture;
    game.sunTexture = made.sunTexture;
    game.quadric = made.quadric;
    resetRandom();
    initStars();
    spawnWave();
}

void fillFullScene()
{
    fillStartUpScene();

    // Enemies away from the middle, so that their bolts pass beside the ship.
    const float enemyXs[MAX_ENEMIES] = {-12, -9, -6, -3, 3, 6, 9, 12, -10, 10};
    for (int e = 0; e < MAX_ENEMIES; ++e) {
        game.enemyAlive[e] = true;
        game.enemyX[e] = enemyXs[e];
        game.enemyY[e] = static_cast<float>(e % 3 - 1) * 4;
        game.enemyZ[e] = -60.0f - 3.0f * e;
        // Every enemy's ten bolts strung out between it and the player.
        for (int k = 0; k < LASERS_PER_ENEMY; ++k) {
            const int n = e * LASERS_PER_ENEMY + k;
            game.enemyLaserActive[n] = true;
            game.enemyLaserX[n] = game.enemyX[e];
            game.enemyLaserY[n] = game.enemyY[e];
            game.enemyLaserZ[n] = game.enemyZ[e] + 6.0f * (k + 1);
        }
    }
    // The player's bolts fanned out in front of the ship, well short of the enemies.
    for (int i = 0; i < MAX_LASERS; ++i) {
        game.laserActive[i] = true;
        game.laserX[i] = static_cast<float>(i % 10 - 5) * 0.5f;
        game.laserY[i] = static_cast<float>(i / 10 - 5) * 0.5f;
        game.laserZ[i] = 4.0f - 0.4f * i;
    }
    // Bursts drifting around every enemy.
    for (int i = 0; i < MAX_PARTICLES; ++i) {
        const int e = i % MAX_ENEMIES;
        game.particleX[i] = game.enemyX[e] + randomFloat(-2, 1);
        game.particleY[i] = game.enemyY[e] + randomFloat(-2, 1);
        game.particleZ[i] = game.enemyZ[e] + randomFloat(-2, 1);
        game.particleVX[i] = randomFloat(-1, 0) * 0.05f;
        game.particleVY[i] = randomFloat(-1, 0) * 0.05f;
        game.particleVZ[i] = randomFloat(-1, 0) * 0.05f;
        game.particleSize[i] = randomFloat(0, 2);
        game.particleRed[i] = 1.0f;
        game.particleGreen[i] = 0.5f;
        game.particleBlue[i] = 0.0f;
        game.particleLife[i] = 1000.0f;
    }
}
