// help: the help on screen while the help key (F1) is held, on the title screen and over the
// game, which goes on underneath: in each view, that player's actions with their keys and pad
// inputs as bound now (after the keyboard's layout and the controls file), the shared keys, and a
// line for each item. It lies below the score (on the title screen, below the heading) on a
// backing that hides what is under it, and grows with the view as the words do, never past the
// view's edges. Its drawing is in help_draw.cpp.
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

// How far down from the view's top the help starts at least, at the fonts' own size (it grows
// with the view as the words do): below the score's digits in play, below the title's heading
// on the title screen.
constexpr float HELP_BELOW_SCORE = 38.0f;
constexpr float HELP_BELOW_HEADING = 54.0f;

// Where the help lies in a view of this size, in the view's pixels from its top-left corner,
// and how large its words are drawn.
struct HelpPlace {
    float left, top, right, bottom;
    float scale;
};
HelpPlace helpPlace(int player, int viewWidth, int viewHeight, float below = HELP_BELOW_SCORE);

// Draws `player`'s help over the current viewport's picture while the help key is held, starting
// `below` (HELP_BELOW_SCORE or HELP_BELOW_HEADING); draws nothing otherwise.
void drawHelp(int player, float below = HELP_BELOW_SCORE);
