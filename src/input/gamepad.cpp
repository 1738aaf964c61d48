#include "input/gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "input/input.h"
#include "base/options.h"

namespace {

// The stick counts as pushed past half way and as let go again below a quarter, so a stick
// resting near the centre, or hovering at the threshold, never jitters the bomb.
constexpr int STICK_PUSH = 16384;
constexpr int STICK_LET_GO = 8192;

// A short, strong rumble when the bomb blows up.
constexpr Uint16 RUMBLE_LOW = 0xC000;
constexpr Uint16 RUMBLE_HIGH = 0xFFFF;
constexpr Uint32 RUMBLE_MILLIS = 400;

constexpr int EVENT_BATCH = 64;

struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    int stickX = 0;  // -1 left, 0 centre, 1 right, after the hysteresis
    int stickY = 0;  // -1 up, 0 centre, 1 down
    unsigned pressed = 0;  // the PadInputs held, one bit each
};

// The pads: pumped each pass of GLUT's idle callback and let go by the atexit handler
// closeAtExit; neither carries a pointer of ours.
bool started = false;
Pad slots[2];
std::vector<Pad> waiting;  // in the order they were connected
// Empty in the game; a test listens here (watchPadFeedback) to the lights and rumbles that the
// idle callback's pass sets off.
std::function<void(const char*, int)> observer;

void tell(const char* what, int player)
{
    if (observer) observer(what, player);
}

// Presses or lets go one input of a slot's pad; only changes reach the table.
void setInput(int player, PadInput input, bool down)
{
    Pad& pad = slots[player];
    const unsigned bit = 1u << input;
    if (((pad.pressed & bit) != 0) == down) return;
    pad.pressed ^= bit;
    if (down)
        pressInput(Device::Pad, input, player);
    else
        releaseInput(Device::Pad, input, player);
}

// One stick axis through the dead zone and the hysteresis: -1, 0 or 1.
int stickDirection(int previous, int value)
{
    if (previous > 0 && value >= STICK_LET_GO) return 1;
    if (previous < 0 && value <= -STICK_LET_GO) return -1;
    if (value > STICK_PUSH) return 1;
    if (value < -STICK_PUSH) return -1;
    return 0;
}

void moveStick(int player, SDL_GameControllerAxis axis, int value)
{
    Pad& pad = slots[player];
    const bool across = axis == SDL_CONTROLLER_AXIS_LEFTX;
    int& direction = across ? pad.stickX : pad.stickY;
    direction = stickDirection(direction, value);
    const PadInput negative = across ? PAD_STICK_LEFT : PAD_STICK_UP;
    const PadInput positive = across ? PAD_STICK_RIGHT : PAD_STICK_DOWN;
    // Let go first, so that a stick flicked across goes straight to the other direction.
    if (direction <= 0) setInput(player, positive, false);
    if (direction >= 0) setInput(player, negative, false);
    if (direction != 0) setInput(player, direction < 0 ? negative : positive, true);
}

bool padInputOf(Uint8 button, PadInput* input)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: *input = PAD_DPAD_UP; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: *input = PAD_DPAD_DOWN; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: *input = PAD_DPAD_LEFT; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: *input = PAD_DPAD_RIGHT; return true;
    case SDL_CONTROLLER_BUTTON_A: *input = PAD_SOUTH; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: *input = PAD_LEFT_SHOULDER; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: *input = PAD_RIGHT_SHOULDER; return true;
    case SDL_CONTROLLER_BUTTON_START: *input = PAD_START; return true;
    default: return false;  // the rest do nothing
    }
}

int slotOf(SDL_JoystickID id)
{
    for (int player : {LEFT_PLAYER, RIGHT_PLAYER})
        if (slots[player].controller && slots[player].id == id) return player;
    return -1;
}

Uint8 channel(float c)
{
    return static_cast<Uint8>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The pad of `player` lights up in the player's colour.
void light(int player)
{
    const Color& color = player == LEFT_PLAYER ? thisGame.leftColor : thisGame.rightColor;
    tell("light", player);
    SDL_GameControllerSetLED(slots[player].controller, channel(color[0]), channel(color[1]),
                             channel(color[2]));
}

// A pad takes a free slot: it lights up in the player's colour and whatever it already holds
// of the stick and the D-pad steers at once (the buttons act on their next press).
void seat(int player, Pad pad)
{
    pad.stickX = pad.stickY = 0;
    pad.pressed = 0;
    slots[player] = pad;
    SDL_GameControllerSetPlayerIndex(pad.controller, player);
    light(player);
    moveStick(player, SDL_CONTROLLER_AXIS_LEFTX,
              SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX));
    moveStick(player, SDL_CONTROLLER_AXIS_LEFTY,
              SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY));
    for (Uint8 button : {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                         SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT}) {
        PadInput input;
        if (padInputOf(button, &input) &&
            SDL_GameControllerGetButton(pad.controller, static_cast<SDL_GameControllerButton>(button)))
            setInput(player, input, true);
    }
}

