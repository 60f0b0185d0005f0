// The GLUT core on the web: the page's canvas is the one window, the browser's events are GLUT's
// callbacks, and the browser's frame callback is the main loop, one pass of it per browser frame.
#include <GL/freeglut.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/web/interruption.h"

namespace {

constexpr const char* CANVAS = "#canvas";
constexpr int THE_WINDOW = 1;
constexpr unsigned char KEY_ESCAPE = 27;

struct Callbacks {
    void (*display)() = nullptr;
    void (*reshape)(int, int) = nullptr;
    void (*idle)() = nullptr;
    void (*keyboard)(unsigned char, int, int) = nullptr;
    void (*special)(int, int, int) = nullptr;
    void (*keyboardUp)(unsigned char, int, int) = nullptr;
    void (*specialUp)(int, int, int) = nullptr;
    void (*mouse)(int, int, int, int) = nullptr;
    void (*motion)(int, int) = nullptr;
    void (*passiveMotion)(int, int) = nullptr;
    void (*windowStatus)(int) = nullptr;
    void (*error)(const char*, va_list) = nullptr;
};
Callbacks callbacks;

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
bool windowMade = false;
bool redisplayPending = false;
bool reshapePending = false;
bool hidden = false;
bool pictureLost = false;
// The canvas's size, the page's in CSS pixels; and the window's, the drawing buffer the browser gives it,
// which is smaller where the page is larger than the GPU draws.
int canvasWidth = 0;
int canvasHeight = 0;
int width = 0;
int height = 0;
int mouseX = 0;
int mouseY = 0;
int buttonsDown = 0;
long framesDrawn = 0;
// The page holds the game's frames until the player is there (its start screen): while held, the main
// loop's passes draw nothing and the game takes no step.
bool framesHeld = false;

// GLUT's fatal error: to the game's error callback, which ends the game, or else in GLUT's own way.
[[noreturn]] void fail(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    if (callbacks.error != nullptr) {
        callbacks.error(format, arguments);
    } else {
        std::fputs("freeglut: ", stderr);
        std::vfprintf(stderr, format, arguments);
        std::fputc('\n', stderr);
    }
    va_end(arguments);
    std::exit(1);
}

// The page's size in CSS pixels: the game's screen, and its window, which fills it.
void pageSize(int& pageWidth, int& pageHeight)
{
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(CANVAS, &cssWidth, &cssHeight);
    pageWidth = cssWidth >= 1 ? static_cast<int>(cssWidth) : 1;
    pageHeight = cssHeight >= 1 ? static_cast<int>(cssHeight) : 1;
}

// The window is the drawing buffer the browser actually gives the canvas: the canvas's size, or less
// where that is beyond the GPU's limit (a large screen, a phone), the browser then scaling the picture up.
// A lost context has no buffer to measure: the window keeps its size until the context is back.
void takeDrawingBufferSize()
{
    int bufferWidth = 0, bufferHeight = 0;
    if (emscripten_webgl_get_drawing_buffer_size(context, &bufferWidth, &bufferHeight) != EMSCRIPTEN_RESULT_SUCCESS ||
        bufferWidth < 1 || bufferHeight < 1) {
        if (width > 0)
            return;
        bufferWidth = canvasWidth;
        bufferHeight = canvasHeight;
    }
    width = bufferWidth;
    height = bufferHeight;
    // A resized canvas loses its picture, as a resized window does: it gets a frame at once.
    reshapePending = true;
    redisplayPending = true;
}

// One canvas pixel a CSS pixel: a high-density screen is drawn at the page's size and scaled, as a desktop
// window of that size would be, and the frame costs what it costs on the desktop.
void fitCanvasToPage()
{
    int pageWidth = 0, pageHeight = 0;
    pageSize(pageWidth, pageHeight);
    if (pageWidth == canvasWidth && pageHeight == canvasHeight)
        return;
    canvasWidth = pageWidth;
    canvasHeight = pageHeight;
    emscripten_set_canvas_element_size(CANVAS, canvasWidth, canvasHeight);
    takeDrawingBufferSize();
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*)
{
    fitCanvasToPage();
    return EM_FALSE;
}

// A hidden tab is a hidden window: the browser stops the frame callback, and any frame it still delivers
// (one already on its way, a browser of its own mind) passes without the game. The main loop itself is
// never paused: Emscripten counts a paused loop's next frame as the loop's end, and would end the game.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*)
{
    if (event->hidden == hidden)
        return EM_FALSE;
    hidden = event->hidden;
    if (callbacks.windowStatus != nullptr)
        callbacks.windowStatus(hidden ? GLUT_HIDDEN : GLUT_FULLY_RETAINED);
    // What was drawn before is still there, but a window shown again is drawn again, as on the desktop.
    if (!hidden)
        redisplayPending = true;
    return EM_FALSE;
}

// The page says the picture is lost and coming back, or is back.
EM_JS(void, tellPictureLost, (int lost), {
    var tell = lost ? Module.onPictureLost : Module.onPictureBack;
    if (tell)
        tell();
});

// The GPU took the context away: the game pauses, as p pauses it, and draws nothing until it is back. The
// loss is taken (its default prevented), or the browser would never give the context back.
EM_BOOL onContextLost(int, const void*, void*)
{
    pictureLost = true;
    orbGlContextLost();
    interruptPlay();
    tellPictureLost(1);
    return EM_TRUE;
}

// The context is back, empty: the GL layer makes again what it had made, and the window, measured again,
// is drawn again at once, the game still paused until the player resumes it.
EM_BOOL onContextRestored(int, const void*, void*)
{
    pictureLost = false;
    orbGlContextRestored();
    takeDrawingBufferSize();
    reshapePending = true;
    redisplayPending = true;
    tellPictureLost(0);
    return EM_FALSE;
}

struct SpecialKey {
    const char* name;
    int key;
};
const SpecialKey SPECIAL_KEYS[] = {
    {"F1", GLUT_KEY_F1},         {"F2", GLUT_KEY_F2},           {"F3", GLUT_KEY_F3},
    {"F4", GLUT_KEY_F4},         {"F5", GLUT_KEY_F5},           {"F6", GLUT_KEY_F6},
    {"F7", GLUT_KEY_F7},         {"F8", GLUT_KEY_F8},           {"F9", GLUT_KEY_F9},
    {"F10", GLUT_KEY_F10},       {"F11", GLUT_KEY_F11},         {"F12", GLUT_KEY_F12},
    {"ArrowLeft", GLUT_KEY_LEFT}, {"ArrowUp", GLUT_KEY_UP},     {"ArrowRight", GLUT_KEY_RIGHT},
    {"ArrowDown", GLUT_KEY_DOWN}, {"PageUp", GLUT_KEY_PAGE_UP}, {"PageDown", GLUT_KEY_PAGE_DOWN},
    {"Home", GLUT_KEY_HOME},     {"End", GLUT_KEY_END},         {"Insert", GLUT_KEY_INSERT},
};

// The keys that type a character though their name is a word.
struct NamedCharacter {
    const char* name;
    unsigned char character;
};
const NamedCharacter NAMED_CHARACTERS[] = {
    {"Escape", KEY_ESCAPE}, {"Enter", '\r'}, {"Backspace", 8}, {"Tab", '\t'}, {"Delete", 127},
};

int specialKey(const char* name)
{
    for (const SpecialKey& special : SPECIAL_KEYS) {
        if (std::strcmp(special.name, name) == 0)
            return special.key;
    }
    return 0;
}

// The character a key types, or 0: one ASCII character, or a key named for one.
unsigned char typedCharacter(const char* name)
{
    if (name[0] != '\0' && name[1] == '\0' && static_cast<unsigned char>(name[0]) < 128)
        return static_cast<unsigned char>(name[0]);
    for (const NamedCharacter& named : NAMED_CHARACTERS) {
        if (std::strcmp(named.name, name) == 0)
            return named.character;
    }
    return 0;
}

// Every key the game takes goes to the game alone: the page never scrolls, the browser's find bar never
// opens (F3, /, ') and no key leaves the page. Keys with Ctrl, Alt or Meta held stay the browser's
// shortcuts, and so do F11 (full screen) and F12 (the developer tools); the game still hears them.
bool browserKeeps(const EmscriptenKeyboardEvent* event, int special)
{
    return event->ctrlKey || event->altKey || event->metaKey || special == GLUT_KEY_F11 || special == GLUT_KEY_F12;
}

// A key pressed (its repeats too: the browser sends them as keydown alone) or let go, to the callback for
// its kind.
EM_BOOL onKey(int eventType, const EmscriptenKeyboardEvent* event, void*)
{
    const bool down = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
    const int special = specialKey(event->key);
    const unsigned char character = special == 0 ? typedCharacter(event->key) : 0;
    void (*specialCallback)(int, int, int) = down ? callbacks.special : callbacks.specialUp;
    void (*keyboardCallback)(unsigned char, int, int) = down ? callbacks.keyboard : callbacks.keyboardUp;
    if (special != 0 && specialCallback != nullptr)
        specialCallback(special, mouseX, mouseY);
    else if (character != 0 && keyboardCallback != nullptr)
        keyboardCallback(character, mouseX, mouseY);
    return (special != 0 || character != 0) && !browserKeeps(event, special);
}

int glutButton(unsigned short button)
{
    switch (button) {
    case 0: return GLUT_LEFT_BUTTON;
    case 1: return GLUT_MIDDLE_BUTTON;
    case 2: return GLUT_RIGHT_BUTTON;
    default: return -1;
    }
}

// The canvas stands at the page's top left corner, so a point on the page is the same point on the canvas;
// in the window's pixels, which are fewer where the drawing buffer is smaller than the canvas.
void notePointer(const EmscriptenMouseEvent* event)
{
    const double toWindowX = canvasWidth > 0 ? double(width) / canvasWidth : 1;
    const double toWindowY = canvasHeight > 0 ? double(height) / canvasHeight : 1;
    mouseX = static_cast<int>(event->clientX * toWindowX);
    mouseY = static_cast<int>(event->clientY * toWindowY);
}

EM_BOOL onMouseButton(int eventType, const EmscriptenMouseEvent* event, void*)
{
    const int button = glutButton(event->button);
    if (button < 0)
        return EM_FALSE;
    const bool down = eventType == EMSCRIPTEN_EVENT_MOUSEDOWN;
    // A button let go outside the canvas was pressed on it only if the canvas saw it go down, as GLUT
    // reports a release to the window that had the press.
    if (!down && (buttonsDown & (1 << button)) == 0)
        return EM_FALSE;
    buttonsDown = down ? buttonsDown | (1 << button) : buttonsDown & ~(1 << button);
    notePointer(event);
    if (callbacks.mouse != nullptr)
        callbacks.mouse(button, down ? GLUT_DOWN : GLUT_UP, mouseX, mouseY);
    // A press is left to the browser too: it gives the page the keyboard, inside another site's frame as well.
    return down ? EM_FALSE : EM_TRUE;
}

EM_BOOL onMouseMove(int, const EmscriptenMouseEvent* event, void*)
{
    notePointer(event);
    void (*callback)(int, int) = buttonsDown != 0 ? callbacks.motion : callbacks.passiveMotion;
    if (callback != nullptr)
        callback(mouseX, mouseY);
    return EM_FALSE;
}

// The page times its load to the first frame drawn.
EM_JS(void, tellFirstFrame, (), {
    if (Module.onFirstFrame)
        Module.onFirstFrame();
});

// One pass of GLUT's main loop: the window's new size, the frame asked for, then idle. None while the
// page holds the game's frames (its start screen) or is hidden; while the picture is lost, no frame, and
// the game stays paused.
void mainLoopPass()
{
    if (framesHeld || hidden)
        return;
    if (reshapePending) {
        reshapePending = false;
        if (callbacks.reshape != nullptr)
            callbacks.reshape(width, height);
        else
            glViewport(0, 0, width, height);
    }
    if (pictureLost)
        interruptPlay();
    if (redisplayPending && !pictureLost && callbacks.display != nullptr) {
        redisplayPending = false;
        callbacks.display();
        if (++framesDrawn == 1)
            tellFirstFrame();
    }
    if (callbacks.idle != nullptr)
        callbacks.idle();
}

// The game has ended (Esc): no frame after the last. glut_exit.js lets the exit through to here.
void stopMainLoop()
{
    emscripten_cancel_main_loop();
}

}  // namespace

