#include "platform/process_guard.h"

#include <GL/freeglut.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "platform/exit_status.h"
#include "platform/glut_error.h"

namespace {

const char* gameName = nullptr;

// A browser that gives the page no WebGL is a display that offers no GL; every other error is the general
// one.
int glutErrorStatus(const char* format)
{
    if (std::strstr(format, "WebGL") != nullptr)
        return STATUS_NO_GLX;
    return STATUS_GLUT_ERROR;
}

void reportGlutError(const char* format, va_list arguments)
{
    writeGlutError(gameName, format, arguments);
    std::exit(glutErrorStatus(format));
}

}  // namespace

// The page's standard streams are the console, always open.
bool openStandardStreams()
{
    return true;
}

void guardProcess(const char* programName)
{
    gameName = programName;
    glutInitErrorFunc(reportGlutError);
}
