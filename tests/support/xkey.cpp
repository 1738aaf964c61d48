// Presses or releases a key by its key code (its place on the keyboard, whatever the layout),
// through the XTEST extension of the display in DISPLAY: xkey down|up CODE...
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 3 || (std::strcmp(argv[1], "down") != 0 && std::strcmp(argv[1], "up") != 0)) {
        std::fprintf(stderr, "usage: %s down|up KEYCODE...\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "%s: the display has no XTEST\n", argv[0]);
        return 1;
    }
    const Bool down = std::strcmp(argv[1], "down") == 0;
    for (int i = 2; i < argc; ++i) {
        const int code = std::atoi(argv[i]);
        if (code < 8 || code > 255) {
            std::fprintf(stderr, "%s: no key code: %s\n", argv[0], argv[i]);
            return 2;
        }
        XTestFakeKeyEvent(display, static_cast<unsigned>(code), down, CurrentTime);
    }
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
