// A long unattended game with no input at all: the steps of the frame thousands of times, and the frame
// callback itself, which must leave the game exactly where those steps do.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>

#include "app/frame.h"
#include "app/game_state.h"
#include "app/new_game.h"
#include "app/random.h"
#include "platform/frame_pause.h"
#include "render/bolts.h"
#include "render/particles.h"
#include "render/planets.h"
#include "render/ship_model.h"
#include "render/stars.h"
#include "sim/collisions.h"
#include "sim/enemy_waves.h"
#include "sim/recharge.h"
#include "support/gl_context.h"

namespace {

// A bool read as the byte it is stored in: anything but 0 or 1 means the pool was written out of bounds
// or left uninitialised.
bool wellFormed(const bool& flag)
{
    unsigned char byte;
    std::memcpy(&byte, &flag, 1);
    return byte <= 1;
}

void expectCountersInBounds()
{
    for (int32_t bar : {game.shields, game.armour, game.energy}) {
        ASSERT_GE(bar, 0);
        ASSERT_LE(bar, 101);
    }
    for (int e = 0; e < MAX_ENEMIES; ++e) {
        ASSERT_TRUE(wellFormed(game.enemyAlive[e]));
        ASSERT_GE(game.enemyShields[e], 0);
        ASSERT_GE(game.enemyArmour[e], 0);
        ASSERT_FALSE(std::isnan(game.enemyX[e]) || std::isnan(game.enemyY[e]) || std::isnan(game.enemyZ[e]));
        if (game.enemyAlive[e]) {
            ASSERT_LE(game.enemyZ[e], 30.0f) << "a live enemy past the far edge";
        }
    }
    for (int n = 0; n < MAX_ENEMY_LASERS; ++n) {
        ASSERT_TRUE(wellFormed(game.enemyLaserActive[n]));
        if (game.enemyLaserActive[n]) {
            // A ship that escapes this frame may have fired first: its bolt stands past the edge until the
            // next frame's bolt pass retires it.
            ASSERT_LE(game.enemyLaserZ[n], 30.0 + 0.05 + 0.01 * game.level) << "an enemy bolt past the far edge";
            ASSERT_FALSE(std::isnan(game.enemyLaserX[n]) || std::isnan(game.enemyLaserY[n]));
        }
    }
    for (int i = 0; i < MAX_LASERS; ++i)
        ASSERT_TRUE(wellFormed(game.laserActive[i]));
    for (int i = 0; i < MAX_PARTICLES; ++i) {
        const float life = game.particleLife[i];
        ASSERT_GE(life, 0.0f);
        ASSERT_LE(life, 1000.0f);
        ASSERT_EQ(life, std::floor(life)) << "a particle life that is not whole";
        ASSERT_FALSE(std::isnan(game.particleX[i]) || std::isnan(game.particleY[i]) || std::isnan(game.particleZ[i]));
    }
}

int liveEnemies()
{
    int count = 0;
    for (bool alive : game.enemyAlive)
        count += alive ? 1 : 0;
    return count;
}

struct RunFigures {
    int frames = 0;
    int waves = 1;
    int escapes = 0;
    int kills = 0;
    int framesWithHitsTaken = 0;
};

// Runs frames with no input from the start-up state, checking the game's books after every frame.
void runUnattended(int frames, void (*frame)(), RunFigures& run)
{
    // As at start-up: the stars and the first wave, before the first frame.
    initStars();
    spawnWave();
    ASSERT_EQ(game.level, 1);

    bool clearedLastFrame = false;
    for (int f = 0; f < frames; ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        bool aliveBefore[MAX_ENEMIES];
        std::memcpy(aliveBefore, game.enemyAlive, sizeof aliveBefore);
        const int levelBefore = game.level;
        const int barsBefore = game.shields + game.armour;

        frame();
        ++run.frames;

        if (game.level != levelBefore) {
            // A wave is placed only in the frame after the last ship went, and raises the level by one.
            ASSERT_TRUE(clearedLastFrame);
            ASSERT_EQ(game.level, levelBefore + 1);
            ++run.waves;
        } else {
            for (int e = 0; e < MAX_ENEMIES; ++e) {
                if (aliveBefore[e] && !game.enemyAlive[e])
                    ++(game.enemyZ[e] > 30.0f ? run.escapes : run.kills);
            }
        }
        run.framesWithHitsTaken += game.shields + game.armour < barsBefore ? 1 : 0;
        clearedLastFrame = liveEnemies() == 0;
        ASSERT_EQ(game.score, 100 * run.kills - 10 * run.escapes);
        ASSERT_EQ(game.level, run.waves);
        expectCountersInBounds();
    }
}

void report(const char* name, const RunFigures& run)
{
    std::cout << name << ": " << run.frames << " frames, " << run.waves << " waves, " << run.escapes
              << " escapes, " << run.kills << " ships rammed, " << run.framesWithHitsTaken
              << " frames with hits on the player; score " << game.score << ", level " << game.level
              << ", shields " << game.shields << ", armour " << game.armour << ", energy " << game.energy
              << (game.gameOver ? ", game over" : "") << "\n";
}

// The steps of a frame that change the game, in the order of the frame callback, without a window: the
// drawing they do goes nowhere. The HUD only draws, and its text needs a window, so it is left out.
void simulationSteps()
{
    updateRecharge();
    drawEnemyLasers();
    updateEnemies();
    drawLasers();
    if (!game.gameOver)
        drawShip(game.shipX, game.shipY, game.shipZ, false);
    drawStars();
    drawPlanets();
    updateCollisions();
    drawParticles();
}

}  // namespace

