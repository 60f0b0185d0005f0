#include "sim/enemy_waves.h"

#include "app/game_state.h"
#include "app/random.h"
#include "render/ship_model.h"

void spawnWave()
{
    for (int e = 0; e < MAX_ENEMIES; ++e) {
        game.enemyX[e] = randomFloat(-12, 12);
        game.enemyY[e] = randomFloat(-12, 12);
        game.enemyAlive[e] = true;
        game.enemyZ[e] = -randomFloat(50, 98);
        game.enemyShields[e] = static_cast<int32_t>(TOUGHNESS_PER_LEVEL * game.level);
        game.enemyArmour[e] = static_cast<int32_t>(1 + TOUGHNESS_PER_LEVEL * game.level);
    }
    // Bolts of the previous wave fly on in their slots.
    game.level += 1;
}

void updateEnemies()
{
    int count = 0;
    for (int e = 0; e < MAX_ENEMIES; ++e) {
        if (!game.enemyAlive[e])
            continue;
        ++count;
        game.enemyZ[e] = static_cast<float>((game.enemyZ[e] + 0.05) + game.level * SPEED_PER_LEVEL);
        drawEnemy(e);
        // An escaping ship is still drawn in the frame it leaves.
        if (game.enemyZ[e] > FAR_EDGE_Z) {
            game.score -= ESCAPE_PENALTY;
            game.enemyAlive[e] = false;
        }
    }
    // Ships that escaped this step still counted, so the next wave comes one frame after the last ship goes.
    if (count == 0 && !game.gameOver)
        spawnWave();
}

void enemyFire(int e)
{
    for (int k = 0; k < LASERS_PER_ENEMY; ++k) {
        const int n = e * LASERS_PER_ENEMY + k;
        if (!game.enemyLaserActive[n]) {
            game.enemyLaserX[n] = game.enemyX[e];
            game.enemyLaserY[n] = game.enemyY[e];
            game.enemyLaserZ[n] = game.enemyZ[e];
            game.enemyLaserActive[n] = true;
            return;
        }
    }
}
