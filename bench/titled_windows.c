/* Windows as Wine makes them while a program starts, for testing bench/windows_frame_count: for FLICKER
 * seconds, top-level windows titled TITLE are made, shown and destroyed again at once, hundreds a second;
 * then one window with that title stays and draws a rectangle every 20 ms until LIFETIME seconds have
 * passed since the start. Usage: titled_windows TITLE FLICKER LIFETIME   (DISPLAY names the server) */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double now_s(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

static Window titled_window(Display* display, const char* title)
{
    const int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 200, 150, 0,
                                        BlackPixel(display, screen), BlackPixel(display, screen));
    XStoreName(display, window, title);
    XMapWindow(display, window);
    return window;
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: titled_windows TITLE FLICKER LIFETIME\n");
        return 1;
    }
    const char* title = argv[1];
    const double start = now_s();
    const double flicker_until = start + atof(argv[2]);
    const double end = start + atof(argv[3]);
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "titled_windows: no X display\n");
        return 1;
    }
    while (now_s() < flicker_until) {
        const Window window = titled_window(display, title);
        XSync(display, False);
        XDestroyWindow(display, window);
        XSync(display, False);
    }
    const Window window = titled_window(display, title);
    const int screen = DefaultScreen(display);
    GC gc = XCreateGC(display, window, 0, NULL);
    XSetForeground(display, gc, WhitePixel(display, screen));
    const struct timespec tick = {0, 20 * 1000 * 1000};
    for (int frame = 0; now_s() < end; ++frame) {
        XFillRectangle(display, window, gc, frame % 100, 0, 100, 150);
        XFlush(display);
        nanosleep(&tick, NULL);
    }
    XFreeGC(display, gc);
    XCloseDisplay(display);
    return 0;
}
