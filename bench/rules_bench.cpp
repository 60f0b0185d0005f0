// The rule passes that work over whole pools, without a window.
#include <benchmark/benchmark.h>

#include "app/game_state.h"
#include "full_scene.h"
#include "sim/bursts.h"
#include "sim/collisions.h"
#include "sim/enemy_waves.h"
#include "sim/recharge.h"

namespace {

// Every player bolt against every enemy, every enemy bolt against the ship, the ship against every
// enemy: the full scene has no hit, so each pass does the whole work and changes nothing.
void BM_UpdateCollisionsFullPools(benchmark::State& state)
{
    fillFullScene();
    for (auto _ : state) {
        updateCollisions();
        benchmark::ClobberMemory();
    }
    if (game.score != 0 || game.shields != 100)
        state.SkipWithError("something was hit: the scene no longer measures the full scan");
}
BENCHMARK(BM_UpdateCollisionsFullPools);

// A destruction burst (300 particles) into a pool where all 2000 are alive: the start-slot search
// runs over the whole pool before the burst overwrites the oldest.
void BM_SpawnBurstFullPool(benchmark::State& state)
{
    fillFullScene();
    for (auto _ : state) {
        spawnBurst(0, 0, -20, BURST_DESTRUCTION);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SpawnBurstFullPool);

// One frame's recharge step and cool-down, with shield recharge on and both stores below full.
void BM_UpdateRecharge(benchmark::State& state)
{
    fillFullScene();
    game.shieldRechargeMode = true;
    for (auto _ : state) {
        game.shields = 50;
        game.energy = 50;
        updateRecharge();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_UpdateRecharge);

// Placing a wave of ten enemies.
void BM_SpawnWave(benchmark::State& state)
{
    fillFullScene();
    for (auto _ : state) {
        game.level = 1;
        spawnWave();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SpawnWave);

}  // namespace
