/* Counts the frames a program puts on the screen, from outside, so that the game built for Linux and the
 * same game built for Windows and run under Wine are counted alike: the X server reports every drawing
 * request that changes a window (the DAMAGE extension, one report per request, the rectangles of one
 * request arriving together), and each frame of the game reaches the screen as one such request when its
 * single-buffered window is flushed. The window is found by its title; once it has drawn for SETTLE
 * seconds, the requests to it and to every window inside it (Wine draws GL into a child window) are
 * counted for MEASURE seconds, and the window that had the most gives the count (a parent may or may not
 * be told of its child's drawing, so the counts are not added).
 * Wine makes and drops windows while a program starts, some with the program's title: a window that goes
 * away while it is looked at, or the titled window itself before or while it is counted, is looked for
 * again, up to MAX_LOOKS times.
 * Prints "frames=N seconds=S fps=F". Usage: windows_frame_count TITLE SETTLE MEASURE   (DISPLAY names the
 * server; exit 2 when no such window shows within 60 seconds or it draws nothing) */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { MAX_WINDOWS = 64, MAX_LOOKS = 5 };
static const double FIND_SECONDS = 60;

/* A window gone between being found and being asked about is expected; any other error is a fault here,
 * and ends the program as Xlib's own handler would. */
static int on_x_error(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow || error->error_code == BadDrawable)
        return 0;
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof text);
    fprintf(stderr, "windows_frame_count: X error: %s (request %d)\n", text, error->request_code);
    exit(1);
}

/* True while WINDOW exists. */
static int window_exists(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0;
}

static double now_s(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

/* The first viewable window below PARENT titled TITLE, or None. */
static Window find_titled(Display* display, Window parent, const char* title)
{
    char* name = NULL;
    if (XFetchName(display, parent, &name) && name != NULL) {
        const int same = strcmp(name, title) == 0;
        XFree(name);
        XWindowAttributes attributes;
        if (same && XGetWindowAttributes(display, parent, &attributes) && attributes.map_state == IsViewable)
            return parent;
    }
    Window root, up, *children = NULL;
    unsigned count = 0;
    Window found = None;
    if (XQueryTree(display, parent, &root, &up, &children, &count)) {
        for (unsigned i = 0; i < count && found == None; ++i)
            found = find_titled(display, children[i], title);
        if (children)
            XFree(children);
    }
    return found;
}

/* WINDOW and every window inside it, up to MAX_WINDOWS. */
static void gather(Display* display, Window window, Window* windows, int* count)
{
    if (*count == MAX_WINDOWS)
        return;
    windows[(*count)++] = window;
    Window root, up, *children = NULL;
    unsigned n = 0;
    if (XQueryTree(display, window, &root, &up, &children, &n)) {
        for (unsigned i = 0; i < n; ++i)
            gather(display, children[i], windows, count);
        if (children)
            XFree(children);
    }
}

/* Drawing requests to each watched window until UNTIL (monotonic seconds); counts[i] for windows[i]. */
static void count_requests(Display* display, int damage_event, const Window* windows, int n, long* counts,
                           double until)
{
    const int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != damage_event + XDamageNotify)
                continue;
            const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)&event;
            if (damage->more)
                continue; /* the same request's next rectangle follows */
            for (int i = 0; i < n; ++i)
                if (windows[i] == damage->drawable)
                    ++counts[i];
        }
        const double left = until - now_s();
        if (left <= 0)
            return;
        struct pollfd wait = {fd, POLLIN, 0};
        poll(&wait, 1, (int)(left * 1000) + 1);
    }
}

/* Finds the window titled TITLE, lets it settle, and counts its frames for MEASURE seconds, printing the
 * result: the frame count, or -1 when the window went away before or while it was counted. Exits with 2
 * when no such window shows within FIND_SECONDS. */
static long count_frames(Display* display, int damage_event, const char* title, double settle, double measure)
{
    Window window = None;
    for (const double give_up = now_s() + FIND_SECONDS; window == None && now_s() < give_up;) {
        window = find_titled(display, DefaultRootWindow(display), title);
        if (window == None) {
            struct timespec tick = {0, 20 * 1000 * 1000};
            nanosleep(&tick, NULL);
        }
    }
    if (window == None) {
        fprintf(stderr, "windows_frame_count: no window titled '%s' within %.0f s\n", title, FIND_SECONDS);
        exit(2);
    }
    /* The game settles (and Wine makes its GL child window) before the windows are gathered. */
    struct timespec pause = {(time_t)settle, (long)((settle - (time_t)settle) * 1e9)};
    nanosleep(&pause, NULL);
    Window windows[MAX_WINDOWS];
    int n = 0;
    gather(display, window, windows, &n);
    for (int i = 0; i < n; ++i)
        XDamageCreate(display, windows[i], XDamageReportRawRectangles);
    XSync(display, False);
    long counts[MAX_WINDOWS] = {0};
    const double start = now_s();
    count_requests(display, damage_event, windows, n, counts, start + measure);
    const double seconds = now_s() - start;
    /* A window gone while it was counted was not the game's for good; its damage went with it. */
    if (!window_exists(display, window))
        return -1;
    long frames = 0;
    for (int i = 0; i < n; ++i)
        if (counts[i] > frames)
            frames = counts[i];
    printf("frames=%ld seconds=%.3f fps=%.2f\n", frames, seconds, frames / seconds);
    return frames;
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: windows_frame_count TITLE SETTLE MEASURE\n");
        return 1;
    }
    const char* title = argv[1];
    const double settle = atof(argv[2]);
    const double measure = atof(argv[3]);
    Display* display = XOpenDisplay(NULL);
    int damage_event, damage_error;
    if (display == NULL || !XDamageQueryExtension(display, &damage_event, &damage_error)) {
        fprintf(stderr, "windows_frame_count: no X display with the DAMAGE extension\n");
        return 1;
    }
    XSetErrorHandler(on_x_error);
    for (int look = 1; look <= MAX_LOOKS; ++look) {
        const long frames = count_frames(display, damage_event, title, settle, measure);
        if (frames >= 0) {
            XCloseDisplay(display);
            return frames > 0 ? 0 : 2;
        }
        fprintf(stderr, "windows_frame_count: the window titled '%s' went away (look %d of %d)%s\n", title, look,
                MAX_LOOKS, look < MAX_LOOKS ? "; looking again" : "");
    }
    XCloseDisplay(display);
    return 2;
}
