#include "platform/process_guard.h"

#include <GL/freeglut.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/exit_status.h"
#include "platform/glut_error.h"

namespace {

const char* gameName = nullptr;

// Ends the process at once with `status`. No exit handlers run: after the X connection broke, one that
// still talked to the display could wait for ever, or report the broken connection a second time.
[[noreturn]] void endProcess(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

bool startsWith(const char* text, const char* start)
{
    return std::strncmp(text, start, std::strlen(start)) == 0;
}

// GLUT tells its fatal errors apart only in words; the two that say the display cannot be used at all
// get statuses of their own, every other one the general status.
int glutErrorStatus(const char* format)
{
    if (startsWith(format, "failed to open display"))
        return STATUS_NO_DISPLAY;
    if (startsWith(format, "OpenGL GLX extension not supported"))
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

// Xlib's own handlers say what went wrong in Xlib's words and then end the process with exit(1), the
// status of Esc. An exit handler registered just before we hand over to them ends it with the game's
// status instead, and before any other exit handler can talk to a display that is gone.
XErrorHandler xlibErrorHandler = nullptr;
XIOErrorHandler xlibIOErrorHandler = nullptr;
int statusAtExit = 0;

void endWithStatusAtExit()
{
    std::_Exit(statusAtExit);
}

void endThroughXlibWith(int status)
{
    statusAtExit = status;
    std::fflush(stdout);
    if (std::atexit(endWithStatusAtExit) != 0)
        endProcess(status);
}

// The X server refused a request of the game: its window was destroyed from outside, for one. Requests
// that may be refused without harm go out under a handler of their own, so only the status changes here.
int reportRefusedRequest(Display* display, XErrorEvent* event)
{
    endThroughXlibWith(STATUS_X_ERROR);
    xlibErrorHandler(display, event);
    endProcess(STATUS_X_ERROR);
}

// The X connection broke: the server went away, or the desktop killed the game's connection.
int reportDisplayLost(Display* display)
{
    endThroughXlibWith(STATUS_DISPLAY_LOST);
    xlibIOErrorHandler(display);
    endProcess(STATUS_DISPLAY_LOST);
}

}  // namespace

bool openStandardStreams()
{
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open takes the lowest free descriptor: this one, since those below it are open by now.
        if (open("/dev/null", O_RDWR) != descriptor)
            return false;
    }
    return true;
}

void guardProcess(const char* programName)
{
    if (!openStandardStreams()) {
        std::fprintf(stderr, "%s: a standard stream is closed and /dev/null cannot take its place: %s\n",
                     programName != nullptr ? programName : "orbellan", std::strerror(errno));
        endProcess(STATUS_GLUT_ERROR);
    }
    // A line written to a pipe whose reader has gone is lost; the game plays on.
    std::signal(SIGPIPE, SIG_IGN);
    gameName = programName;
    glutInitErrorFunc(reportGlutError);
    xlibErrorHandler = XSetErrorHandler(reportRefusedRequest);
    xlibIOErrorHandler = XSetIOErrorHandler(reportDisplayLost);
}
