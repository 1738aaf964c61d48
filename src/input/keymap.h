// keymap: the keyboard's layout as the X server has it (XKB): which character the key at each
// place of the default keys gives, read through the display GLUT opened once the windows exist,
// and read again whenever the layout changes during play (a new keyboard map, another layout
// chosen) or a game window gains the focus. The characters go to the table of player actions
// (bindPlaces); without XKB the table keeps the US characters. The only code that calls Xlib.
#pragma once

#include <initializer_list>

// Reads the layout and starts watching it, and the focus of the windows `glutWindows` (GLUT
// window ids). Quietly does nothing where the display has no XKB.
void startKeymap(std::initializer_list<int> glutWindows);

// Reads the layout again if it changed, or a window gained the focus, since the last look.
// Cheap when nothing happened: the shell calls it every tick and before every key.
void watchKeymap();

// The character the keyboard callbacks see for an X keysym: the Latin-1 characters are their
// own keysyms; 0 for any other keysym.
int characterOfKeysym(unsigned long keysym);
