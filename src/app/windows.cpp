#include "app/windows.h"

#include <GL/glut.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>

#include "draw/glutil.h"

// Set once by kablorMain as the windows open; GLUT's display, reshape, idle and keyboard
// callbacks carry no pointer of ours, so they find the windows by these ids.
int leftWindow = 0;
int rightWindow = 0;

namespace {

// The layout: F11 flips it from GLUT's special-key callback, a game over the network from its
// idle and keyboard ones, and the display callbacks read it; none carries a pointer of ours.
bool split = false;
bool oneView = false;  // each machine of a network game shows its own player's view alone
Player localPlayer = LEFT_PLAYER;  // whose view that is

// Where the left window stood before it covered the screen (when the game placed it itself).
// Kept between two changes of the layout, which come through GLUT's special-key, idle and
// keyboard callbacks with no pointer of ours.
struct Place {
    int x = 0, y = 0, width = 400, height = 300;
};
Place leftPlace;
bool placedByHand = false;

bool hasToken(const char* list, const char* token)
{
    const size_t n = std::strlen(token);
    for (const char* p = list; p && (p = std::strstr(p, token)) != nullptr; p += n) {
        const bool starts = p == list || p[-1] == ' ';
        if (starts && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}

// Whether a window manager that honours the full-screen state runs on this display.
bool managerDoesFullScreen(Display* display)
{
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (supported == None || fullScreen == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM,
                           &type, &format, &count, &after, &data) != Success ||
        !data)
        return false;
    bool found = false;
    if (format == 32)
        for (unsigned long i = 0; i < count; ++i)
            found = found || reinterpret_cast<Atom*>(data)[i] == fullScreen;
    XFree(data);
    return found;
}

// Asks the window manager to put the current window into its full-screen state or out of it.
void askFullScreen(Display* display, bool on)
{
    const Window window = glXGetCurrentDrawable();
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    if (attributes.map_state == IsUnmapped) {
        // Not yet managed: the manager reads the state when the window is mapped.
        if (on)
            XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&fullScreen), 1);
        else
            XDeleteProperty(display, window, state);
    } else {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = state;
        event.xclient.format = 32;
        event.xclient.data.l[0] = on ? 1 : 0;
        event.xclient.data.l[1] = static_cast<long>(fullScreen);
        event.xclient.data.l[3] = 1;  // asked by the application
        XSendEvent(display, DefaultRootWindow(display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    }
    XFlush(display);
}

// The GLX's own calls, each found when first needed.
template <typename Call>
Call glxCall(const char* name)
{
    return reinterpret_cast<Call>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

const SwapCalls glxSwapCalls{
    [] {
        Display* display = glXGetCurrentDisplay();
        if (!display) return static_cast<const char*>(nullptr);
        return glXQueryExtensionsString(display, DefaultScreen(display));
    },
    [](int interval) {
        static const auto call = glxCall<void (*)(Display*, GLXDrawable, int)>("glXSwapIntervalEXT");
        if (call) call(glXGetCurrentDisplay(), glXGetCurrentDrawable(), interval);
    },
    [](int interval) {
        static const auto call = glxCall<int (*)(unsigned int)>("glXSwapIntervalMESA");
        if (call) call(static_cast<unsigned int>(interval));
    },
};
// Used only at start-up, when kablorMain sets the windows' swap intervals; a test puts its own
// calls here (setSwapCalls). No callback reaches it.
SwapCalls swapCalls = glxSwapCalls;

int idOf(Player window)
{
    return window == LEFT_PLAYER ? leftWindow : rightWindow;
}

// Draws every pane of a player's window into its back buffer and shows them with one swap; a
// window with no panes (hidden) is left alone.
void drawWindow(Player window)
{
    if (!idOf(window) || panesOf(window, 0, 0).empty()) return;
    glutSetWindow(idOf(window));
    for (const Pane& pane : panesOf(window, glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT)))
        drawView(*pane.view, pane.rect);
    showFrame();
}

}  // namespace

std::vector<Pane> panesOf(Player window, int width, int height)
{
    if (split && !oneView) {
        if (window != LEFT_PLAYER) return {};
        const int half = width / 2;
        return {{&leftView, {0, 0, half, height}}, {&rightView, {half, 0, width - half, height}}};
    }
    return {{window == LEFT_PLAYER ? &leftView : &rightView, {0, 0, width, height}}};
}

void leftDraw()
{
    drawWindow(LEFT_PLAYER);
}

void rightDraw()
{
    drawWindow(RIGHT_PLAYER);
}

void setOneViewOnly(bool on, Player local)
{
    // The layout is left and taken again around the change, so that full screen goes on with
    // the window that now shows this machine's view.
    const bool wasSplit = split;
    setSplitScreen(false);
    oneView = on;
    localPlayer = local;
    const int other = idOf(local == LEFT_PLAYER ? RIGHT_PLAYER : LEFT_PLAYER);
    const int current = glutGetWindow();
    if (on && other) {
        glutSetWindow(other);
        glutHideWindow();
    } else if (!on) {
        // Off again (a game over the network has ended): both windows show.
        for (Player p : {LEFT_PLAYER, RIGHT_PLAYER}) {
            if (!idOf(p)) continue;
            glutSetWindow(idOf(p));
            glutShowWindow();
        }
    }
    if (current) glutSetWindow(current);
    setSplitScreen(wasSplit);
}

bool windowShown(Player window)
{
    if (!idOf(window)) return false;
    if (oneView) return window == localPlayer;
    return !(split && window == RIGHT_PLAYER);
}

bool splitScreen()
{
    return split;
}

void setSplitScreen(bool on)
{
    if (on == split) return;
    split = on;
    // The window that goes full screen: the left one, or the one of a network game's player here.
    const int shown = oneView ? idOf(localPlayer) : leftWindow;
    if (!shown || (!oneView && !rightWindow)) return;
    const int current = glutGetWindow();
    if (!oneView) {
        glutSetWindow(rightWindow);
        if (on)
            glutHideWindow();
        else
            glutShowWindow();
    }
    glutSetWindow(shown);
    Display* display = glXGetCurrentDisplay();
    if (on) {
        placedByHand = !display || !managerDoesFullScreen(display);
        if (placedByHand) {
            leftPlace = {glutGet(GLUT_WINDOW_X), glutGet(GLUT_WINDOW_Y), glutGet(GLUT_WINDOW_WIDTH),
                         glutGet(GLUT_WINDOW_HEIGHT)};
            glutPositionWindow(0, 0);
            glutReshapeWindow(glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT));
        } else {
            askFullScreen(display, true);
        }
        glutPopWindow();
    } else if (placedByHand) {
        glutPositionWindow(leftPlace.x, leftPlace.y);
        glutReshapeWindow(leftPlace.width, leftPlace.height);
    } else {
        askFullScreen(display, false);
    }
    glutPostRedisplay();
    if (current) glutSetWindow(current);
}

void toggleSplitScreen()
{
    setSplitScreen(!split);
}

SwapControl swapControl()
{
    const char* extensions = swapCalls.extensions();
    if (hasToken(extensions, "GLX_EXT_swap_control")) return SwapControl::Ext;
    if (hasToken(extensions, "GLX_MESA_swap_control")) return SwapControl::Mesa;
    return SwapControl::Absent;
}

void setSwapCalls(const SwapCalls& calls)
{
    swapCalls = calls.extensions ? calls : glxSwapCalls;
}

SwapControl setSwapInterval(int interval)
{
    const SwapControl control = swapControl();
    if (control == SwapControl::Ext) swapCalls.ext(interval);
    if (control == SwapControl::Mesa) swapCalls.mesa(interval);
    return control;
}

int swapIntervalOf(Player window)
{
    return window == RIGHT_PLAYER ? 0 : -1;
}

void applySwapIntervals()
{
    const int current = glutGetWindow();
    for (Player window : {LEFT_PLAYER, RIGHT_PLAYER}) {
        if (!idOf(window) || swapIntervalOf(window) < 0) continue;
        glutSetWindow(idOf(window));
        setSwapInterval(swapIntervalOf(window));
    }
    if (current) glutSetWindow(current);
}
