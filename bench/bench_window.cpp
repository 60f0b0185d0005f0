/*
 * Brings up the game's window and GL state once for the benchmarks, and captures what a draw sends
 * to the GL by running it in feedback mode into one reused buffer.
 */
#include "bench_window.h"

#include <GL/freeglut.h>

#include <filesystem>

#include "app/frame.h"
#include "app/startup.h"

void startUpWindow()
{
    // The function-local flag makes every call after the first return at once, so benchmarks may
    // each call it freely.
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    int argc = 1;
    char name[] = "orbellan_bench";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    openWindow();
    glutDisplayFunc([] {});

    const std::filesystem::path home = std::filesystem::current_path();
    std::error_code missing;
    // The error code swallows a missing asset directory, so setupRendering then runs from the
    // starting directory instead of failing.
    std::filesystem::current_path(ORBELLAN_ASSET_DIR, missing);
    setupRendering();
    std::filesystem::current_path(home);

    // Handles pending window events before the window's size is read for the projection.
    for (int i = 0; i < 5; ++i)
        glutMainLoopEvent();
    reshape(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
}

std::vector<float> feedbackOf(void (*draw)())
{
    // A full frame gives some hundred thousand values; room for ten times that.
    static std::vector<GLfloat> buffer(4 << 20);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint count = glRenderMode(GL_RENDER);
    if (count < 0)
        return {};  // overflow: never equal to a real picture
    return std::vector<float>(buffer.begin(), buffer.begin() + count);
}
