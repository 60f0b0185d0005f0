#include "app/startup.h"

#include <GL/freeglut.h>
#include <string>
#include <vector>

#include "app/asset_check.h"
#include "app/frame.h"
#include "app/game_state.h"
#include "input/key_presses.h"
#include "input/mouse.h"
#include "platform/key_repeat.h"
#include "platform/picture_texture.h"
#include "platform/standard_output.h"
#include "platform/threads.h"
#include "platform/window_identity.h"

namespace {

// One planet picture on its way to a texture: read, checked and decoded to pixels, or refused with the
// reason the error line gives.
struct Picture {
    const char* fileName;
    const char* refusal;
    PicturePixels decoded;
};

Picture pictures[] = {
    {"moonmap1k.jpg", nullptr, {nullptr, 0, 0, 0}},
    {"earthmap1k.jpg", nullptr, {nullptr, 0, 0, 0}},
    {"sunmap.jpg", nullptr, {nullptr, 0, 0, 0}},
};

pthread_t decoder;
bool decoderRunning = false;

// Reads, checks and decodes one picture; a refusal keeps the reason of this picture, not of a later one.
// The image decoder behind SOIL reads out of bounds on some malformed files, so it only ever sees bytes
// that have passed our own check, the same bytes, read once; a file refused by the check is reported with
// what the check found wrong, in SOIL's own words where it has them (a missing file, a file it cannot make
// out).
void decodePicture(Picture& picture)
{
    std::vector<unsigned char> bytes;
    picture.decoded.pixels = nullptr;
    picture.refusal = readAssetFileRefusal(picture.fileName, bytes);
    if (picture.refusal == nullptr)
        picture.refusal = jpegRefusal(bytes.data(), bytes.size());
    if (picture.refusal == nullptr)
        picture.refusal = decodePictureBytes(bytes.data(), bytes.size(), picture.decoded);
}

void* decodePictures(void*)
{
    for (Picture& picture : pictures)
        decodePicture(picture);
    return nullptr;
}

// Makes the texture of a decoded picture, and prints the one line for a picture that has none; a standard
// output that would make the game wait for room loses it.
GLuint makeTexture(Picture& picture)
{
    GLuint texture = 0;
    const char* reason = picture.refusal;
    if (reason == nullptr)
        texture = makePictureTexture(picture.decoded, reason);
    if (texture == 0) {
        const std::string line = std::string("SOIL loading error: '") + reason + "'";
        writeLineWithoutWaiting(line.c_str());
    }
    return texture;
}

}  // namespace

void openWindow()
{
    const int height = glutGet(GLUT_SCREEN_HEIGHT);
    const int width = glutGet(GLUT_SCREEN_WIDTH);
    glutInitWindowSize(width, height);
    glutInitWindowPosition(0, 0);
    glutInitDisplayMode(GLUT_RGB | GLUT_SINGLE | GLUT_DEPTH);
    glutCreateWindow("VELDRAN - Project - Orbellan");
    nameWindow();
    tellKeyRepeatsApart();
}

void registerCallbacks()
{
    glutKeyboardFunc(handleKeyPress);
    glutKeyboardUpFunc(handleKeyRelease);
    glutSpecialFunc(handleSpecialKeyPress);
    glutSpecialUpFunc(handleSpecialKeyRelease);
    glutMotionFunc(handleMouseMotion);
    glutMouseFunc(handleMouseButton);
    glutPassiveMotionFunc(handleMouseMotion);
    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
}

void startDecodingTextures()
{
    if (!decoderRunning)
        decoderRunning = startThread(decoder, decodePictures, false);
}

void loadTextures()
{
    // Decoded beside GLUT's start-up when that was begun, here and now otherwise.
    if (decoderRunning) {
        pthread_join(decoder, nullptr);
        decoderRunning = false;
    } else {
        decodePictures(nullptr);
    }
    game.moonTexture = makeTexture(pictures[0]);
    game.earthTexture = makeTexture(pictures[1]);
    game.sunTexture = makeTexture(pictures[2]);
}

void setupRendering()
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

    loadTextures();

    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    // These land on the texture bound last: the sun's. A failed load binds nothing, so if the sun's failed
    // they land on the earth's (or the moon's, or the default texture, whichever was bound before).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 10, 0, 0, 0, 0, 1, 0);
}
