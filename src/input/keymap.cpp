#include "input/keymap.h"

#include <GL/glut.h>
#include <GL/glx.h>
#include <X11/XKBlib.h>

#include <array>
#include <cstring>

#include "input/input.h"

namespace {

// Set once by startKeymap at start-up; watchKeymap reads them from GLUT's keyboard and idle
// callbacks, which carry no pointer of ours (the XKB changes are polled there, not called back).
Display* glutDisplay = nullptr;  // GLUT's connection: the layout is read through it
Display* watcher = nullptr;      // a connection of our own that only hears the changes
int xkbEventType = 0;

// Each place by its XKB key name, and by its usual key code where a map names no keys.
struct PlaceKey {
    Place place;
    const char* name;
    KeyCode usual;
};
constexpr PlaceKey placeKeys[] = {
    {Place::W, "AD02", 25}, {Place::A, "AC01", 38}, {Place::S, "AC02", 39},
    {Place::D, "AC03", 40}, {Place::Q, "AD01", 24}, {Place::Backslash, "BKSL", 51},
    {Place::Nine, "AE09", 18}, {Place::Zero, "AE10", 19},
};

KeyCode keycodeOf(XkbDescPtr xkb, const PlaceKey& place)
{
    if (xkb->names && xkb->names->keys) {
        for (int code = xkb->min_key_code; code <= xkb->max_key_code; ++code)
            if (std::strncmp(xkb->names->keys[code].name, place.name, XkbKeyNameLength) == 0)
                return static_cast<KeyCode>(code);
    }
    return place.usual;
}

void readLayout()
{
    XkbDescPtr xkb = XkbGetMap(glutDisplay, XkbKeySymsMask, XkbUseCoreKbd);
    if (!xkb) return;
    XkbGetNames(glutDisplay, XkbKeyNamesMask, xkb);
    XkbStateRec state{};
    XkbGetState(glutDisplay, XkbUseCoreKbd, &state);
    std::array<int, PLACE_COUNT> characters{};
    for (const PlaceKey& place : placeKeys) {
        const KeyCode code = keycodeOf(xkb, place);
        if (code < xkb->min_key_code || code > xkb->max_key_code) continue;
        const int groups = XkbKeyNumGroups(xkb, code);
        if (groups == 0) continue;
        // A layout chosen past the key's own groups wraps round to them.
        const int group = state.group % groups;
        characters[static_cast<int>(place.place)] =
            characterOfKeysym(XkbKeySymEntry(xkb, code, 0, group));
    }
    XkbFreeKeyboard(xkb, XkbAllComponentsMask, True);
    bindPlaces(characters);
}

}  // namespace

int characterOfKeysym(unsigned long keysym)
{
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
        return static_cast<int>(keysym);
    return 0;
}

void startKeymap(std::initializer_list<int> glutWindows)
{
    if (watcher) return;
    glutDisplay = glXGetCurrentDisplay();
    if (!glutDisplay) return;
    int major = XkbMajorVersion, minor = XkbMinorVersion, opcode = 0, error = 0;
    if (!XkbQueryExtension(glutDisplay, &opcode, &xkbEventType, &error, &major, &minor)) return;
    readLayout();

    // The changes are heard on a connection of our own: GLUT's own event loop would swallow them.
    watcher = XOpenDisplay(DisplayString(glutDisplay));
    if (!watcher) return;
    major = XkbMajorVersion;
    minor = XkbMinorVersion;
    if (!XkbQueryExtension(watcher, &opcode, &xkbEventType, &error, &major, &minor)) {
        XCloseDisplay(watcher);
        watcher = nullptr;
        return;
    }
    const unsigned long changes = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
    XkbSelectEvents(watcher, XkbUseCoreKbd, changes, changes);
    XkbSelectEventDetails(watcher, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask,
                          XkbGroupStateMask);
    const int current = glutGetWindow();
    for (int window : glutWindows) {
        glutSetWindow(window);
        if (const GLXDrawable drawable = glXGetCurrentDrawable())
            XSelectInput(watcher, drawable, FocusChangeMask);
    }
    if (current) glutSetWindow(current);
    XFlush(watcher);
}

void watchKeymap()
{
    if (!watcher) return;
    bool changed = false;
    while (XPending(watcher)) {
        XEvent event;
        XNextEvent(watcher, &event);
        if (event.type == FocusIn || event.type == xkbEventType) changed = true;
    }
    if (changed) readLayout();
}
