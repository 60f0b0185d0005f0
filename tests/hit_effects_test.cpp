// The hit effects start their burst before they ask for their sound. This test stands in for the sound
// platform (it defines every function of platform/sound.h, so the real one is not linked) and notes what
// the particle pool held at the moment each sound was asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_state.h"
#include "platform/sound.h"
#include "sim/collisions.h"
#include "support/gl_context.h"

namespace {

struct SoundRequest {
    std::string fileName;
    int liveParticles;
};

std::vector<SoundRequest> requests;

int liveParticles()
{
    int count = 0;
    for (float life : game.particleLife)
        count += life > 0 ? 1 : 0;
    return count;
}

}  // namespace

void initSound() {}

void playSound(const char* fileName)
{
    requests.push_back({fileName, liveParticles()});
}

long soundRequestCount()
{
    return static_cast<long>(requests.size());
}

const char* lastSoundRequested()
{
    return requests.empty() ? "" : requests.back().fileName.c_str();
}

class HitEffects : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        requests.clear();
    }
};

TEST_F(HitEffects, EachEffectStartsItsBurstBeforeItsSound)
{
    shieldHitEffect(1.0f, 2.0f, 3.0f);
    armourHitEffect(1.0f, 2.0f, 3.0f);
    destructionEffect(1.0f, 2.0f, 3.0f);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].fileName, "EnergyBang.wav");
    EXPECT_EQ(requests[0].liveParticles, 100);
    EXPECT_EQ(requests[1].fileName, "EnergyBang.wav");
    EXPECT_EQ(requests[1].liveParticles, 300);
    EXPECT_EQ(requests[2].fileName, "Destruct.wav");
    EXPECT_EQ(requests[2].liveParticles, 600);
}

TEST_F(HitEffects, GameOverBurstsAtTheShipThenPlaysDestruct)
{
    game.shields = 0;
    game.armour = 0;
    game.enemyLaserActive[0] = true;
    game.enemyLaserZ[0] = 5.2f;
    updateCollisions();
    ASSERT_TRUE(game.gameOver);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].fileName, "Destruct.wav");
    EXPECT_EQ(requests[0].liveParticles, 300);
    EXPECT_EQ(game.particleZ[299], 5.0f);
}
