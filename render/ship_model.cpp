#include "render/ship_model.h"

#include "app/game_state.h"
#include "app/random.h"
#include "sim/enemy_waves.h"

namespace {

struct Vertex {
    float x, y, z;
};

struct HullFace {
    Vertex normal;
    int count;
    Vertex v[4];
};

// Nose, body and fins. The normals all point out of the ship, but the vertex orders are mixed, so with
// two-sided lighting some faces are lit from the back material and look dark: that is the ship's look.
const HullFace hullFaces[] = {
    {{0, 0, -1}, 4, {{-0.05f, 0.05f, -1}, {0.05f, 0.05f, -1}, {0.05f, -0.05f, -1}, {-0.05f, -0.05f, -1}}},
    {{0, 1, 0}, 4, {{-0.05f, 0.05f, -1}, {0.05f, 0.05f, -1}, {0.1f, 0.1f, -0.5f}, {-0.1f, 0.1f, -0.5f}}},
    {{0, -1, 0}, 4, {{-0.05f, -0.05f, -1}, {0.05f, -0.05f, -1}, {0.1f, -0.1f, -0.5f}, {-0.1f, -0.1f, -0.5f}}},
    {{-1, 0, 0}, 4, {{-0.05f, 0.05f, -1}, {-0.1f, 0.1f, -0.5f}, {-0.1f, -0.1f, -0.5f}, {-0.05f, -0.05f, -1}}},
    {{1, 0, 0}, 4, {{0.05f, 0.05f, -1}, {0.1f, 0.1f, -0.5f}, {0.1f, -0.1f, -0.5f}, {0.05f, -0.05f, -1}}},
    {{-1, 1, -1}, 4, {{0, 0.2f, -0.5f}, {-0.2f, 0, -0.5f}, {-0.5f, 0, 1}, {0, 0.5f, 1}}},
    {{-1, -1, -1}, 4, {{-0.2f, 0, -0.5f}, {0, -0.2f, -0.5f}, {0, -0.5f, 1}, {-0.5f, 0, 1}}},
    {{1, 1, -1}, 4, {{0, 0.2f, -0.5f}, {0.2f, 0, -0.5f}, {0.5f, 0, 1}, {0, 0.5f, 1}}},
    {{1, -1, -1}, 4, {{0, -0.2f, -0.5f}, {0.2f, 0, -0.5f}, {0.5f, 0, 1}, {0, -0.5f, 1}}},
    {{-1, 0, 0}, 3, {{0, 0.25f, 0}, {0, 1, 1}, {-0.1f, 0, 1}}},
    {{1, 0, 0}, 3, {{0, 0.25f, 0}, {0, 1, 1}, {0.1f, 0, 1}}},
    {{0, 0, 1}, 3, {{-0.1f, 0, 1}, {0, 1, 1}, {0.1f, 0, 1}}},
    {{0, 1, 0}, 3, {{-0.25f, 0, 0}, {-1, 0, 1}, {0, 0.1f, 1}}},
    {{0, -1, 0}, 3, {{-0.25f, 0, 0}, {-1, 0, 1}, {0, -0.1f, 1}}},
    {{0, 0, 1}, 3, {{-1, 0, 1}, {0, 0.1f, 1}, {0, -0.1f, 1}}},
    {{-1, 0, 0}, 3, {{0, -0.25f, 0}, {0, -1, 1}, {-0.1f, 0, 1}}},
    {{1, 0, 0}, 3, {{0, -0.25f, 0}, {0, -1, 1}, {0.1f, 0, 1}}},
    {{0, 0, 1}, 3, {{-0.1f, 0, 1}, {0, -1, 1}, {0.1f, 0, 1}}},
    {{0, 1, 0}, 3, {{0.25f, 0, 0}, {1, 0, 1}, {0, 0.1f, 1}}},
    {{0, -1, 0}, 3, {{0.25f, 0, 0}, {1, 0, 1}, {0, -0.1f, 1}}},
    {{0, 0, 1}, 3, {{1, 0, 1}, {0, 0.1f, 1}, {0, -0.1f, 1}}},
};

// Fin tips, in the order the cones and their small glows are drawn.
const Vertex finTips[] = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, -1, 0}};

