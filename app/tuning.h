// Tuning numbers that several parts of the game share. Each rule states its own use of them;
// they live here once so that the keyboard, the mouse, the waves and the collisions agree.
#pragma once

constexpr int MAX_LASERS = 100;           // player bolts in flight at once
constexpr int MAX_ENEMIES = 10;           // one wave fills every slot
constexpr int LASERS_PER_ENEMY = 10;      // enemy bolt slot = enemy * 10 + k
constexpr int MAX_ENEMY_LASERS = MAX_ENEMIES * LASERS_PER_ENEMY;
constexpr int MAX_PARTICLES = 2000;
constexpr int NUM_STARS = 2000;

constexpr float SHIP_STEP = 0.25f;        // per key press or pointer event
constexpr float CAMERA_STEP = 1.0f;       // degrees per key press
constexpr double TOUGHNESS_PER_LEVEL = 0.3;  // enemy shields and armour, and damage to the player
constexpr double SPEED_PER_LEVEL = 0.01;     // enemies and enemy bolts, world units per frame
constexpr double FAR_EDGE_Z = 30.0;          // enemies and enemy bolts beyond it are gone
constexpr double LASER_RETIRE_Z = -50.0;     // player bolts below it are gone

constexpr int FIRE_COOLDOWN_FRAMES = 10;
constexpr int RECHARGE_INTERVAL = 10;     // a recharge step runs once the timer is above this
constexpr int ESCAPE_PENALTY = 10;
constexpr int KILL_SCORE = 100;
constexpr int FULL_RESOURCE = 100;        // shields, armour and energy at the start of a game

constexpr int FRAME_PAUSE_MS = 5;
