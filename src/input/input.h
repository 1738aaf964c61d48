// input: the one table of player actions. Owns which key or controller input does what for which
// player (walk forward or back, turn left or right, use the carried detonator, detail down or
// up, mute, volume down or up, pause, help, full screen), which of those inputs are held right
// now, and the command each player's inputs make for the next tick (game/command.h): a release
// while the opposite input of that player is still held goes on in the held direction. The
// keyboard callbacks and the controllers both come through here; a screen other than play (the
// title) may take the players' presses instead of the bombs. The default letter keys and the
// volume's 9 and 0 are named by their place on a US keyboard; the characters they give on the
// keyboard's own layout, and the players' own keys, are handed in from outside (the table knows
// nothing of X or files).
#pragma once

#include <array>
#include <vector>

#include "base/player.h"
#include "game/command.h"

enum class Action {
    WalkForward, WalkBackward, TurnLeft, TurnRight, Use, DetailDown, DetailUp,
    Mute, VolumeDown, VolumeUp, Pause, Help, FullScreen,
};

// The player of an action that is both players' (the detail level, the help).
constexpr int BOTH_PLAYERS = -2;

// Where an input comes from: a character key, a special key (GLUT's codes for the arrows), or a
// controller (the pad's own player comes with each press and release).
enum class Device { Key, SpecialKey, Pad };

// GLUT's special key codes for the arrows (the shell checks that they match).
enum : int { SPECIAL_LEFT = 100, SPECIAL_UP = 101, SPECIAL_RIGHT = 102, SPECIAL_DOWN = 103 };
// More of GLUT's special key codes: F1 (F2 to F12 follow it), the keys with no character, and
// the modifier keys (freeglut reports them as special keys).
enum : int {
    SPECIAL_F1 = 1, SPECIAL_F11 = 11, SPECIAL_F12 = 12,
    SPECIAL_PAGE_UP = 104, SPECIAL_PAGE_DOWN = 105, SPECIAL_HOME = 106, SPECIAL_END = 107,
    SPECIAL_INSERT = 108,
    SPECIAL_SHIFT_L = 112, SPECIAL_SHIFT_R = 113, SPECIAL_CTRL_L = 114, SPECIAL_CTRL_R = 115,
    SPECIAL_ALT_L = 116, SPECIAL_ALT_R = 117, SPECIAL_SUPER_L = 118, SPECIAL_SUPER_R = 119,
};

// The places on a US keyboard that the default letter keys, and the volume's number keys, are
// named by.
enum class Place : int { Unplaced, W, A, S, D, Q, Backslash, Nine, Zero };
constexpr int PLACE_COUNT = 9;

// A controller's inputs as the table knows them; the stick's four directions are inputs of
// their own, apart from the D-pad's.
enum PadInput : int {
    PAD_STICK_UP, PAD_STICK_DOWN, PAD_STICK_LEFT, PAD_STICK_RIGHT,
    PAD_DPAD_UP, PAD_DPAD_DOWN, PAD_DPAD_LEFT, PAD_DPAD_RIGHT,
    PAD_SOUTH, PAD_LEFT_SHOULDER, PAD_RIGHT_SHOULDER, PAD_START,
};

// One input pressed or released. `padPlayer` names the player of a controller input and is
// ignored for keys. Returns whether the table knows the input.
bool pressInput(Device device, int code, int padPlayer = LEFT_PLAYER);
bool releaseInput(Device device, int code, int padPlayer = LEFT_PLAYER);

// Releases every input of `device` that `player` holds, as if each were let go (a controller
// unplugged).
void releaseDevice(Device device, int player);

// Hands every press to `taker` first (with the player it belongs to; the shared ones come as the
// left player's); when it returns true the press is taken and the table does nothing more with
// it. Pause has no action of the table's own: only a taker acts on it. Null takes nothing.
void setPressTaker(bool (*taker)(int player, Action action));

// What the full-screen key does: the windows are the shell's, so it hands the switch in. Null
// does nothing.
void setFullScreenSwitch(void (*flip)());

// Forgets every held input and every press not yet handed to the tick (a fresh start, a pause):
// the next commands hold nothing.
void forgetHeldInputs();

// The command `player`'s inputs make now: the walk and turn held and the use presses since the
// last takeCommand (at most MAX_USES_PER_TICK).
PlayerCommand heldCommand(int player);
// The same, handed to the tick: the presses are counted from nothing again.
PlayerCommand takeCommand(int player);

// Whether the help key is held now.
bool helpHeld();

// The character the key at each place gives without Shift on the keyboard's layout (indexed by
// Place), 0 where it gives none that the keyboard callbacks can see: that place keeps its US
// character. A letter's capital is bound with it. A key held while its binding changes counts
// as let go.
void bindPlaces(const std::array<int, PLACE_COUNT>& characters);

// One input of the table: a character (a letter as its small letter), a special key, or a pad
// input.
struct BoundInput {
    Device device;
    int code;
    bool operator==(const BoundInput& o) const { return device == o.device && code == o.code; }
};

// The players' own keys: each replaces every default key of its player's action (player is
// BOTH_PLAYERS for a shared action). An empty list puts the default keys back.
struct OwnKey {
    int player;
    Action action;
    BoundInput key;
};
void bindOwnKeys(const std::vector<OwnKey>& keys);

// The inputs that do `action` for `player` as bound now, the table's rows in order (keys, then
// pad inputs); a shared action's inputs are both players'.
std::vector<BoundInput> inputsFor(int player, Action action);

// Which player's action a key does now; false when the key is free.
bool actionOfKey(BoundInput key, int* player, Action* action);

// A key's character pair: a Latin-1 letter with its capital, any other character alone.
int capitalOf(int character);
