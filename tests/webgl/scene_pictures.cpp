// Draws the game's scenes with its own drawing code and writes each picture to standard output as raw
// RGB rows, bottom row first; or, with --answers, prints what the GL answers about the state the game's
// calls leave behind. Built twice: on Mesa's fixed-function GL, and on the browser's GL layer
// (where --fault N draws with one deliberate fault, --no-culling sends WebGL every triangle of a mesh,
// --draw-calls reports the draws and triangles of each scene on standard error, and --new-context loses the
// context after the warm-up and draws the pictures on a new, empty one given to the layer as the old one
// given back). --warm-up draws every scene and a frame more before the pictures. Needs an X display.
#include <GL/freeglut.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "app/frame.h"
#include "app/game_state.h"
#include "bench/full_scene.h"
#include "hud/pause_screen.h"
#include "scene_list.h"
#include "tools/replay/pin_gl_driver.h"

namespace {

bool drawn = false;

// A picture for a planet: stripes and a gradient, so that any shift or scaling of it shows.
GLuint makeTexture(int width, int height, int seed)
{
    std::vector<unsigned char> pixels(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &pixels[(size_t(y) * width + x) * 3];
            p[0] = static_cast<unsigned char>(x * 255 / width);
            p[1] = static_cast<unsigned char>((x / 8 + y / 8 + seed) % 2 ? 220 : 40);
            p[2] = static_cast<unsigned char>(y * 255 / height);
        }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// The game's start-up state, with pictures of our own for the planets (one of a side that is not a power
// of two, which GLU scales).
void setUpRendering()
{
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    glEnable(GL_COLOR_MATERIAL);
    const GLfloat ambient[] = {0.1f, 0.1f, 0.1f, 0.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    game.quadric = gluNewQuadric();
    gluQuadricNormals(game.quadric, GLU_SMOOTH);
    gluQuadricTexture(game.quadric, GL_TRUE);
    game.moonTexture = makeTexture(256, 128, 0);
    game.earthTexture = makeTexture(300, 150, 1);
    game.sunTexture = makeTexture(64, 64, 0);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 10, 0, 0, 0, 0, 1, 0);
    reshape(SCENE_WIDTH, SCENE_HEIGHT);
}

// Puts the game in the state of one scene; the rendering resources stay.
void fillScene(Scene scene)
{
    if (scene == SCENE_PAUSED || scene == SCENE_GAME_OVER || scene == SCENE_NARROW)
        fillStartUpScene();
    else
        fillFullScene();
    game.difficulty = 2;
    game.shieldRechargeMode = true;
    game.gameOver = scene == SCENE_GAME_OVER;
    if (scene == SCENE_TURNED) {
        game.cameraYaw = 160;
        game.cameraPitch = -15;
    }
    if (scene == SCENE_UNTEXTURED) {
        game.cameraYaw = 20;
        game.moonTexture = 0;
        game.earthTexture = 0;
        game.sunTexture = 0;
    }
}

void say(const char* question, const GLfloat* values, int count)
{
    std::printf("%s:", question);
    for (int i = 0; i < count; ++i)
        std::printf(" %.3f", double(values[i]));
    std::printf("\n");
}

void say(const char* question, GLint value)
{
    std::printf("%s: %d\n", question, int(value));
}

// Asks the GL what the game's calls leave behind, where no picture shows it, and prints the answers.
int printAnswers()
{
    GLfloat values[16];
    glMatrixMode(GL_MODELVIEW);
    glGetFloatv(GL_MODELVIEW_MATRIX, values);
    say("modelview after gluLookAt", values, 16);
    glGetFloatv(GL_PROJECTION_MATRIX, values);
    say("projection after reshape", values, 16);
    glPushMatrix();
    glRotatef(30, 1, 1, 0);
    glTranslatef(1, 2, 3);
    glGetFloatv(GL_MODELVIEW_MATRIX, values);
    say("turned and moved", values, 16);
    glPopMatrix();

    GLint deepest = 0, depth = 0;
    glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &deepest);
    say("deepest modelview stack", deepest);
    for (int i = 0; i < deepest; ++i)
        glPushMatrix();
    say("error of a push past the deepest", GLint(glGetError()));
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
    say("projection depth after a push", depth);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    say("depth then", depth);
    for (int i = 0; i < deepest; ++i)
        glPopMatrix();
    say("error of a pop past the first", GLint(glGetError()));

    glDisable(GL_LIGHTING);
    glColor3f(0.25f, 0.5f, 1);
    GLboolean valid = GL_FALSE;
    glRasterPos2i(-4, 11);
    glGetFloatv(GL_CURRENT_RASTER_POSITION, values);
    say("raster position of (-4, 11)", values, 3);
    glGetFloatv(GL_CURRENT_RASTER_COLOR, values);
    say("raster colour", values, 4);
    glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, 'L');
    glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, 'E');
    glGetFloatv(GL_CURRENT_RASTER_POSITION, values);
    say("after \"LE\"", values, 3);
    glRasterPos2i(-30, 0);
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    say("(-30, 0) valid", valid);
    glRasterPos2i(0, 0);
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    say("(0, 0) valid", valid);
    glEnable(GL_LIGHTING);

    std::printf("advances:");
    for (int c = 0; c < 256; ++c)
        std::printf(" %d", glutBitmapWidth(GLUT_BITMAP_HELVETICA_18, c));
    std::printf("\n");

    glPointSize(3);
    glPointSize(0);
    say("error of point size 0", GLint(glGetError()));
    glGetFloatv(GL_POINT_SIZE, values);
    say("point size kept", values, 1);
    glPointSize(1);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// Draws the full scene frame after frame, each one finished before the next, and reports the mean time of