using LongRun = GameTest;

TEST_F(LongRun, WavesFlyPastScoreFallsByTenPerEscapeAndLevelRisesPerWave)
{
    RunFigures run;
    runUnattended(20000, simulationSteps, run);
    report("steps of the frame", run);
    if (HasFatalFailure())
        return;
    // Waves of 10 fly past from z -50..-99 to 30 at 0.06, 0.07, ... a frame: about 1500 frames each.
    EXPECT_GE(run.waves, 10);
    EXPECT_GE(run.escapes, 90);
    EXPECT_LT(game.score, -800);
}

using LongRunGl = GlTest;

template <typename T, size_t N>
bool same(const T (&a)[N], const T (&b)[N])
{
    return std::memcmp(a, b, sizeof a) == 0;
}

// The frame callback itself, as GLUT calls it; it leaves the game exactly where the steps above do, so
// the long run above stands for the running game.
TEST_F(LongRunGl, FrameCallbackKeepsTheBooksAndMatchesTheSteps)
{
    constexpr int FRAMES = 200;
    setFramePauseMilliseconds(0);
    GLint depthBefore = 0, depthAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    RunFigures run;
    runUnattended(FRAMES, display, run);
    setFramePauseMilliseconds(FRAME_PAUSE_MS);
    report("display", run);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthAfter, depthBefore);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    if (HasFatalFailure())
        return;

    const auto byDisplay = std::make_unique<GameState>(game);
    const int nextAfterDisplay = gameRand();
    resetGame();
    RunFigures steps;
    runUnattended(FRAMES, simulationSteps, steps);
    const GameState& d = *byDisplay;
    EXPECT_EQ(game.score, d.score);
    EXPECT_EQ(game.level, d.level);
    EXPECT_EQ(game.shields, d.shields);
    EXPECT_EQ(game.armour, d.armour);
    EXPECT_EQ(game.energy, d.energy);
    EXPECT_EQ(game.rechargeTimer, d.rechargeTimer);
    EXPECT_EQ(game.flameFlicker, d.flameFlicker);
    EXPECT_TRUE(same(game.enemyAlive, d.enemyAlive) && same(game.enemyZ, d.enemyZ) && same(game.enemyX, d.enemyX));
    EXPECT_TRUE(same(game.enemyLaserActive, d.enemyLaserActive) && same(game.enemyLaserZ, d.enemyLaserZ));
    EXPECT_TRUE(same(game.particleLife, d.particleLife) && same(game.particleX, d.particleX));
    EXPECT_TRUE(same(game.starZ, d.starZ));
    // The random sequence stands at the same place after both runs.
    EXPECT_EQ(gameRand(), nextAfterDisplay);
}
