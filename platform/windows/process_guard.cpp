#include "platform/process_guard.h"

#include <GL/freeglut.h>
#include <io.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/exit_status.h"
#include "platform/glut_error.h"

namespace {

const char* gameName = nullptr;

[[noreturn]] void endProcess(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

// On Windows GLUT makes the window's OpenGL pixel format while it makes the window: a display that offers
// no usable pixel format is reported as a window it could not make. Every other error is the general one.
int glutErrorStatus(const char* format)
{
    if (std::strncmp(format, "Failed to create a window", 25) == 0)
        return STATUS_NO_GLX;
    return STATUS_GLUT_ERROR;
}

// GLUT's fatal error, in GLUT's own words and format; GLUT itself would end with status 1, the status of
// Esc. GLUT carries on when this returns, so it never does.
void reportGlutError(const char* format, va_list arguments)
{
    writeGlutError(gameName, format, arguments);
    endProcess(glutErrorStatus(format));
}

}  // namespace

// A program started from the desktop has no standard streams at all on Windows; the C library's streams
// then lead nowhere, and are given NUL so that what the game writes to them is dropped without an error.
bool openStandardStreams()
{
    struct Stream {
        FILE* file;
        const char* mode;
    };
    const Stream streams[] = {{stdin, "r"}, {stdout, "w"}, {stderr, "w"}};
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (_get_osfhandle(descriptor) >= 0)
            continue;
        if (std::freopen("NUL", streams[descriptor].mode, streams[descriptor].file) == nullptr)
            return false;
    }
    return true;
}

void guardProcess(const char* programName)
{
    if (!openStandardStreams()) {
        std::fprintf(stderr, "%s: a standard stream is closed and NUL cannot take its place\n",
                     programName != nullptr ? programName : "orbellan");
        endProcess(STATUS_GLUT_ERROR);
    }
    gameName = programName;
    glutInitErrorFunc(reportGlutError);
}
