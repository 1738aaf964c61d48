/*
 * Reports whether a display is there: a "-display" argument counts at once; otherwise $DISPLAY is
 * opened once and closed.
 */
#include "app/display.h"

#include <X11/Xlib.h>

#include <cstring>

bool displayAnswers(int argc, char** argv)
{
    // Index 0 is the program name, so the scan starts at 1.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-display") == 0) return true;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}
