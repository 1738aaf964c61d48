#include "input/input.h"

#include <algorithm>
#include <bitset>
#include <iterator>

#include "game/bomb.h"
#include "game/command.h"
#include "base/options.h"
#include "audio/sound.h"

namespace {

constexpr int PAD_PLAYER = -1;  // the player whose controller it is
constexpr int ANY_PLAYER = BOTH_PLAYERS;  // the detail level, the sound and the pause are both windows'

// One physical input: a key (with its shifted character) or a controller input. A key named by
// its place on a US keyboard gives that place's characters on the keyboard's layout.
struct Binding {
    Device device;
    int codes[2];
    int player;
    Action action;
    Place place = Place::Unplaced;
};

// The defaults; the layout's characters and the players' own keys are bound into this table
// (see rebind), which keeps its rows. GLUT's keyboard callbacks and the pads pumped in its
// idle callback look their inputs up here; neither carries a pointer of ours.
Binding bindings[] = {
    {Device::Key, {'w', 'W'}, LEFT_PLAYER, Action::WalkForward, Place::W},
    {Device::Key, {'s', 'S'}, LEFT_PLAYER, Action::WalkBackward, Place::S},
    {Device::Key, {'a', 'A'}, LEFT_PLAYER, Action::TurnLeft, Place::A},
    {Device::Key, {'d', 'D'}, LEFT_PLAYER, Action::TurnRight, Place::D},
    {Device::Key, {'q', 'Q'}, LEFT_PLAYER, Action::Use, Place::Q},
    {Device::Key, {'\\', '\\'}, RIGHT_PLAYER, Action::Use, Place::Backslash},
    {Device::SpecialKey, {SPECIAL_CTRL_R, SPECIAL_CTRL_R}, RIGHT_PLAYER, Action::Use},
    {Device::SpecialKey, {SPECIAL_UP, SPECIAL_UP}, RIGHT_PLAYER, Action::WalkForward},
    {Device::SpecialKey, {SPECIAL_DOWN, SPECIAL_DOWN}, RIGHT_PLAYER, Action::WalkBackward},
    {Device::SpecialKey, {SPECIAL_LEFT, SPECIAL_LEFT}, RIGHT_PLAYER, Action::TurnLeft},
    {Device::SpecialKey, {SPECIAL_RIGHT, SPECIAL_RIGHT}, RIGHT_PLAYER, Action::TurnRight},
    {Device::Key, {'-', '_'}, ANY_PLAYER, Action::DetailDown},
    {Device::Key, {'+', '='}, ANY_PLAYER, Action::DetailUp},
    {Device::Key, {'m', 'M'}, ANY_PLAYER, Action::Mute},
    {Device::Key, {'9', '9'}, ANY_PLAYER, Action::VolumeDown, Place::Nine},
    {Device::Key, {'0', '0'}, ANY_PLAYER, Action::VolumeUp, Place::Zero},
    {Device::Key, {'p', 'P'}, ANY_PLAYER, Action::Pause},
    {Device::SpecialKey, {SPECIAL_F1, SPECIAL_F1}, ANY_PLAYER, Action::Help},
    {Device::SpecialKey, {SPECIAL_F11, SPECIAL_F11}, ANY_PLAYER, Action::FullScreen},
    {Device::Pad, {PAD_STICK_UP, PAD_DPAD_UP}, PAD_PLAYER, Action::WalkForward},
    {Device::Pad, {PAD_STICK_DOWN, PAD_DPAD_DOWN}, PAD_PLAYER, Action::WalkBackward},
    {Device::Pad, {PAD_STICK_LEFT, PAD_DPAD_LEFT}, PAD_PLAYER, Action::TurnLeft},
    {Device::Pad, {PAD_STICK_RIGHT, PAD_DPAD_RIGHT}, PAD_PLAYER, Action::TurnRight},
    {Device::Pad, {PAD_SOUTH, PAD_SOUTH}, PAD_PLAYER, Action::Use},
    {Device::Pad, {PAD_LEFT_SHOULDER, PAD_LEFT_SHOULDER}, PAD_PLAYER, Action::DetailDown},
    {Device::Pad, {PAD_RIGHT_SHOULDER, PAD_RIGHT_SHOULDER}, PAD_PLAYER, Action::DetailUp},
    {Device::Pad, {PAD_START, PAD_START}, ANY_PLAYER, Action::Pause},
};

// What is held: one bit per (input, player). A key's two characters are one input (Shift+W
// pressed, w released); the stick and the D-pad are two inputs of the same action. Pressed
// and let go from GLUT's keyboard callbacks and the idle callback's pads, with no pointer of ours.
using Held = std::bitset<4 * std::size(bindings)>;
Held held;

// Set once by wireGame at start-up; called from GLUT's keyboard callbacks and the idle
// callback's pads, which carry no pointer of ours to hand the routines on.
bool (*pressTaker)(int player, Action action) = nullptr;
void (*fullScreenSwitch)() = nullptr;

Held bitOf(int row, int code, int player)
{
    const Binding& b = bindings[row];
    // The stick's and the D-pad's are apart; a key's two characters are one.
    const int input = b.device == Device::Pad && b.codes[1] == code ? 1 : 0;
    return Held().set(static_cast<size_t>((2 * row + input) * 2 + player));
}

// The bits of every input that `player` holds for `action`.
Held heldFor(int player, Action action)
{
    Held any;
    for (int row = 0; row < static_cast<int>(std::size(bindings)); ++row) {
        const Binding& b = bindings[row];
        if (b.action != action) continue;
        if (b.player != PAD_PLAYER && b.player != ANY_PLAYER && b.player != player) continue;
        for (int code : b.codes) any |= held & bitOf(row, code, player);
    }
    return any;
}

bool isWalk(Action a)
{
    return a == Action::WalkForward || a == Action::WalkBackward;
}

bool isMotion(Action a)
{
    return isWalk(a) || a == Action::TurnLeft || a == Action::TurnRight;
}

Action opposite(Action a)
{
    switch (a) {
    case Action::WalkForward: return Action::WalkBackward;
    case Action::WalkBackward: return Action::WalkForward;
    case Action::TurnLeft: return Action::TurnRight;
    case Action::TurnRight: return Action::TurnLeft;
    default: return a;
    }
}

int motionBits(Action a)
{
    switch (a) {
    case Action::WalkForward: return MOTION_FORWARD;
    case Action::WalkBackward: return MOTION_BACKWARD;
    case Action::TurnLeft: return MOTION_LEFT;
    case Action::TurnRight: return MOTION_RIGHT;
    default: return 0;
    }
}

// The player's walk and turn held, and the use presses not yet handed to the tick: the
// commands this table fills (game/command.h). Filled from GLUT's keyboard callbacks and the
// pads of its idle callback and taken by that callback's tick; none carries a pointer of ours.
TickCommands commands;

constexpr int WALK_BITS = MOTION_FORWARD | MOTION_BACKWARD;
constexpr int TURN_BITS = MOTION_LEFT | MOTION_RIGHT;

// The player goes in the direction of `a` only, on that axis (walk or turn).
void steer(int player, Action a)
{
    std::int8_t& motion = commands[player].motion;
    const int axis = isWalk(a) ? WALK_BITS : TURN_BITS;
    motion = static_cast<std::int8_t>((motion & ~axis) | motionBits(a));
}

void stopAxis(int player, Action a)
{
    std::int8_t& motion = commands[player].motion;
    motion = static_cast<std::int8_t>(motion & ~(isWalk(a) ? WALK_BITS : TURN_BITS));
}

int find(Device device, int code)
{
    for (int row = 0; row < static_cast<int>(std::size(bindings)); ++row) {
        const Binding& b = bindings[row];
        if (b.device == device && (b.codes[0] == code || b.codes[1] == code)) return row;
    }
    return -1;
}

int playerOf(const Binding& b, int padPlayer)
{
    if (b.player == PAD_PLAYER) return padPlayer == RIGHT_PLAYER ? RIGHT_PLAYER : LEFT_PLAYER;
    return b.player == RIGHT_PLAYER ? RIGHT_PLAYER : LEFT_PLAYER;
}

void release(int row, int code, int player)
{
    const Action action = bindings[row].action;
    held &= ~bitOf(row, code, player);
    if (!isMotion(action)) return;
    if (heldFor(player, action).any()) return;  // another input still holds that direction
    if (heldFor(player, opposite(action)).any())
        steer(player, opposite(action));
    else
        stopAxis(player, action);
}

}  // namespace

