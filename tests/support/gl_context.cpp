#include "support/gl_context.h"

#include <GL/freeglut.h>

#include <chrono>
#include <thread>

#include "app/frame.h"
#include "app/game_state.h"
#include "app/random.h"
#include "support/window_system.h"
#include "tools/replay/pin_gl_driver.h"

namespace {

bool contextMade = false;
int windowWidth = 0;
int windowHeight = 0;
GLUquadric* testQuadric = nullptr;
}  // namespace

void ensureGlContext(int width, int height)
{
    if (contextMade)
        return;
    int argc = 1;
    char name[] = "orbellan-test";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitWindowSize(width, height);
    glutInitWindowPosition(0, 0);
    glutInitDisplayMode(GLUT_RGB | GLUT_SINGLE | GLUT_DEPTH);
    glutCreateWindow("orbellan test");
    // Let the window be mapped and drawn once, so that pixels can be read back and the first picture
    // the window system asks for is never taken for one a test asked for. A loaded machine takes its time.
    static bool drawn;
    drawn = false;
    glutDisplayFunc([] { drawn = true; });
    for (int i = 0; i < 10000 && !drawn; ++i) {
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // What the window system had to say of the window until now is handled here, not in some test.
    keepWindowToItself();
    glutMainLoopEvent();
    glutDisplayFunc([] {});
    pinGlDriver();
    windowWidth = width;
    windowHeight = height;
    contextMade = true;
}

void resetGame()
{
    GLUquadric* quadric = game.quadric != nullptr ? game.quadric : testQuadric;
    game = GameState{};
    game.quadric = quadric;
    resetRandom();
}

void GlTest::SetUp()
{
    ensureGlContext();
    resetGame();
    if (testQuadric == nullptr) {
        testQuadric = gluNewQuadric();
        gluQuadricNormals(testQuadric, GLU_SMOOTH);
        gluQuadricTexture(testQuadric, GL_TRUE);
    }
    game.quadric = testQuadric;

    // The fixed state of start-up; textures are left to the tests that want them.
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    glEnable(GL_COLOR_MATERIAL);
    const GLfloat ambient[] = {0.1f, 0.1f, 0.1f, 0.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    const GLfloat noEmission[] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, noEmission);
    glColor4f(1, 1, 1, 1);
    glPointSize(1);

    reshape(windowWidth, windowHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 10, 0, 0, 0, 0, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