void attach(int deviceIndex)
{
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;  // gone again already, or not a controller after all
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    const bool known = slotOf(id) >= 0 || std::any_of(waiting.begin(), waiting.end(),
                                                      [id](const Pad& p) { return p.id == id; });
    if (known || id < 0) {
        SDL_GameControllerClose(controller);  // announced twice: drop the second hold on it
        return;
    }
    Pad pad;
    pad.controller = controller;
    pad.id = id;
    for (int player : {LEFT_PLAYER, RIGHT_PLAYER}) {
        if (!slots[player].controller) {
            seat(player, pad);
            return;
        }
    }
    waiting.push_back(pad);
}

// Empties a player's slot: the bomb lets go of everything the pad held.
void unseat(int player)
{
    Pad& pad = slots[player];
    releaseDevice(Device::Pad, player);
    SDL_GameControllerClose(pad.controller);
    pad = Pad();
}

void detach(SDL_JoystickID id)
{
    const int player = slotOf(id);
    if (player >= 0) {
        unseat(player);
        if (!waiting.empty()) {
            const Pad next = waiting.front();
            waiting.erase(waiting.begin());
            seat(player, next);
        }
        return;
    }
    const auto found = std::find_if(waiting.begin(), waiting.end(),
                                    [id](const Pad& p) { return p.id == id; });
    if (found != waiting.end()) {
        SDL_GameControllerClose(found->controller);
        waiting.erase(found);
    }
}

void handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        attach(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        detach(event.cdevice.which);
        break;
    case SDL_CONTROLLERAXISMOTION: {
        const int player = slotOf(event.caxis.which);
        const auto axis = static_cast<SDL_GameControllerAxis>(event.caxis.axis);
        if (player >= 0 && (axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_LEFTY))
            moveStick(player, axis, event.caxis.value);
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const int player = slotOf(event.cbutton.which);
        PadInput input;
        if (player >= 0 && padInputOf(event.cbutton.button, &input))
            setInput(player, input, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    }
    default:
        break;
    }
}

// At the game's end SDL lets go of the pads itself: a rumble still running stops with it.
void closeAtExit()
{
    if (!started) return;
    for (Pad& pad : slots) pad = Pad();
    waiting.clear();
    SDL_Quit();
    started = false;
}

}  // namespace

bool startGamepads(int (*initSdl)(std::uint32_t))
{
    if (started) return true;
    // The windows belong to GLUT, so SDL never has the focus; and Ctrl-C and kill must go on
    // ending the game, not turn into SDL quit events nobody reads.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if ((initSdl ? initSdl : SDL_Init)(SDL_INIT_GAMECONTROLLER) != 0) {
        SDL_ClearError();
        return false;
    }
    static const bool closing = std::atexit(closeAtExit) == 0;
    (void)closing;
    started = true;
    return true;
}

void stopGamepads()
{
    if (!started) return;
    for (int player : {LEFT_PLAYER, RIGHT_PLAYER})
        if (slots[player].controller) unseat(player);
    for (Pad& pad : waiting) SDL_GameControllerClose(pad.controller);
    waiting.clear();
    waiting.shrink_to_fit();
    SDL_Quit();
    started = false;
}

void pumpGamepads()
{
    if (!started) return;
    SDL_PumpEvents();
    SDL_Event events[EVENT_BATCH];
    int count;
    while ((count = SDL_PeepEvents(events, EVENT_BATCH, SDL_GETEVENT, SDL_FIRSTEVENT,
                                   SDL_LASTEVENT)) > 0) {
        for (int i = 0; i < count; ++i) handle(events[i]);
    }
}

void rumbleAtBlasts(const std::vector<RoundBlast>& blasts)
{
    if (!started) return;
    for (const RoundBlast& blast : blasts) {
        const Pad& pad = slots[blast.player == RIGHT_PLAYER ? RIGHT_PLAYER : LEFT_PLAYER];
        if (!pad.controller) continue;
        tell("rumble", blast.player);
        SDL_GameControllerRumble(pad.controller, RUMBLE_LOW, RUMBLE_HIGH, RUMBLE_MILLIS);
    }
}

void lightPads()
{
    if (!started) return;
    for (int player : {LEFT_PLAYER, RIGHT_PLAYER})
        if (slots[player].controller) light(player);
}

int padOfPlayer(int player)
{
    if (player != LEFT_PLAYER && player != RIGHT_PLAYER) return -1;
    return slots[player].controller ? slots[player].id : -1;
}

int waitingPads()
{
    return static_cast<int>(waiting.size());
}

void watchPadFeedback(std::function<void(const char* what, int player)> watcher)
{
    observer = std::move(watcher);
}
