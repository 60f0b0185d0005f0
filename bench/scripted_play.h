// Play with input, the same on every run: a pilot that steers the ship at the first live enemy while
// the fire button is held, and every other control of the game at fixed frames (Space, the camera keys,
// the recharge toggle, difficulty, pointer motion, pause and resume, new games). It brings about shots,
// hits both ways, bursts, sounds, new waves and games over.
#pragma once

#include <GL/freeglut.h>

#include "app/frame.h"
#include "app/game_state.h"
#include "input/keyboard.h"
#include "input/mouse.h"

// Delivers the input of frame n (counted from 0) to the game's callbacks, as GLUT would between frames.
inline void scriptedInput(long n)
{
    static long overSince = -1;
    if (n % 150 == 0)
        handleMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 0, 0);
    if (n % 150 == 140)
        handleMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 0, 0);
    for (int e = 0; e < MAX_ENEMIES; ++e) {
        if (!game.enemyAlive[e])
            continue;
        if (game.shipX < game.enemyX[e] - 0.3f)
            handleSpecialKey(GLUT_KEY_RIGHT, 0, 0);
        else if (game.shipX > game.enemyX[e] + 0.3f)
            handleSpecialKey(GLUT_KEY_LEFT, 0, 0);
        if (game.shipY < game.enemyY[e] - 0.3f)
            handleSpecialKey(GLUT_KEY_UP, 0, 0);
        else if (game.shipY > game.enemyY[e] + 0.3f)
            handleSpecialKey(GLUT_KEY_DOWN, 0, 0);
        break;
    }
    static const struct {
        long period, at;
        unsigned char key;
    } keys[] = {{13, 0, ' '}, {211, 5, 'z'}, {400, 100, 'a'}, {400, 101, 'd'}, {400, 102, 'w'},
                {400, 103, 's'}, {400, 150, 'c'}, {500, 7, '2'}, {500, 257, '3'}, {500, 407, '1'},
                {600, 300, 'p'}};
    for (const auto& k : keys)
        if (n % k.period == k.at)
            handleKeyboard(k.key, 0, 0);
    if (n % 600 == 310)
        handleSpecialKey(GLUT_KEY_F3, 0, 0);
    if (n % 250 == 50)
        handleSpecialKey(GLUT_KEY_PAGE_UP, 0, 0);
    if (n % 250 == 51)
        handleSpecialKey(GLUT_KEY_PAGE_DOWN, 0, 0);
    if (n % 333 == 20)
        handleMouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, 0, 0);
    if (n % 17 == 3)
        handleMouseMotion(static_cast<int>(300 + n % 200), static_cast<int>(200 + n % 150));
    // A lost game is left standing for a while, then a new one is asked for; so is a long one.
    overSince = game.gameOver ? (overSince < 0 ? n : overSince) : -1;
    if ((overSince >= 0 && n - overSince == 30) || n % 1500 == 1499)
        handleSpecialKey(GLUT_KEY_F2, 0, 0);
}

// One pass of the main loop with the callbacks called directly: input, idle, and the frame idle asks for.
inline void playScriptedFrame(long n)
{
    scriptedInput(n);
    const bool frameAsked = !game.paused;
    idle();
    if (frameAsked)
        display();
}
