/*
 * Moves, draws and retires the player's bolts and the enemies' bolts, one pass each, over one
 * shared eight-triangle mesh. Each pass changes game state while it draws, so every call advances
 * each live bolt by one step, and calling a pass twice in a frame moves the bolts twice.
 */
#include "render/bolts.h"

#include "app/game_state.h"

namespace {

// One triangle of the bolt: a single face normal and three corners, given in the bolt's own frame.
struct BoltFace {
    float nx, ny, nz;
    float v[3][3];
};

// Normals point out of the shape; faces 2, 3, 5 and 8 wind the other way and are lit from the back.
const BoltFace boltFaces[] = {
    {-1, 1, -1, {{0, 0, -0.5f}, {-0.1f, 0, 0}, {0, 0.1f, 0}}},
    {1, 1, -1, {{0, 0, -0.5f}, {0.1f, 0, 0}, {0, 0.1f, 0}}},
    {-1, -1, -1, {{0, 0, -0.5f}, {-0.1f, 0, 0}, {0, -0.1f, 0}}},
    {1, -1, -1, {{0, 0, -0.5f}, {0.1f, 0, 0}, {0, -0.1f, 0}}},
    {-1, 1, 1, {{0, 0, 0.5f}, {-0.1f, 0, 0}, {0, 0.1f, 0}}},
    {1, 1, 1, {{0, 0, 0.5f}, {0.1f, 0, 0}, {0, 0.1f, 0}}},
    {-1, -1, 1, {{0, 0, 0.5f}, {-0.1f, 0, 0}, {0, -0.1f, 0}}},
    {1, -1, 1, {{0, 0, 0.5f}, {0.1f, 0, 0}, {0, -0.1f, 0}}},
};

// Steps per frame: player bolts move this far toward -z; enemy bolts move this far toward +z, plus
// a share that grows with the level.
constexpr float PLAYER_BOLT_STEP = 0.5f;
constexpr double ENEMY_BOLT_STEP = 0.2;

}  // namespace

void drawBoltShape(float x, float y, float z)
{
    glPushMatrix();
    glTranslatef(x, y, z);
    glPushMatrix();
    for (const BoltFace& face : boltFaces) {
        glBegin(GL_POLYGON);
        glNormal3f(face.nx, face.ny, face.nz);
        for (const auto& v : face.v)
            glVertex3f(v[0], v[1], v[2]);
        glEnd();
    }
    glPopMatrix();
    glPopMatrix();
}

void drawLasers()
{
    for (int i = 0; i < MAX_LASERS; ++i) {
        if (game.laserActive[i]) {
            // Move, then draw, then retire: a bolt is drawn once at the first position past
            // LASER_RETIRE_Z, and only then freed.
            game.laserZ[i] -= PLAYER_BOLT_STEP;
            glColor3f(0, 1, 1);
            const GLfloat emission[] = {0.0f, 0.1f, 0.1f, 0.0f};
            const GLfloat shininess[] = {100.0f};
            glMaterialfv(GL_FRONT, GL_EMISSION, emission);
            glMaterialfv(GL_FRONT, GL_SHININESS, shininess);
            drawBoltShape(game.laserX[i], game.laserY[i], game.laserZ[i]);
        }
        // The retire test runs on every slot; on a free slot it only clears a flag already clear.
        if (game.laserZ[i] < LASER_RETIRE_Z)
            game.laserActive[i] = false;
    }
}

void drawEnemyLasers()
{
    for (int e = 0; e < MAX_ENEMIES; ++e) {
        for (int k = 0; k < LASERS_PER_ENEMY; ++k) {
            // Enemy bolts sit in flat arrays with LASERS_PER_ENEMY slots per enemy; drawEnemyLaser
            // works out the same index.
            const int n = e * LASERS_PER_ENEMY + k;
            if (game.enemyLaserActive[n]) {
                // The step is summed in double and narrowed back to float; at level 0 it is just
                // 0.2.
                game.enemyLaserZ[n] =
                    static_cast<float>(game.enemyLaserZ[n] + (ENEMY_BOLT_STEP + SPEED_PER_LEVEL * game.level));
                drawEnemyLaser(e, k);
            }
            if (game.enemyLaserZ[n] > FAR_EDGE_Z)
                game.enemyLaserActive[n] = false;
        }
    }
}

void drawEnemyLaser(int enemy, int slot)
{
    const int n = enemy * LASERS_PER_ENEMY + slot;
    glPushMatrix();
    glColor3f(1, 0, 0);
    // No shininess here: whatever the player's bolts set last stays in force.
    const GLfloat emission[] = {0.1f, 0.0f, 0.0f, 0.0f};
    glMaterialfv(GL_FRONT, GL_EMISSION, emission);
    drawBoltShape(game.enemyLaserX[n], game.enemyLaserY[n], game.enemyLaserZ[n]);
    glPopMatrix();
}
