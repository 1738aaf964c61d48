#include "ui/help.h"

#include "input/controls.h"
#include "input/input.h"

namespace {

struct Shown {
    Action action;
    const char* label;
};
constexpr Shown shownActions[] = {
    {Action::WalkForward, "walk forward"},
    {Action::WalkBackward, "walk back"},
    {Action::TurnLeft, "turn left"},
    {Action::TurnRight, "turn right"},
    {Action::Use, "set off detonator"},
    {Action::DetailDown, "less detail"},
    {Action::DetailUp, "more detail"},
    {Action::FullScreen, "full screen"},
    {Action::Help, "this help (hold)"},
};

}  // namespace

std::vector<HelpLine> helpLines(int player)
{
    std::vector<HelpLine> lines;
    for (const Shown& shown : shownActions) {
        HelpLine line{shown.label, "", ""};
        for (const BoundInput& input : inputsFor(player, shown.action)) {
            std::string& column = input.device == Device::Pad ? line.pad : line.keys;
            column += (column.empty() ? "" : ", ") + inputLabel(input);
        }
        lines.push_back(line);
    }
    return lines;
}