extern "C" {

// Frames drawn since the page began, for the page and the tests that watch it.
EMSCRIPTEN_KEEPALIVE long orbellanFramesDrawn(void)
{
    return framesDrawn;
}

// Holds the game's frames (HOLD not 0) or lets them go, for the page.
EMSCRIPTEN_KEEPALIVE void orbellanHoldFrames(int hold)
{
    framesHeld = hold != 0;
}

// No options of GLUT's own on the web: the page has no command line.
void glutInit(int*, char**)
{
}

// The window is the page, whatever size and place the game asks for.
void glutInitWindowSize(int, int)
{
}

void glutInitWindowPosition(int, int)
{
}

// Always colour and depth, drawn into a buffer that the browser keeps from frame to frame.
void glutInitDisplayMode(unsigned int)
{
}

void glutInitErrorFunc(void (*callback)(const char*, va_list))
{
    callbacks.error = callback;
}

int glutCreateWindow(const char* title)
{
    if (windowMade)
        fail("only one window on the web page");
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // No smoothing of edges, as a desktop window without multisampling draws them.
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    // GLUT_SINGLE: what was drawn stays until it is drawn over, so text written over the last frame without
    // a clear shows over that frame.
    attributes.preserveDrawingBuffer = EM_TRUE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    context = emscripten_webgl_create_context(CANVAS, &attributes);
    if (context <= 0)
        fail("failed to create a WebGL context on the page's canvas (error %d)", static_cast<int>(context));
    emscripten_webgl_make_context_current(context);
    // The browser may then compile the GL layer's shaders on threads of its own.
    emscripten_webgl_enable_extension(context, "KHR_parallel_shader_compile");
    windowMade = true;
    emscripten_set_window_title(title);
    fitCanvasToPage();
    // The page holds the game's first frame until the player's gesture: the browser compiles the GL layer's
    // shader programs meanwhile, while the game loads the rest of what it needs and the start screen shows.
    if (framesHeld)
        orbGlWarmPrograms();

    // A page opened in a tab behind others starts hidden.
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        hidden = visibility.hidden;
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onResize);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_webglcontextlost_callback(CANVAS, nullptr, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback(CANVAS, nullptr, EM_FALSE, onContextRestored);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
    emscripten_set_mousedown_callback(CANVAS, nullptr, EM_FALSE, onMouseButton);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onMouseButton);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onMouseMove);
    std::atexit(stopMainLoop);
    return THE_WINDOW;
}