const Vertex mainGlow[] = {{-0.3f, 0, 1.01f}, {-0.2f, 0.2f, 1.01f}, {0, 0.3f, 1.01f},  {0.2f, 0.2f, 1.01f},
                           {0.3f, 0, 1.01f},  {0.2f, -0.2f, 1.01f}, {0, -0.3f, 1.01f}, {-0.2f, -0.2f, 1.01f}};

const Vertex smallGlow[] = {{-0.07f, 0, 1.01f}, {-0.05f, 0.05f, 1.01f}, {0, 0.07f, 1.01f},  {0.05f, 0.05f, 1.01f},
                            {0.07f, 0, 1.01f},  {0.05f, -0.05f, 1.01f}, {0, -0.07f, 1.01f}, {-0.05f, -0.05f, 1.01f}};

// Yellow or orange by the process-wide toggle, which flips at every glow, so the next glow and the next
// ship start with the other colour: that is the flicker.
void glowColourStep(bool withEmission)
{
    if (game.flameFlicker == 0) {
        glColor3f(1, 1, 0);
        if (withEmission) {
            const GLfloat emission[] = {0.1f, 0.1f, 0.0f, 0.0f};
            glMaterialfv(GL_FRONT, GL_EMISSION, emission);
        }
        game.flameFlicker = 1;
    } else {
        glColor3f(1, 0.5f, 0);
        if (withEmission) {
            const GLfloat emission[] = {0.1f, 0.05f, 0.0f, 0.0f};
            glMaterialfv(GL_FRONT, GL_EMISSION, emission);
        }
        game.flameFlicker = 0;
    }
}

void drawGlow(const Vertex* vertices, bool withEmission)
{
    glBegin(GL_POLYGON);
    glowColourStep(withEmission);
    glNormal3f(0, 0, 1);
    for (int i = 0; i < 8; ++i)
        glVertex3f(vertices[i].x, vertices[i].y, vertices[i].z);
    glEnd();
}

}  // namespace

void drawShip(float x, float y, float z, bool isEnemy)
{
    glPushMatrix();
    glTranslatef(x, y, z);
    if (isEnemy) {
        glRotatef(180, 1, 0, 0);
        glRotatef(45, 0, 0, 1);
    }
    glPushMatrix();

    for (const HullFace& face : hullFaces) {
        glBegin(GL_POLYGON);
        glNormal3f(face.normal.x, face.normal.y, face.normal.z);
        for (int i = 0; i < face.count; ++i)
            glVertex3f(face.v[i].x, face.v[i].y, face.v[i].z);
        glEnd();
    }

    for (const Vertex& tip : finTips) {
        glPushMatrix();
        glTranslatef(tip.x, tip.y, 0.95f);
        if (game.quadric != nullptr)
            gluCylinder(game.quadric, 0.025, 0.075, 0.5, 32, 32);
        glPopMatrix();
    }

    glDisable(GL_LIGHTING);
    drawGlow(mainGlow, true);
    for (const Vertex& tip : finTips) {
        glPushMatrix();
        glTranslatef(tip.x, tip.y, 0.45f);
        drawGlow(smallGlow, false);
        glPopMatrix();
    }
    glEnable(GL_LIGHTING);

    glPopMatrix();
    glPopMatrix();
}

void drawEnemy(int e)
{
    glPushMatrix();
    glColor3f(0.5f, 0.5f, 0.5f);
    drawShip(game.enemyX[e], game.enemyY[e], game.enemyZ[e], true);
    glPopMatrix();
    // Just under one chance in ten per ship and frame.
    if (randomInt(1, 10) == 10)
        enemyFire(e);
}