// a frame on standard error.
int timeFullScene(int frames)
{
    fillScene(SCENE_FULL);
    display();
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        fillScene(SCENE_FULL);
        display();
        glFinish();
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    std::fprintf(stderr, "full scene: %.2f ms a frame\n", spent.count() / frames);
    return 0;
}

}  // namespace

#ifdef ORBELLAN_ON_WEB_GL
constexpr bool ON_WEB_GL = true;
#else
constexpr bool ON_WEB_GL = false;
inline void orbGlTestFault(int) {}
inline void orbGlTestCulling(int) {}
inline unsigned long orbGlTakeDrawCallCount() { return 0; }
inline unsigned long orbGlTakeTriangleCount() { return 0; }
inline void orbGlContextLost() {}
inline void orbGlContextRestored() {}
#endif

namespace {

// A window of the scenes' size, once the window system has shown it (the window is drawn into only then);
// 0 if it never is.
int openWindow()
{
    drawn = false;
    const int window = glutCreateWindow("orbellan scenes");
    glutDisplayFunc([] { drawn = true; });
    // A loaded machine takes its time: up to ten seconds.
    for (int i = 0; i < 10000 && !drawn; ++i) {
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    glutDisplayFunc([] {});
    if (!drawn)
        std::fprintf(stderr, "scene_pictures: the window was never shown\n");
    return drawn ? window : 0;
}

void drawScene(Scene scene)
{
    fillScene(scene);
    reshape(scene == SCENE_NARROW ? NARROW_WIDTH : SCENE_WIDTH, SCENE_HEIGHT);
    display();
    if (scene == SCENE_PAUSED || scene == SCENE_NARROW)
        drawPauseScreen();
}

// Every scene drawn, and a frame more: everything the layer makes exists. The game's state moves on with
// each frame (the engines' flicker among it), so the pictures after it are compared with those after the
// same warm-up. With a new context, the frame more is drawn while the context is lost, into nothing, and a
// new window's context, which holds nothing, stands for the one given back.
bool warmUp(int window, bool newContext)
{
    // The untextured scene takes the planets' textures away; the pictures after want them.
    const GLuint textures[3] = {game.moonTexture, game.earthTexture, game.sunTexture};
    for (int s = 0; s < SCENE_COUNT; ++s)
        drawScene(Scene(s));
    game.moonTexture = textures[0];
    game.earthTexture = textures[1];
    game.sunTexture = textures[2];
    if (newContext)
        orbGlContextLost();
    drawScene(SCENE_FULL);
    if (!newContext)
        return true;
    glutDestroyWindow(window);
    if (!openWindow())
        return false;
    orbGlContextRestored();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    int fault = 0;
    bool reportDrawCalls = false;
    bool culling = true;
    int timedFrames = 0;
    bool answers = false;
    bool newContext = false;
    bool warm = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fault") == 0 && i + 1 < argc && ON_WEB_GL)
            fault = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--draw-calls") == 0 && ON_WEB_GL)
            reportDrawCalls = true;
        else if (std::strcmp(argv[i], "--no-culling") == 0 && ON_WEB_GL)
            culling = false;
        else if (std::strcmp(argv[i], "--new-context") == 0 && ON_WEB_GL)
            newContext = warm = true;
        else if (std::strcmp(argv[i], "--warm-up") == 0)
            warm = true;
        else if (std::strcmp(argv[i], "--answers") == 0)
            answers = true;
        else if (std::strcmp(argv[i], "--time") == 0 && i + 1 < argc)
            timedFrames = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: %s [--time FRAMES | --answers] [--warm-up]%s\n", argv[0], ON_WEB_GL ? " [--fault N] [--no-culling] [--draw-calls] [--new-context]" : "");
            return 2;
        }
    }
    glutInit(&argc, argv);
    glutInitWindowSize(SCENE_WIDTH, SCENE_HEIGHT);
    glutInitWindowPosition(0, 0);
    glutInitDisplayMode(GLUT_RGB | GLUT_SINGLE | GLUT_DEPTH);
    const int window = openWindow();
    if (window == 0)
        return 1;
    pinGlDriver();
    orbGlTestFault(fault);
    orbGlTestCulling(culling ? 1 : 0);
    setUpRendering();
    if (warm && !warmUp(window, newContext))
        return 1;

    if (timedFrames > 0)
        return timeFullScene(timedFrames);
    if (answers)
        return printAnswers();

    std::vector<unsigned char> pixels(size_t(SCENE_WIDTH) * SCENE_HEIGHT * 3);
    for (int s = 0; s < SCENE_COUNT; ++s) {
        orbGlTakeDrawCallCount();
        orbGlTakeTriangleCount();
        drawScene(Scene(s));
        if (reportDrawCalls)
            std::fprintf(stderr, "%s: %lu draw calls, %lu triangles\n", SCENE_NAMES[s], orbGlTakeDrawCallCount(),
                         orbGlTakeTriangleCount());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, SCENE_WIDTH, SCENE_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        if (std::fwrite(pixels.data(), 1, pixels.size(), stdout) != pixels.size())
            return 1;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
