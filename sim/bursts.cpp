#include "sim/bursts.h"

#include "app/game_state.h"
#include "app/random.h"

namespace {

struct BurstLook {
    float firstRed, firstGreen, firstBlue;
    float restRed, restGreen, restBlue;
    float life;
};

const BurstLook burstLooks[] = {
    {0.5f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 100.0f},   // shield hit: violet, then cyan
    {1.0f, 0.5f, 0.0f, 1.0f, 1.0f, 0.0f, 100.0f},   // armour hit: orange, then yellow
    {1.0f, 0.5f, 0.0f, 1.0f, 1.0f, 0.0f, 1000.0f},  // destruction: orange, then yellow, long-lived
};

// The lowest-numbered slot among those with the least life left; a free slot wins over every live one.
int burstStartSlot()
{
    int least = static_cast<int>(game.particleLife[0]);
    for (int i = 1; i < MAX_PARTICLES; ++i) {
        const int life = static_cast<int>(game.particleLife[i]);
        if (life < least)
            least = life;
    }
    for (int i = 0; i < MAX_PARTICLES; ++i) {
        if (static_cast<int>(game.particleLife[i]) == least)
            return i;
    }
    return 0;
}

// One velocity component: from -0.5 up to just under 0.6, so bursts drift a little toward +x, +y, +z.
float burstVelocity()
{
    const int r = gameRand();
    const float spread = static_cast<float>(r * static_cast<double>(1.1f) / 32767.1);
    return static_cast<float>(spread - 0.5);
}

}  // namespace

void spawnBurst(float x, float y, float z, int kind)
{
    if (kind < BURST_SHIELD_HIT || kind > BURST_DESTRUCTION)
        return;
    const BurstLook& look = burstLooks[kind];
    const int count = 100 * (kind + 1);
    const int start = burstStartSlot();

    for (int j = 0; j < count; ++j) {
        const int i = (start + j) % MAX_PARTICLES;
        game.particleX[i] = x;
        game.particleY[i] = y;
        game.particleZ[i] = z;
        game.particleVX[i] = burstVelocity();
        game.particleVY[i] = burstVelocity();
        game.particleVZ[i] = burstVelocity();
        game.particleSize[i] = randomFloat(0, 2);
        const bool firstPart = j < count / 2;
        game.particleRed[i] = firstPart ? look.firstRed : look.restRed;
        game.particleGreen[i] = firstPart ? look.firstGreen : look.restGreen;
        game.particleBlue[i] = firstPart ? look.firstBlue : look.restBlue;
        game.particleLife[i] = look.life;
    }
}
