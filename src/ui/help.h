// help: the help on screen while the help key (F1) is held: in each view, that player's actions
// with their keys and pad inputs as bound now (after the keyboard's layout and the controls
// file), and the shared keys, over the game, which goes on underneath. Its drawing is in
// help_draw.cpp.
#pragma once

#include <string>
#include <vector>

// One line of a player's help: the action, its keys, its pad inputs.
struct HelpLine {
    std::string action;
    std::string keys;
    std::string pad;
};

// The lines of `player`'s help, from the table of player actions as bound now.
std::vector<HelpLine> helpLines(int player);

// Draws `player`'s help over the current window's picture while the help key is held; draws
// nothing otherwise.
void drawHelp(int player);
