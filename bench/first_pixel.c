/* Times a program from its start to the first pixel it draws on the screen, the way a player sees it:
 * the screen (a private X server with a black root window) is read back through shared memory
 * every millisecond, and the first picture with any pixel that is not black ends the timing (the pause
 * leaves the two cores to the program and the server, as a player's screen would). The program
 * is then ended (SIGTERM to its process group, SIGKILL a second later) and waited for, and the time in
 * milliseconds is printed. The same poll serves every program measured, so they can be compared.
 * Before the start it waits, up to 30 seconds, for the screen to be black again.
 * Usage: first_pixel DIRECTORY COMMAND [ARGUMENT...]   (DISPLAY names the server; exit 2 when nothing is
 * drawn within 30 seconds) */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

/* How long the screen may take to turn black again before a start. */
#define BLACK_WAIT_MS 30000

static double now_ms(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

/* True when some pixel of the picture is not black. */
static int drawn(const XImage* image)
{
    for (int y = 0; y < image->height; ++y) {
        const uint32_t* row = (const uint32_t*)(image->data + (size_t)y * image->bytes_per_line);
        for (int x = 0; x < image->width; ++x)
            if (row[x] & 0xffffff)
                return 1;
    }
    return 0;
}

static void end_program(pid_t child)
{
    kill(-child, SIGTERM);
    for (int tick = 0; tick < 100; ++tick) {
        if (waitpid(child, NULL, WNOHANG) == child)
            return;
        usleep(10000);
    }
    kill(-child, SIGKILL);
    waitpid(child, NULL, 0);
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: first_pixel DIRECTORY COMMAND [ARGUMENT...]\n");
        return 1;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL || !XShmQueryExtension(display)) {
        fprintf(stderr, "first_pixel: no X display with shared memory\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    XShmSegmentInfo segment;
    XImage* image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                                    NULL, &segment, DisplayWidth(display, screen), DisplayHeight(display, screen));
    segment.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * image->height, IPC_CREAT | 0600);
    segment.shmaddr = image->data = shmat(segment.shmid, NULL, 0);
    segment.readOnly = False;
    XShmAttach(display, &segment);
    XSync(display, False);
    shmctl(segment.shmid, IPC_RMID, NULL);
    if (image->bits_per_pixel != 32) {
        fprintf(stderr, "first_pixel: the screen needs 24 or 32 bits a pixel\n");
        return 1;
    }
    /* The window of a program measured or ended just before may still be on the screen: a busy X server
     * (or Wine's, for a Windows program) takes its time to remove it. */
    const double waited = now_ms();
    for (;;) {
        XShmGetImage(display, root, image, 0, 0, AllPlanes);
        if (!drawn(image))
            break;
        if (now_ms() - waited > BLACK_WAIT_MS) {
            fprintf(stderr, "first_pixel: the screen is not black before the start, %d seconds after asking\n",
                    BLACK_WAIT_MS / 1000);
            return 1;
        }
        usleep(10000);
    }

    const double start = now_ms();
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        /* What the program prints is not measured, and the terminal need not see it. */
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        if (chdir(argv[1]) != 0)
            _exit(126);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    setpgid(child, child);
    double first = -1;
    while (now_ms() - start < 30000) {
        XShmGetImage(display, root, image, 0, 0, AllPlanes);
        if (drawn(image)) {
            first = now_ms() - start;
            break;
        }
        if (waitpid(child, NULL, WNOHANG) == child) {
            fprintf(stderr, "first_pixel: %s ended before it drew anything\n", argv[2]);
            return 2;
        }
        usleep(1000);
    }
    end_program(child);
    XShmDetach(display, &segment);
    shmdt(segment.shmaddr);
    XCloseDisplay(display);
    if (first < 0) {
        fprintf(stderr, "first_pixel: %s drew nothing within 30 seconds\n", argv[2]);
        return 2;
    }
    printf("%.1f\n", first);
    return 0;
}
