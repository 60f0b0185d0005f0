/*
 * Draws the three fixed planets from a table as unlit textured spheres, switching lighting and
 * texturing only for this pass.
 */
#include "render/planets.h"

#include "app/game_state.h"

namespace {

struct Planet {
    // Points at the GameState field that holds this planet's texture id, which is read at draw
    // time rather than copied into the table.
    GLuint GameState::*texture;
    float red, green, blue;
    float x, y, z;
    double radius;
};

const Planet planets[] = {
    {&GameState::moonTexture, 0.5f, 0.5f, 0.5f, 0, 0, -75, 15},
    {&GameState::earthTexture, 0, 0, 1, 0, 0, 60, 30},
    {&GameState::sunTexture, 1, 1, 0, 30, 30, 95, 15},
};

}  // namespace

void drawPlanets()
{
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    for (const Planet& planet : planets) {
        glColor3f(planet.red, planet.green, planet.blue);
        // Texture 0 holds no image, so a failed load leaves the sphere in the colour just set.
        glBindTexture(GL_TEXTURE_2D, game.*planet.texture);
        glPushMatrix();
        glTranslatef(planet.x, planet.y, planet.z);
        if (game.quadric != nullptr)
            gluSphere(game.quadric, planet.radius, 32, 32);
        glPopMatrix();
    }
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_2D);
    // Lighting is turned back on whatever its state before, so the pass assumes it was on when
    // called.
    glEnable(GL_LIGHTING);
}
