// input: the one table of player actions. Owns which key or controller input does what for which
// player (walk forward or back, turn left or right, use the carried detonator, detail down or
// up, mute, volume down or up, pause), which of those inputs are held right now, and how a press
// or a release moves the bombs: a release while the opposite input of that player is still held
// goes on in the held direction. The keyboard callbacks and the controllers both come through
// here; a screen other than play (the title) may take the players' presses instead of the bombs.
#pragma once

enum class Action {
    WalkForward, WalkBackward, TurnLeft, TurnRight, Use, DetailDown, DetailUp,
    Mute, VolumeDown, VolumeUp, Pause,
};

enum Player : int { LEFT_PLAYER = 0, RIGHT_PLAYER = 1 };

// Where an input comes from: a character key, a special key (GLUT's codes for the arrows), or a
// controller (the pad's own player comes with each press and release).
enum class Device { Key, SpecialKey, Pad };

// GLUT's special key codes for the arrows (the shell checks that they match).
enum : int { SPECIAL_LEFT = 100, SPECIAL_UP = 101, SPECIAL_RIGHT = 102, SPECIAL_DOWN = 103 };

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

// Forgets every held input without touching the bombs (a fresh start).
void forgetHeldInputs();
