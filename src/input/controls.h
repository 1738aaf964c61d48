// controls: the players' own keys, from the plain-text file $XDG_CONFIG_HOME/kablor/controls
// (~/.config/kablor/controls by default), one `action = key` a line, and the names of the keys,
// for the file and for the help on screen. A bad line is reported and its action keeps its
// default key; the game always starts. Binds through the table of player actions (input.h).
#pragma once

#include <string>
#include <vector>

#include "input/input.h"

// The controls file's path for these values of XDG_CONFIG_HOME and HOME (either may be null);
// empty when neither gives one.
std::string controlsPath(const char* xdgConfigHome, const char* home);

// Binds the keys that the text of a controls file names, in place of the defaults of their
// actions (a text without lines puts the defaults back). Returns one message a bad line,
// "FILE:LINE: reason", `fileName` naming the file.
std::vector<std::string> applyControls(const std::string& text, const std::string& fileName);

// Reads the controls file named by the environment, if there is one, binds its keys and prints
// each bad line's message on standard error.
void loadControls();

// The key a name in the file stands for: a letter, digit or punctuation character (or its X
// name: semicolon, backslash, ...), space, Up, Down, Left, Right, F1 to F12, Page_Up,
// Page_Down, Home, End, Insert, and the modifier keys Shift_L, Shift_R, Control_L, Control_R,
// Alt_L, Alt_R, Super_L, Super_R. Letters and names in any case. False for any other name.
bool keyOfName(const std::string& name, BoundInput* key);

// A key or pad input as the help shows it: "W", "Up", "Right Ctrl", "D-pad up", ...
std::string inputLabel(const BoundInput& input);
