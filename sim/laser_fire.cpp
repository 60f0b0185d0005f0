/*
 * Fires one player bolt from the ship into the lowest free slot; each refusal returns before
 * anything changes.
 */
#include "sim/laser_fire.h"

#include "app/game_state.h"
#include "platform/sound.h"

void fireLaser()
{
    if (game.fireCooldown != 0 || game.gameOver)
        return;
    if (game.energy <= 0)
        return;
    int slot = 0;
    while (slot < MAX_LASERS && game.laserActive[slot])
        ++slot;
    if (slot == MAX_LASERS)
        return;

    game.energy -= 1;
    game.laserX[slot] = game.shipX;
    game.laserY[slot] = game.shipY;
    game.laserZ[slot] = game.shipZ;
    game.laserActive[slot] = true;
    // Zeroing the count makes the next energy regain wait a full interval after every shot.
    game.rechargeTimer = 0;
    game.fireCooldown = FIRE_COOLDOWN_FRAMES;
    playSound("Laser.wav");
}