int glutGetWindow(void)
{
    return windowMade ? THE_WINDOW : 0;
}

void glutSetWindow(int)
{
}

int glutGet(GLenum what)
{
    int pageWidth = 0, pageHeight = 0;
    switch (what) {
    case GLUT_SCREEN_WIDTH:
        pageSize(pageWidth, pageHeight);
        return pageWidth;
    case GLUT_SCREEN_HEIGHT:
        pageSize(pageWidth, pageHeight);
        return pageHeight;
    case GLUT_WINDOW_WIDTH:
        return width;
    case GLUT_WINDOW_HEIGHT:
        return height;
    default:
        // The window's place on the page, and its parent (none): 0.
        return 0;
    }
}

void glutDisplayFunc(void (*callback)(void))
{
    callbacks.display = callback;
}

void glutReshapeFunc(void (*callback)(int, int))
{
    callbacks.reshape = callback;
    reshapePending = true;
}

void glutIdleFunc(void (*callback)(void))
{
    callbacks.idle = callback;
}

void glutKeyboardFunc(void (*callback)(unsigned char, int, int))
{
    callbacks.keyboard = callback;
}

void glutSpecialFunc(void (*callback)(int, int, int))
{
    callbacks.special = callback;
}

void glutKeyboardUpFunc(void (*callback)(unsigned char, int, int))
{
    callbacks.keyboardUp = callback;
}

void glutSpecialUpFunc(void (*callback)(int, int, int))
{
    callbacks.specialUp = callback;
}

void glutMouseFunc(void (*callback)(int, int, int, int))
{
    callbacks.mouse = callback;
}

void glutMotionFunc(void (*callback)(int, int))
{
    callbacks.motion = callback;
}

void glutPassiveMotionFunc(void (*callback)(int, int))
{
    callbacks.passiveMotion = callback;
}

void glutWindowStatusFunc(void (*callback)(int))
{
    callbacks.windowStatus = callback;
}

void glutPostRedisplay(void)
{
    redisplayPending = true;
}

// Single-buffered: the browser shows what was drawn once the frame callback returns.
void glutSwapBuffers(void)
{
}

void glutMainLoop(void)
{
    if (!windowMade)
        fail("glutMainLoop called with no window");
    // The frame callback stands in for the loop: once per browser frame, and never while the tab is
    // hidden. This call does not return; the browser calls the game from here on.
    emscripten_set_main_loop(mainLoopPass, 0, EM_TRUE);
}

void glutMainLoopEvent(void)
{
}

}  // extern "C"
