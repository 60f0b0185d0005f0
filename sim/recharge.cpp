#include "sim/recharge.h"

#include "app/game_state.h"

namespace {

enum { EASY = 0, MEDIUM = 1, HARD = 2 };

// One exchange of energy into shields while recharge mode is on.
void rechargeShields()
{
    if (game.difficulty == EASY && game.energy == FULL_RESOURCE) {
        game.shields += 2;
        game.energy -= 1;
        return;
    }
    // Hard takes a surcharge, but never the last unit of energy.
    if (game.difficulty == HARD && game.energy >= 2)
        game.energy -= 1;
    if (game.energy > 0) {
        game.shields += 1;
        game.energy -= 1;
    }
}

void regainEnergy()
{
    if (game.energy < FULL_RESOURCE) {
        game.energy += 1;
        if (game.difficulty == EASY && game.energy < FULL_RESOURCE)
            game.energy += 1;
    }
}

}  // namespace

void updateRecharge()
{
    int timer = game.rechargeTimer;
    const int cooldown = game.fireCooldown;

    if (timer > RECHARGE_INTERVAL && !game.gameOver && cooldown == 0) {
        // Shields are not capped here: easy can reach 101.
        if (game.shields < FULL_RESOURCE && game.shieldRechargeMode)
            rechargeShields();
        regainEnergy();
        timer = 0;
    }
    game.rechargeTimer = timer + 1;
    if (cooldown > 0)
        game.fireCooldown = cooldown - 1;
}
