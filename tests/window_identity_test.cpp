// The game's window tells the desktop its class and its icon, read back as a desktop would: through a
// connection of its own to the X server.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/icon_art.h"
#include "platform/window_identity.h"
#include "support/gl_context.h"

// Xlib's macros (None, Bool, Status) would clash with GoogleTest's own names: X comes last.
#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// One icon as the window carries it.
struct WindowIcon {
    long width, height;
    std::vector<std::uint32_t> pixels;
};

class WindowIdentityTest : public testing::Test {
protected:
    void SetUp() override
    {
        ensureGlContext();
        gameWindow = glutGetWindow();
        xWindow = glXGetCurrentDrawable();
        desktop = XOpenDisplay(DisplayString(glXGetCurrentDisplay()));
        ASSERT_NE(desktop, nullptr);
        iconAtom = XInternAtom(desktop, "_NET_WM_ICON", False);
        // Every test starts from a window that has never been named.
        XDeleteProperty(desktop, xWindow, XA_WM_CLASS);
        XDeleteProperty(desktop, xWindow, iconAtom);
        XSync(desktop, False);
    }

    void TearDown() override
    {
        if (desktop != nullptr)
            XCloseDisplay(desktop);
    }

    // The window's class as instance and class names, or nothing when it has none.
    std::vector<std::string> classOf(Window window)
    {
        XClassHint hint{};
        if (XGetClassHint(desktop, window, &hint) == 0)
            return {};
        std::vector<std::string> names{hint.res_name, hint.res_class};
        XFree(hint.res_name);
        XFree(hint.res_class);
        return names;
    }

    // The icons in the window's _NET_WM_ICON, in order; fails the test if the property is not 32-bit
    // CARDINALs that divide exactly into icons.
    std::vector<WindowIcon> iconsOf(Window window)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(desktop, window, iconAtom, 0, 1 << 20, False, AnyPropertyType, &type, &format, &count,
                           &left, &data);
        std::vector<WindowIcon> icons;
        if (type == None)
            return icons;
        EXPECT_EQ(type, XA_CARDINAL);
        EXPECT_EQ(format, 32);
        EXPECT_EQ(left, 0u);
        // Xlib hands 32-bit items back as C longs, sign-extended where long is wider: a desktop keeps the low
        // 32 bits of each.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long at = 0; at + 2 <= count;) {
            WindowIcon icon{static_cast<long>(values[at]), static_cast<long>(values[at + 1]), {}};
            at += 2;
            const unsigned long area = icon.width * icon.height;
            if (at + area > count) {
                ADD_FAILURE() << "an icon of " << icon.width << "x" << icon.height << " runs past the property";
                break;
            }
            for (unsigned long i = 0; i < area; ++i)
                icon.pixels.push_back(static_cast<std::uint32_t>(values[at + i]));
            at += area;
            icons.push_back(std::move(icon));
        }
        XFree(data);
        return icons;
    }

    int gameWindow = 0;
    Window xWindow = None;
    Display* desktop = nullptr;
    Atom iconAtom = None;
};

TEST_F(WindowIdentityTest, TheWindowsClassIsOrbellanForInstanceAndClass)
{
    nameWindow();
    EXPECT_EQ(classOf(xWindow), (std::vector<std::string>{"orbellan", "orbellan"}));
}

// Naming the window twice (a second start-up on the same window) replaces the icons instead of adding to them.
TEST_F(WindowIdentityTest, TheWindowCarriesTheGamesIconAtEachSizeOnce)
{
    nameWindow();
    nameWindow();
    const std::vector<WindowIcon> icons = iconsOf(xWindow);
    const int sizes[] = {16, 32, 48, 64, 128};
    ASSERT_EQ(icons.size(), std::size(sizes));
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const int size = sizes[i];
        SCOPED_TRACE("icon of " + std::to_string(size) + " pixels");
        EXPECT_EQ(icons[i].width, size);
        EXPECT_EQ(icons[i].height, size);
        std::vector<std::uint32_t> painted(size * size);
        paintIcon(size, painted.data());
        // The ARGB values arrive whole, every channel of every pixel in its place.
        EXPECT_EQ(icons[i].pixels, painted);
    }
}

// A GLUT subwindow's X window is no window of the desktop's: the names go on the top-level window, and the
// subwindow stays the current window.
TEST_F(WindowIdentityTest, FromASubwindowTheTopLevelWindowIsNamed)
{
    const int subwindow = glutCreateSubWindow(gameWindow, 10, 10, 40, 30);
    glutDisplayFunc([] {});
    const Window xSubwindow = glXGetCurrentDrawable();
    ASSERT_NE(xSubwindow, xWindow);

    nameWindow();
    const int currentAfter = glutGetWindow();
    const Window drawableAfter = glXGetCurrentDrawable();
    glutDestroyWindow(subwindow);
    glutSetWindow(gameWindow);

    EXPECT_EQ(currentAfter, subwindow);
    EXPECT_EQ(drawableAfter, xSubwindow);
    EXPECT_EQ(classOf(xWindow), (std::vector<std::string>{"orbellan", "orbellan"}));
    EXPECT_EQ(iconsOf(xWindow).size(), 5u);
    EXPECT_TRUE(classOf(xSubwindow).empty());
    EXPECT_TRUE(iconsOf(xSubwindow).empty());
}

TEST_F(WindowIdentityTest, WithoutAGlContextNothingIsNamedAndNothingPrinted)
{
    Display* display = glXGetCurrentDisplay();
    const GLXContext context = glXGetCurrentContext();
    ASSERT_TRUE(glXMakeCurrent(display, None, nullptr));

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    nameWindow();
    const std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    glXMakeCurrent(display, xWindow, context);

    EXPECT_EQ(printed, "");
    EXPECT_TRUE(classOf(xWindow).empty());
    EXPECT_TRUE(iconsOf(xWindow).empty());
}

}  // namespace
