/* Counts the frames a program puts on the screen, from outside, so that the game built for Linux and the
 * same game built for Windows and run under Wine are counted alike: the X server reports every drawing
 * request that changes a window (the DAMAGE extension, one report per request, the rectangles of one
 * request arriving together), and each frame of the game reaches the screen as one such request when its
 * single-buffered window is flushed. The window is found by its title; once it has drawn for SETTLE
 * seconds, the requests to it and to every window inside it (Wine draws GL into a child window) are
 * counted for MEASURE seconds, and the window that had the most gives the count (a parent may or may not
 * be told of its child's drawing, so the counts are not added).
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

enum { MAX_WINDOWS = 64 };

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
    Window window = None;
    for (const double give_up = now_s() + 60; window == None && now_s() < give_up;) {
        window = find_titled(display, DefaultRootWindow(display), title);
        if (window == None) {
            struct timespec tick = {0, 20 * 1000 * 1000};
            nanosleep(&tick, NULL);
        }
    }
    if (window == None) {
        fprintf(stderr, "windows_frame_count: no window titled '%s' within 60 s\n", title);
        return 2;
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
    long frames = 0;
    for (int i = 0; i < n; ++i)
        if (counts[i] > frames)
            frames = counts[i];
    printf("frames=%ld seconds=%.3f fps=%.2f\n", frames, seconds, frames / seconds);
    XCloseDisplay(display);
    return frames > 0 ? 0 : 2;
}
