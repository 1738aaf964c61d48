// windows: where the two views are shown. By default each player's view has a window of its own,
// the two side by side; F11 (or -f at start) puts both in one full-screen window split down the
// middle, the left player's view on the left half and the right player's on the right, and F11
// again gives the two windows back where they were. Owns the layout, the panes that each window
// draws (a view and its rectangle), the one swap per window and frame, and the windows' swap
// intervals under vertical sync.
#pragma once

#include <vector>

#include "input/input.h"
#include "draw/view.h"

// GLUT ids of the left and the right player's windows; 0 until the window exists. In the split
// window both views are drawn in the left player's window.
extern int leftWindow;
extern int rightWindow;

// One view drawn into a rectangle of a window.
struct Pane {
    View* view;
    Viewport rect;
};

// The panes of a player's window at this size as the layout stands: in two windows, each window's
// own view over the whole of it; split, the left player's window holds both views, side by side,
// and the right player's (hidden) none.
std::vector<Pane> panesOf(Player window, int width, int height);

// The windows' display callbacks: draw every pane of the window into its back buffer, then swap
// once.
void leftDraw();
void rightDraw();

// A game over the network shows one player's view on each machine, `local`'s: the other
// player's window is hidden (a host still draws its view there), and full screen (F11, -f) puts
// the local view's window over the whole screen with its view alone. Off again, both windows show.
void setOneViewOnly(bool on, Player local = LEFT_PLAYER);
// Whether a player's window is on the screen, to be drawn when the game redraws.
bool windowShown(Player window);

// Whether both views share one full-screen window.
bool splitScreen();
// Switches the layout: hides or shows the right window and makes the left one cover the screen
// or puts it back where it was (through the window manager's full-screen state where it has one).
// Without windows it only records the layout.
void setSplitScreen(bool split);
void toggleSplitScreen();

// The ways of setting a window's swap interval that the GLX offers.
enum class SwapControl { Absent, Ext, Mesa };

// The GLX calls behind the swap interval, for the current window; a test can put its own in
// their place (all null puts the GLX's back).
struct SwapCalls {
    const char* (*extensions)();  // the GLX extensions usable on the window's screen
    void (*ext)(int interval);    // glXSwapIntervalEXT on the window's drawable
    void (*mesa)(int interval);   // glXSwapIntervalMESA on the current context
};
void setSwapCalls(const SwapCalls& calls);

SwapControl swapControl();
// Sets the swap interval of the current window through the first of GLX_EXT_swap_control and
// GLX_MESA_swap_control that the GLX offers; returns the one used (Absent: no call made).
SwapControl setSwapInterval(int interval);
// The swap interval that the game gives a window, or -1 where it keeps the driver's own: with
// vertical sync, the left window's swap waits for the display (as the driver chooses) and the
// right window's, which follows it in every tick, does not, so that two swaps a tick do not wait
// for two refreshes and halve both windows' rates. The split window swaps once a frame and keeps
// the driver's interval.
int swapIntervalOf(Player window);
// Sets every window's interval as swapIntervalOf says.
void applySwapIntervals();
