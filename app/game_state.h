// The one record of everything that changes while the game runs.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>
#include <cstdint>

#include "app/tuning.h"

struct GameState {
    // Player ship and resources.
    float shipX = 0.0f;
    float shipY = 0.0f;
    float shipZ = 5.0f;
    int32_t shields = FULL_RESOURCE;
    int32_t armour = FULL_RESOURCE;
    int32_t energy = FULL_RESOURCE;

    // Camera turn applied to the scene, degrees.
    float cameraPitch = 0.0f;
    float cameraYaw = 0.0f;

    // Counters and settings.
    int32_t score = 0;
    int32_t level = 0;
    int32_t difficulty = 0;
    int32_t fireCooldown = 0;
    int32_t rechargeTimer = 0;
    int32_t flameFlicker = 0;

    // Mode flags.
    bool shieldRechargeMode = false;
    bool gameOver = false;
    bool paused = false;
    bool newGameRequested = false;
    bool fireButtonHeld = false;

    // Last pointer position seen in play, window pixels.
    int32_t lastMouseX = 0;
    int32_t lastMouseY = 0;

    // Player bolts.
    float laserX[MAX_LASERS] = {};
    float laserY[MAX_LASERS] = {};
    float laserZ[MAX_LASERS] = {};
    bool laserActive[MAX_LASERS] = {};

    // Enemies.
    float enemyX[MAX_ENEMIES] = {};
    float enemyY[MAX_ENEMIES] = {};
    float enemyZ[MAX_ENEMIES] = {};
    bool enemyAlive[MAX_ENEMIES] = {};
    int32_t enemyShields[MAX_ENEMIES] = {};
    int32_t enemyArmour[MAX_ENEMIES] = {};

    // Enemy bolts, ten slots per enemy.
    float enemyLaserX[MAX_ENEMY_LASERS] = {};
    float enemyLaserY[MAX_ENEMY_LASERS] = {};
    float enemyLaserZ[MAX_ENEMY_LASERS] = {};
    bool enemyLaserActive[MAX_ENEMY_LASERS] = {};

    // Burst particles; a slot is live while its life is above 0.
    float particleX[MAX_PARTICLES] = {};
    float particleY[MAX_PARTICLES] = {};
    float particleZ[MAX_PARTICLES] = {};
    float particleVX[MAX_PARTICLES] = {};
    float particleVY[MAX_PARTICLES] = {};
    float particleVZ[MAX_PARTICLES] = {};
    float particleSize[MAX_PARTICLES] = {};
    float particleRed[MAX_PARTICLES] = {};
    float particleGreen[MAX_PARTICLES] = {};
    float particleBlue[MAX_PARTICLES] = {};
    float particleLife[MAX_PARTICLES] = {};

    // Stars, all always live.
    float starX[NUM_STARS] = {};
    float starY[NUM_STARS] = {};
    float starZ[NUM_STARS] = {};
    float starSize[NUM_STARS] = {};
    float starSpeed[NUM_STARS] = {};

    // Rendering resources, made once at start-up and never released.
    GLuint moonTexture = 0;
    GLuint earthTexture = 0;
    GLuint sunTexture = 0;
    GLUquadric* quadric = nullptr;
};

// The single instance, alive for the whole process.
extern GameState game;
