#include "render/stars.h"

#include "app/game_state.h"

namespace {
constexpr float STAR_WRAP_Z = 50.0f;
}

void drawStars()
{
    glColor3f(1, 1, 1);
    const GLfloat emission[] = {0.75f, 0.75f, 0.75f, 0.0f};
    glMaterialfv(GL_FRONT, GL_EMISSION, emission);
    for (int i = 0; i < NUM_STARS; ++i) {
        // The wrap test comes before the move, so a star can stand just past the far edge for one frame.
        if (game.starZ[i] > STAR_WRAP_Z)
            game.starZ[i] = -STAR_WRAP_Z;
        game.starZ[i] = static_cast<float>(static_cast<double>(game.starZ[i]) + game.starSpeed[i]);
        glPointSize(game.starSize[i]);
        glBegin(GL_POINTS);
        glVertex3f(game.starX[i], game.starY[i], game.starZ[i]);
        glEnd();
    }
}
