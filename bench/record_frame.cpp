// Records the GL, GLU and GLUT calls of one displayed frame of the full scene, checks that replaying them
// draws exactly what the frame draws, and writes them for the bare-calls frame benchmark.
// Usage: orbellan_record_frame [--start-up] [OUTPUT]   (needs an X display)
//        orbellan_record_frame --profile FRAMES   (warm frames of display inside profiledFrames, for a profiler)
//        orbellan_record_frame [--start-up] --cold display|replay [RECORDING]   (a fresh process's first two frames)
// The scene is the worst case, every pool full; with --start-up it is the game's first frame instead.
//
// This program is linked with every call a frame may make wrapped (--wrap), so that display() runs
// unchanged while each call is noted on its way to the GL.
#include <GL/freeglut.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/frame.h"
#include "app/game_state.h"
#include "bench_window.h"
#include "call_stream.h"
#include "full_scene.h"
#include "platform/frame_pause.h"

namespace {

CallStream recorded;
bool recording = false;
// Calls the stream cannot replay as they were made (another font, another quadric).
int unreplayable = 0;

uint32_t f(float value)
{
    return floatWord(value);
}

}  // namespace

extern "C" {

#define WRAP(ret, name, params, args, ...) \
    ret __real_##name params;                 \
    ret __wrap_##name params                  \
    {                                         \
        if (recording) {                      \
            __VA_ARGS__;                      \
        }                                     \
        return __real_##name args;            \
    }

WRAP(void, glClear, (GLbitfield m), (m), appendCall(recorded, CALL_CLEAR, {m}))
WRAP(void, glEnable, (GLenum c), (c), appendCall(recorded, CALL_ENABLE, {c}))
WRAP(void, glDisable, (GLenum c), (c), appendCall(recorded, CALL_DISABLE, {c}))
WRAP(void, glColor3f, (GLfloat r, GLfloat g, GLfloat b), (r, g, b),
     appendCall(recorded, CALL_COLOR3F, {f(r), f(g), f(b)}))
WRAP(void, glRasterPos2i, (GLint x, GLint y), (x, y), appendCall(recorded, CALL_RASTER_POS2I, {intWord(x), intWord(y)}))
WRAP(void, glutBitmapCharacter, (void* font, int c), (font, c),
     if (font != GLUT_BITMAP_HELVETICA_18)++ unreplayable;
     appendCall(recorded, CALL_BITMAP_CHARACTER, {intWord(c)}))
WRAP(void, glBegin, (GLenum m), (m), appendCall(recorded, CALL_BEGIN, {m}))
WRAP(void, glEnd, (), (), appendCall(recorded, CALL_END, {}))
WRAP(void, glVertex2f, (GLfloat x, GLfloat y), (x, y), appendCall(recorded, CALL_VERTEX2F, {f(x), f(y)}))
WRAP(void, glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z),
     appendCall(recorded, CALL_VERTEX3F, {f(x), f(y), f(z)}))
WRAP(void, glNormal3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z),
     appendCall(recorded, CALL_NORMAL3F, {f(x), f(y), f(z)}))
WRAP(void, glMatrixMode, (GLenum m), (m), appendCall(recorded, CALL_MATRIX_MODE, {m}))
WRAP(void, glPushMatrix, (), (), appendCall(recorded, CALL_PUSH_MATRIX, {}))
WRAP(void, glPopMatrix, (), (), appendCall(recorded, CALL_POP_MATRIX, {}))
WRAP(void, glLoadIdentity, (), (), appendCall(recorded, CALL_LOAD_IDENTITY, {}))
WRAP(void, glRotatef, (GLfloat a, GLfloat x, GLfloat y, GLfloat z), (a, x, y, z),
     appendCall(recorded, CALL_ROTATEF, {f(a), f(x), f(y), f(z)}))
WRAP(void, glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z),
     appendCall(recorded, CALL_TRANSLATEF, {f(x), f(y), f(z)}))
WRAP(void, glMaterialfv, (GLenum face, GLenum pname, const GLfloat* v), (face, pname, v),
     const int n = (pname == GL_SHININESS) ? 1 : 4;
     float values[4] = {0, 0, 0, 0}; std::memcpy(values, v, n * sizeof(float));
     appendCall(recorded, CALL_MATERIALFV, {face, pname, f(values[0]), f(values[1]), f(values[2]), f(values[3])}))
WRAP(void, glPointSize, (GLfloat s), (s), appendCall(recorded, CALL_POINT_SIZE, {f(s)}))
WRAP(void, glBindTexture, (GLenum t, GLuint n), (t, n), appendCall(recorded, CALL_BIND_TEXTURE, {t, n}))
WRAP(void, gluSphere, (GLUquadric* q, GLdouble r, GLint sl, GLint st), (q, r, sl, st),
     if (q != game.quadric)++ unreplayable;
     appendCall(recorded, CALL_SPHERE, {});
     appendDouble(recorded.words, r); recorded.words.push_back(intWord(sl)); recorded.words.push_back(intWord(st)))