bool pressInput(Device device, int code, int padPlayer)
{
    const int row = find(device, code);
    if (row < 0) return false;
    const Binding& b = bindings[row];
    const int player = playerOf(b, padPlayer);
    if (pressTaker && pressTaker(player, b.action)) return true;
    switch (b.action) {
    case Action::Use:
        if (commands[player].uses < MAX_USES_PER_TICK) commands[player].uses++;
        break;
    case Action::DetailDown:
        setDetailLevel(thisGame.detailLevel - 1);
        break;
    case Action::DetailUp:
        setDetailLevel(thisGame.detailLevel + 1);
        break;
    case Action::Mute:
        setSoundMuted(!soundMuted());
        break;
    case Action::VolumeDown:
        changeSoundVolume(-1);
        break;
    case Action::VolumeUp:
        changeSoundVolume(1);
        break;
    case Action::Pause:
        break;
    case Action::Help:
        held |= bitOf(row, code, player);
        break;
    case Action::FullScreen:
        if (fullScreenSwitch) fullScreenSwitch();
        break;
    default:
        held |= bitOf(row, code, player);
        steer(player, b.action);
        break;
    }
    return true;
}

bool releaseInput(Device device, int code, int padPlayer)
{
    const int row = find(device, code);
    if (row < 0) return false;
    release(row, code, playerOf(bindings[row], padPlayer));
    return true;
}

void releaseDevice(Device device, int player)
{
    for (int row = 0; row < static_cast<int>(std::size(bindings)); ++row) {
        const Binding& b = bindings[row];
        if (b.device != device) continue;
        for (int code : b.codes)
            if ((held & bitOf(row, code, player)).any()) release(row, code, player);
    }
}

