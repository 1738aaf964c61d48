/*
 * Builds the help screen's lines for one player. Each shown action gets its bound inputs, split
 * into a keys column and a pad column. A row with two actions joins the inputs of both with " / ".
 * Fixed lines for quitting and for the items follow; the last field is true only for those four
 * item lines.
 */
#include "ui/help.h"

#include "input/controls.h"
#include "input/input.h"

namespace {

struct Shown {
    Action action;
    // The two actions are the same when the row shows only one.
    Action second;  // a second action on the same line ("9 / 0"), or the same one
    const char* label;
};
// Rows appear on screen in this order.
constexpr Shown shownActions[] = {
    {Action::WalkForward, Action::WalkForward, "walk forward"},
    {Action::WalkBackward, Action::WalkBackward, "walk back"},
    {Action::TurnLeft, Action::TurnLeft, "turn left"},
    {Action::TurnRight, Action::TurnRight, "turn right"},
    {Action::Use, Action::Use, "set off detonator"},
    {Action::Pause, Action::Pause, "pause, go on"},
    {Action::Mute, Action::Mute, "sound off, on"},
    {Action::VolumeDown, Action::VolumeUp, "volume down / up"},
    {Action::DetailDown, Action::DetailUp, "detail less / more"},
    {Action::FullScreen, Action::FullScreen, "full screen"},
    {Action::Help, Action::Help, "this help (hold)"},
};

// The inputs of an action, the keys and the pad inputs apart, each list joined by commas.
void inputsOf(int player, Action action, std::string& keys, std::string& pad)
{
    for (const BoundInput& input : inputsFor(player, action)) {
        // Pad inputs go to the pad column and every other device to the keys column.
        std::string& column = input.device == Device::Pad ? pad : keys;
        // Labels are joined by commas in the order inputsFor gives them, e.g. "W, Up".
        column += (column.empty() ? "" : ", ") + inputLabel(input);
    }
}

}  // namespace

std::vector<HelpLine> helpLines(int player)
{
    std::vector<HelpLine> lines;
    for (const Shown& shown : shownActions) {
        HelpLine line{shown.label, "", "", false};
        inputsOf(player, shown.action, line.keys, line.pad);
        // If VolumeDown is bound to 9 and VolumeUp to 0, the keys column reads "9 / 0".
        if (shown.second != shown.action) {
            std::string keys, pad;
            inputsOf(player, shown.second, keys, pad);
            line.keys += " / " + keys;
            // Keys are always joined, but pad is joined only when either action has a pad input,
            // so a row with no pad inputs keeps an empty pad column rather than " / ".
            if (!line.pad.empty() || !pad.empty()) line.pad += " / " + pad;
        }
        lines.push_back(line);
    }
    // Quit's text is fixed and is not read from the bindings.
    lines.push_back({"quit", "Escape (twice when paused)", "", false});
    lines.push_back({"your detonator", "carry it; set off, it blows you up", "", true});
    lines.push_back({"other detonator", "touch it: the other bomb blows up", "", true});
    lines.push_back({"match", "carry it; bump the other: its fuse burns", "", true});
    lines.push_back({"scissors", "touch: your fuse goes out, cut to half", "", true});
    return lines;
}
