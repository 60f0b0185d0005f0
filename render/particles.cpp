/*
 * Advances, draws and ages every live particle in one pass over the shared game arrays; positions
 * change while drawing, so each call is one step of motion.
 */
#include "render/particles.h"

#include "app/game_state.h"

void drawParticles()
{
    for (int i = 0; i < MAX_PARTICLES; ++i) {
        // Written as a negated test, so a NaN life is skipped as well as a zero or negative one.
        if (!(game.particleLife[i] > 0))
            continue;
        game.particleX[i] = static_cast<float>(static_cast<double>(game.particleX[i]) + game.particleVX[i]);
        game.particleY[i] = static_cast<float>(static_cast<double>(game.particleY[i]) + game.particleVY[i]);
        game.particleZ[i] = static_cast<float>(static_cast<double>(game.particleZ[i]) + game.particleVZ[i]);
        glPointSize(game.particleSize[i]);
        glColor3f(game.particleRed[i], game.particleGreen[i], game.particleBlue[i]);
        // The point glows in its own colour whatever the light.
        const GLfloat emission[] = {game.particleRed[i], game.particleGreen[i], game.particleBlue[i], 0.0f};
        glMaterialfv(GL_FRONT, GL_EMISSION, emission);
        glBegin(GL_POINTS);
        glVertex3f(game.particleX[i], game.particleY[i], game.particleZ[i]);
        glEnd();
        // Aged after drawing: a life of 100 is drawn 100 times before it reaches 0.
        game.particleLife[i] -= 1;
    }
}
