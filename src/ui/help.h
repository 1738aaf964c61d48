// help: the help on screen while the help key (F1) is held, on the title screen and over the
// game, which goes on underneath: in each view, that player's actions with their keys and pad
// inputs as bound now (after the keyboard's layout and the controls file), the shared keys, and a
// line for each item. It lies below the score and grows with the view as the words do, never
// past the view's edges. Its drawing is in help_draw.cpp.
#pragma once

#include <string>
#include <vector>

// One line of a player's help: the action, its keys, its pad inputs; or an item and what it
// does (`item` set: the keys column holds the words, across both columns).
struct HelpLine {
    std::string action;
    std::string keys;
    std::string pad;
    bool item = false;
};

// The lines of `player`'s help, from the table of player actions as bound now.
std::vector<HelpLine> helpLines(int player);

// Where the help lies in a view of this size, in the view's pixels from its top-left corner,
// and how large its words are drawn.
struct HelpPlace {
    float left, top, right, bottom;
    float scale;
};
HelpPlace helpPlace(int player, int viewWidth, int viewHeight);

// Draws `player`'s help over the current viewport's picture while the help key is held; draws
// nothing otherwise.
void drawHelp(int player);
