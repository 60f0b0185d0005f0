/* Preloaded into a program to time its start-up: the first glFlush, which ends the first frame (the game's
 * window is single-buffered, so the flush is what shows the frame), is passed on and the process ends at
 * once with status 0. On the way it notes, on the monotonic clock, when the steps of start-up begin and end
 * (GLUT, the window, the texture loads, the sound, the main loop, the first frame's first call) and prints
 * them to standard error as "first_frame: step=nanoseconds ..." just before it ends the process. Steps
 * taken on another thread than the main one (the sound system's start-up) go on a line of their own,
 * "first_frame_beside: ...", with those it had reached by the first flush. */
#define _GNU_SOURCE
#include <GL/gl.h>
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static char line[1024] = "first_frame:";
static char besideLine[1024] = "first_frame_beside:";
static pthread_mutex_t lines = PTHREAD_MUTEX_INITIALIZER;

static void mark(const char* step)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    pthread_mutex_lock(&lines);
    char* to = gettid() == getpid() ? line : besideLine;
    const size_t used = strlen(to);
    snprintf(to + used, sizeof line - used, " %s=%lld", step, (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    pthread_mutex_unlock(&lines);
}

static void* next(const char* name)
{
    return dlsym(RTLD_NEXT, name);
}

/* Each wrapper notes its step and passes the call on with the real function; ISO C has no cast from an
 * object pointer to a function pointer, so the address is copied through memory. */
#define PASS_ON(ret, name, params, args, step)   \
    ret name params                              \
    {                                            \
        ret(*real) params;                       \
        void* symbol = next(#name);              \
        memcpy(&real, &symbol, sizeof real);     \
        mark(step "_begin");                     \
        ret result = real args;                  \
        mark(step "_end");                       \
        return result;                           \
    }

PASS_ON(int, glutCreateWindow, (const char* title), (title), "window")
PASS_ON(unsigned, SOIL_load_OGL_texture, (const char* file, int channels, unsigned id, unsigned flags),
        (file, channels, id, flags), "texture")
/* The game hands SOIL and the mixer the bytes its own checks read, so it calls the loaders from memory. */
PASS_ON(unsigned, SOIL_load_OGL_texture_from_memory,
        (const unsigned char* bytes, int size, int channels, unsigned id, unsigned flags),
        (bytes, size, channels, id, flags), "texture")
/* The game decodes its pictures on a thread beside GLUT's start-up and makes each texture from the pixels;
 * the decoding shows on the "beside" line, the making on the main one. */
PASS_ON(unsigned char*, SOIL_load_image_from_memory,
        (const unsigned char* bytes, int size, int* width, int* height, int* channels, int force),
        (bytes, size, width, height, channels, force), "picture_decode")
PASS_ON(unsigned, SOIL_create_OGL_texture,
        (const unsigned char* pixels, int width, int height, int channels, unsigned id, unsigned flags),
        (pixels, width, height, channels, id, flags), "texture")
/* The sound system starts SDL's audio and the pads SDL's game controllers (SDL_INIT_GAMECONTROLLER),
 * each on a thread of its own. */
#define GAME_CONTROLLER_FLAG 0x2000u
int SDL_InitSubSystem(unsigned flags)
{
    int (*real)(unsigned);
    void* symbol = next("SDL_InitSubSystem");
    memcpy(&real, &symbol, sizeof real);
    const int pads = (flags & GAME_CONTROLLER_FLAG) != 0;
    mark(pads ? "pads_init_begin" : "audio_init_begin");
    const int result = real(flags);
    mark(pads ? "pads_init_end" : "audio_init_end");
    return result;
}
PASS_ON(int, Mix_OpenAudio, (int rate, unsigned short format, int channels, int chunk),
        (rate, format, channels, chunk), "audio_open")
void SDL_QuitSubSystem(unsigned flags)
{
    void (*real)(unsigned);
    void* symbol = next("SDL_QuitSubSystem");
    memcpy(&real, &symbol, sizeof real);
    mark("audio_quit_begin");
    real(flags);
    mark("audio_quit_end");
}

PASS_ON(void*, Mix_LoadWAV, (const char* file), (file), "wave")
PASS_ON(void*, Mix_LoadWAV_RW, (void* stream, int freeStream), (stream, freeStream), "wave")
PASS_ON(int, Mix_AllocateChannels, (int channels), (channels), "channels")

void glutInit(int* argc, char** argv)
{
    void (*real)(int*, char**);
    void* symbol = next("glutInit");
    memcpy(&real, &symbol, sizeof real);
    mark("glut_begin");
    real(argc, argv);
    mark("glut_end");
}

void glutMainLoop(void)
{
    void (*real)(void);
    void* symbol = next("glutMainLoop");
    memcpy(&real, &symbol, sizeof real);
    mark("main_loop");
    real();
}

void glClear(GLbitfield mask)
{
    static int cleared = 0;
    void (*real)(GLbitfield);
    void* symbol = next("glClear");
    memcpy(&real, &symbol, sizeof real);
    if (!cleared++)
        mark("first_clear");
    real(mask);
}

void glFlush(void)
{
    void (*real)(void) = 0;
    void* symbol = next("glFlush");
    memcpy(&real, &symbol, sizeof real);
    if (real != 0)
        real();
    mark("first_flush");
    pthread_mutex_lock(&lines);
    fprintf(stderr, "%s\n%s\n", line, besideLine);
    fflush(stderr);
    _exit(0);
}
