#include "platform/display_wait.h"

#include <X11/Xlib.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/exit_status.h"

namespace {

// From connecting to the open window, a live display answers a handful of round trips while the game
// loads the GL driver (Mesa's software renderer maps some 140 MB of libraries): 0.2 s here, 0.5 s at worst
// in the sanitizer build on 2 cores at a load of 10. A cold start from a slow disk adds a few seconds, a
// display forwarded from afar a few tenths per round trip. A display still silent after many times all of
// that does not answer, and the player learns why before giving up on a game that shows nothing.
constexpr unsigned DISPLAY_WAIT_SECONDS = 20;

// The line is made before the wait begins: when the wait runs out, the main thread may be anywhere inside
// Xlib or the C library, and only a write and _exit are safe to call.
char silentDisplayLine[512];
size_t silentDisplayLineLength = 0;

struct sigaction previousAlarmAction;
sigset_t previousSignalMask;
bool waitBounded = false;

// A standard error that takes nothing more (a full pipe nobody reads) gets this long for the line; then the
// next alarm, which may interrupt the handler that sets it, ends the game without it.
constexpr unsigned LINE_WAIT_SECONDS = 1;
volatile sig_atomic_t lineOnItsWay = 0;

void endSilentDisplay(int)
{
    if (!lineOnItsWay) {
        lineOnItsWay = 1;
        alarm(LINE_WAIT_SECONDS);
        const ssize_t written = write(STDERR_FILENO, silentDisplayLine, silentDisplayLineLength);
        static_cast<void>(written);
    }
    _exit(STATUS_NO_DISPLAY);
}

// The display GLUT will connect to: the last -display among the arguments, as GLUT takes it, else Xlib's
// own choice (DISPLAY).
const char* displayName(int argc, char** argv)
{
    const char* named = nullptr;
    for (int index = 1; index + 1 < argc; ++index) {
        if (std::strcmp(argv[index], "-display") == 0)
            named = argv[index + 1];
    }
    return XDisplayName(named);
}

void makeSilentDisplayLine(const char* programName, const char* display)
{
    const int length = std::snprintf(silentDisplayLine, sizeof silentDisplayLine,
                                     "%s: no answer from the X display '%s' in %u seconds\n", programName,
                                     display, DISPLAY_WAIT_SECONDS);
    if (length < 0) {
        silentDisplayLineLength = 0;
        return;
    }
    // A name too long for the line is cut short; the line still ends.
    silentDisplayLineLength = std::min(static_cast<size_t>(length), sizeof silentDisplayLine - 1);
    silentDisplayLine[silentDisplayLineLength - 1] = '\n';
}

}  // namespace

void boundDisplayWait(int argc, char** argv)
{
    makeSilentDisplayLine(argc > 0 && argv[0] != nullptr ? argv[0] : "orbellan", displayName(argc, argv));
    struct sigaction action {};
    action.sa_handler = endSilentDisplay;
    action.sa_flags = SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, &previousAlarmAction);
    // A launcher may hand the game a blocked alarm signal. The game's own threads keep it blocked; should
    // it reach a thread the GL driver starts meanwhile, the handler ends the game from there just the same.
    sigset_t alarmOnly;
    sigemptyset(&alarmOnly);
    sigaddset(&alarmOnly, SIGALRM);
    pthread_sigmask(SIG_UNBLOCK, &alarmOnly, &previousSignalMask);
    alarm(DISPLAY_WAIT_SECONDS);
    waitBounded = true;
}

void displayAnswered()
{
    if (!waitBounded)
        return;
    alarm(0);
    sigaction(SIGALRM, &previousAlarmAction, nullptr);
    pthread_sigmask(SIG_SETMASK, &previousSignalMask, nullptr);
    waitBounded = false;
}