void setPressTaker(bool (*taker)(int player, Action action))
{
    pressTaker = taker;
}

void setFullScreenSwitch(void (*flip)())
{
    fullScreenSwitch = flip;
}

void forgetHeldInputs()
{
    held.reset();
    commands = {};
}

PlayerCommand heldCommand(int player)
{
    return commands[player];
}

PlayerCommand takeCommand(int player)
{
    const PlayerCommand command = commands[player];
    commands[player].uses = 0;
    return command;
}

bool helpHeld()
{
    return heldFor(LEFT_PLAYER, Action::Help).any() || heldFor(RIGHT_PLAYER, Action::Help).any();
}

int capitalOf(int c)
{
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if (c >= 0xe0 && c <= 0xfe && c != 0xf7) return c - 0x20;  // Latin-1 small letters
    return c;
}

namespace {

bool isNumberRow(Place place)
{
    return place == Place::Nine || place == Place::Zero;
}

// The table as written above, before anything was bound into it.
const std::vector<Binding>& defaultBindings()
{
    static const std::vector<Binding> rows(std::begin(bindings), std::end(bindings));
    return rows;
}

// What rebind binds from: the layout's characters, read again from GLUT's keyboard and idle
// callbacks (watchKeymap) with no pointer of ours, and the players' own keys, set at start-up.
std::array<int, PLACE_COUNT> placeCharacters{};
std::vector<OwnKey> ownKeys;

bool isKey(Device d)
{
    return d == Device::Key || d == Device::SpecialKey;
}

bool sameRow(const Binding& a, const Binding& b)
{
    return a.device == b.device && a.codes[0] == b.codes[0] && a.codes[1] == b.codes[1];
}

// The row as the defaults, the layout and the players' own keys make it. A key no row may take
// has the codes -1.
Binding boundRow(int row)
{
    Binding b = defaultBindings()[row];
    if (!isKey(b.device)) return b;
    auto setKey = [&b](const BoundInput& key) {
        b.device = key.device;
        b.codes[0] = key.code;
        b.codes[1] = key.device == Device::Key ? capitalOf(key.code) : key.code;
    };
    for (const OwnKey& own : ownKeys) {
        if (own.action != b.action || (own.player != b.player && b.player != ANY_PLAYER)) continue;
        // The first key row of the action takes the player's own key, the others none.
        bool first = true;
        for (int r = 0; r < row; ++r) {
            const Binding& d = defaultBindings()[r];
            if (isKey(d.device) && d.action == b.action && d.player == b.player) first = false;
        }
        if (first)
            setKey(own.key);
        else
            b.codes[0] = b.codes[1] = -1;
        return b;
    }
    if (b.place != Place::Unplaced && placeCharacters[static_cast<int>(b.place)] > 0) {
        const int digit = b.codes[0];
        setKey({Device::Key, placeCharacters[static_cast<int>(b.place)]});
        // A key of the number row gives its digit with Shift where the layout puts another
        // character first (AZERTY's ç and à): both are that key.
        if (isNumberRow(b.place)) b.codes[1] = digit;
    }
    // A player's own key wins over a default that the layout happens to put on it.
    for (const OwnKey& own : ownKeys)
        if (own.key.device == b.device && own.key.code == b.codes[0]) b.codes[0] = b.codes[1] = -1;
    return b;
}

// Binds every row anew; a row whose key changes is let go first if it is held.
void rebind()
{
    for (int row = 0; row < static_cast<int>(std::size(bindings)); ++row) {
        const Binding next = boundRow(row);
        Binding& now = bindings[row];
        if (sameRow(now, next)) continue;
        for (int player : {LEFT_PLAYER, RIGHT_PLAYER})
            for (int code : now.codes)
                if ((held & bitOf(row, code, player)).any()) release(row, code, player);
        now = next;
    }
}

}  // namespace

void bindPlaces(const std::array<int, PLACE_COUNT>& characters)
{
    placeCharacters = characters;
    rebind();
}

void bindOwnKeys(const std::vector<OwnKey>& keys)
{
    ownKeys = keys;
    rebind();
}

std::vector<BoundInput> inputsFor(int player, Action action)
{
    std::vector<BoundInput> out;
    for (const Binding& b : bindings) {
        if (b.action != action || b.codes[0] < 0) continue;
        if (b.player != player && b.player != ANY_PLAYER && b.player != PAD_PLAYER) continue;
        for (int code : b.codes) {
            const BoundInput input{b.device, code};
            if (b.device == Device::Key && code != b.codes[0] && code == capitalOf(b.codes[0]))
                continue;  // a letter's capital is the same key
            if (isNumberRow(b.place) && code == b.codes[0] && code != b.codes[1])
                continue;  // a number key is named by its digit
            if (std::find(out.begin(), out.end(), input) == out.end()) out.push_back(input);
        }
    }
    return out;
}

bool actionOfKey(BoundInput key, int* player, Action* action)
{
    const int row = find(key.device, key.code);
    if (row < 0 || !isKey(key.device)) return false;
    *player = bindings[row].player;
    *action = bindings[row].action;
    return true;
}