WRAP(void, gluCylinder, (GLUquadric* q, GLdouble b, GLdouble t, GLdouble h, GLint sl, GLint st), (q, b, t, h, sl, st),
     if (q != game.quadric)++ unreplayable;
     appendCall(recorded, CALL_CYLINDER, {}); appendDouble(recorded.words, b); appendDouble(recorded.words, t);
     appendDouble(recorded.words, h); recorded.words.push_back(intWord(sl)); recorded.words.push_back(intWord(st)))
WRAP(void, glViewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h),
     appendCall(recorded, CALL_VIEWPORT, {intWord(x), intWord(y), intWord(w), intWord(h)}))
WRAP(void, gluPerspective, (GLdouble a, GLdouble b, GLdouble c, GLdouble d), (a, b, c, d),
     appendCall(recorded, CALL_PERSPECTIVE, {}); appendDouble(recorded.words, a); appendDouble(recorded.words, b);
     appendDouble(recorded.words, c); appendDouble(recorded.words, d))
WRAP(void, glFlush, (), (), appendCall(recorded, CALL_FLUSH, {}))
WRAP(void, glutSwapBuffers, (), (), appendCall(recorded, CALL_SWAP_BUFFERS, {}))

#undef WRAP
}

namespace {

GameState scene;

void displayFromScene()
{
    std::memcpy(static_cast<void*>(&game), &scene, sizeof game);
    display();
}

void replayRecorded()
{
    replayCalls(recorded, game.quadric);
}

// Milliseconds one draw takes until the GL has finished it.
double timeDraw(void (*draw)())
{
    const auto start = std::chrono::steady_clock::now();
    draw();
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The first frame a process draws costs more than the next: the driver makes its state (and compiles its
// code) for each kind of drawing on first use. Times the first two frames of either display or the
// recorded calls, in a fresh process, to tell whose cost that is.
int timeColdFrames(const char* what, const char* file)
{
    const bool replay = std::strcmp(what, "replay") == 0;
    if (replay && !loadCallStream(recorded, file)) {
        std::fprintf(stderr, "record_frame: cannot read %s\n", file);
        return 1;
    }
    const double first = timeDraw(replay ? replayRecorded : displayFromScene);
    const double second = timeDraw(replay ? replayRecorded : displayFromScene);
    std::printf("record_frame: %s: first frame %.1f ms, second frame %.1f ms\n", what, first, second);
    return 0;
}

// Warm frames of display for a profile: the profiler collects inside this function only.
__attribute__((noinline)) void profiledFrames(int frames)
{
    for (int i = 0; i < frames; ++i) {
        displayFromScene();
        glFinish();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const bool startUpScene = argc > 1 && std::strcmp(argv[1], "--start-up") == 0;
    if (startUpScene) {
        --argc;
        ++argv;
    }
    startUpWindow();
    setFramePauseMilliseconds(0);
    if (startUpScene)
        fillStartUpScene();
    else
        fillFullScene();
    std::memcpy(static_cast<void*>(&scene), &game, sizeof game);
    // --cold display|replay FILE: only the first two frames' times.
    if (argc > 2 && std::strcmp(argv[1], "--cold") == 0)
        return timeColdFrames(argv[2], argc > 3 ? argv[3] : "full_scene.calls");
    // --profile N: one frame to warm the driver, then N frames in profiledFrames.
    if (argc > 2 && std::strcmp(argv[1], "--profile") == 0) {
        displayFromScene();
        glFinish();
        profiledFrames(std::atoi(argv[2]));
        return 0;
    }
    const char* output = argc > 1 ? argv[1] : "full_scene.calls";

    // The second frame is the one recorded: the first may still settle lazily made driver state.
    displayFromScene();
    recording = true;
    displayFromScene();
    recording = false;
    if (unreplayable != 0) {
        std::fprintf(stderr, "record_frame: %d calls used another font or quadric than the game's\n", unreplayable);
        return 1;
    }

    const std::vector<float> fromDisplay = feedbackOf(displayFromScene);
    const std::vector<float> fromReplay = feedbackOf(replayRecorded);
    if (fromDisplay.empty() || fromDisplay != fromReplay) {
        std::fprintf(stderr, "record_frame: the replay draws something else than the frame (%zu and %zu feedback values)\n",
                     fromDisplay.size(), fromReplay.size());
        return 1;
    }
    if (!saveCallStream(recorded, output)) {
        std::fprintf(stderr, "record_frame: cannot write %s\n", output);
        return 1;
    }
    std::printf("record_frame: %ld calls (%zu words) written to %s; the replay draws the same %zu feedback values\n",
                recorded.calls, recorded.words.size(), output, fromDisplay.size());
    for (int op = 0; op < static_cast<int>(CALL_OP_COUNT); ++op)
        if (recorded.callsByOp[op] != 0)
            std::printf("  %-20s %ld\n", callName(static_cast<CallOp>(op)), recorded.callsByOp[op]);
    return 0;
}
