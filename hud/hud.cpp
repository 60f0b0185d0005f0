/*
 * Draws the heads-up display with fixed-function OpenGL, reading everything from the global game
 * state: labels and numbers placed by raster position, the difficulty in one colour per level, the
 * shield recharge mode, and one coloured bar each for shields, armour and energy. Lighting is off
 * while it draws, so glColor alone sets the colours.
 */
#include "hud/hud.h"

#include <GL/gl.h>
#include <cstdio>

#include "app/game_state.h"
#include "hud/text.h"

namespace {

void textAt(int x, int y, const char* text)
{
    glRasterPos2i(x, y);
    drawText(text);
}

void numberAt(int x, int y, int32_t value)
{
    char digits[16];
    // Sixteen characters hold any 32-bit value in decimal, sign and terminator included:
    // "-2147483648" needs twelve.
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(value));
    textAt(x, y, digits);
}

// A bar runs from x = -1 to value * 0.06 - 1, unclamped, so 100 is six units long.
void drawBar(int32_t value, float top, float bottom)
{
    // For example, a value of 50 ends at 50 * 0.06 - 1 = 2, so the bar spans x = -1 to 2; a value
    // of 0 gives a bar of no width.
    const float end = static_cast<float>(value * 0.06 - 1);
    glBegin(GL_POLYGON);
    glVertex2f(-1, top);
    glVertex2f(-1, bottom);
    glVertex2f(end, bottom);
    glVertex2f(end, top);
    glEnd();
}

}  // namespace

void drawHud()
{
    glDisable(GL_LIGHTING);
    glColor3f(1, 1, 1);
    textAt(-4, 11, "LEVEL:");
    numberAt(0, 11, game.level);
    textAt(-4, 10, "SCORE:");
    numberAt(0, 10, game.score);
    textAt(-5, -9, "SHIELDS:");
    textAt(-5, -10, "ARMOUR:");
    textAt(-5, -11, "ENERGY:");
    if (game.gameOver)
        textAt(-2, 1, "GAME OVER!");

    // A difficulty outside 0 to 2 draws no difficulty line at all.
    switch (game.difficulty) {
    case 0:
        glColor3f(0, 1, 0);
        textAt(-4, 9, "DIFFICULTY: EASY");
        break;
    case 1:
        glColor3f(1, 1, 0);
        textAt(-4, 9, "DIFFICULTY: MEDIUM");
        break;
    case 2:
        glColor3f(1, 0, 0);
        textAt(-4, 9, "DIFFICULTY: HARD");
        break;
    default:
        break;
    }

    glColor3f(0.25f, 0.25f, 0.25f);
    textAt(-9, 8, "PRESS 'F3' OR 'P' TO PAUSE GAME AND FOR CONTROL HELP");

    if (game.shieldRechargeMode) {
        glColor3f(0, 1, 1);
        textAt(-5, -8, "SHIELD RECHARGE MODE: ON");
    } else {
        glColor3f(0.5f, 0.5f, 0.5f);
        textAt(-5, -8, "SHIELD RECHARGE MODE: OFF");
    }

    // Each bar's colour is set just before it is drawn; each bar fills the half unit above the
    // raster row of its label.
    glColor3f(0, 0, 1);
    drawBar(game.shields, -8.5f, -9.0f);
    glColor3f(0, 1, 0);
    drawBar(game.armour, -9.5f, -10.0f);
    glColor3f(1, 0, 1);
    drawBar(game.energy, -10.5f, -11.0f);

    // Lighting is turned on here whatever its state was before drawHud, so the rest of the frame
    // expects it on.
    glEnable(GL_LIGHTING);
}
