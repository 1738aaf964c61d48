// Controllers: SDL's virtual controllers, attached in this process, drive the game's real tick
// (the idle callback, no windows): the table of pad inputs against the bombs' motion and
// actions, plugging in and out, the third pad waiting, the light bar and the rumble, and the
// game without SDL.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/ai.h"
#include "game/bomb.h"
#include "input/gamepad.h"
#include "input/input.h"
#include "game/object.h"
#include "game/world.h"
#include "app/shell.h"
#include "test_support.h"
#include "ui/screens.h"
#include "draw/view.h"
#include "world_fixture.h"
#include "app/windows.h"

namespace {

// A controller with every axis and button, as SDL's virtual joysticks make one.
class VirtualPad {
public:
    explicit VirtualPad(int axes = SDL_CONTROLLER_AXIS_MAX, int buttons = SDL_CONTROLLER_BUTTON_MAX)
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = static_cast<Uint16>(axes);
        desc.nbuttons = static_cast<Uint16>(buttons);
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        id = SDL_JoystickInstanceID(joystick);
    }
    ~VirtualPad() { unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void axis(SDL_GameControllerAxis a, int value)
    {
        SDL_JoystickSetVirtualAxis(joystick, a, static_cast<Sint16>(value));
    }
    void button(SDL_GameControllerButton b, bool down)
    {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
    }
    void unplug()
    {
        if (!joystick) return;
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }

    SDL_JoystickID id = -1;

private:
    SDL_Joystick* joystick = nullptr;
};

class Gamepads : public KeyboardWorld {
protected:
    void SetUp() override
    {
        KeyboardWorld::SetUp();
        forgetHeldInputs();
        leftWindow = rightWindow = 0;
        ASSERT_TRUE(startGamepads());
        watchPadFeedback([this](const char* what, int player) {
            feedback.emplace_back(what, player);
        });
    }
    void TearDown() override
    {
        startScreens(false);
        wireGame();  // the game's own press takers again
        for (Bomb* bomb : world().bombs) resetAI(bomb);  // a game from the title plans routes
        watchPadFeedback({});
        stopGamepads();
        forgetHeldInputs();
        KeyboardWorld::TearDown();
    }
    // One real game tick, 5 ms after the previous one.
    void tick()
    {
        clock.now += 5;
        idle();
    }

    TestClock clock;
    std::vector<std::pair<std::string, int>> feedback;
};

constexpr int F = MOTION_FORWARD, B = MOTION_BACKWARD, L = MOTION_LEFT, R = MOTION_RIGHT;
constexpr auto X = SDL_CONTROLLER_AXIS_LEFTX;
constexpr auto Y = SDL_CONTROLLER_AXIS_LEFTY;

TEST_F(Gamepads, StickAndDpadSteerLikeTheKeys)
{
    VirtualPad pad;
    tick();
    ASSERT_EQ(padOfPlayer(LEFT_PLAYER), pad.id);

    // Each step sets one stick axis (value) or one D-pad button (1 down, 0 up), then ticks.
    struct Step { int control; int value; int motion; };
    constexpr int AX = 100, AY = 101;  // the stick's axes, apart from the buttons
    constexpr int UP = SDL_CONTROLLER_BUTTON_DPAD_UP, DOWN = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    constexpr int LEFT = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    constexpr int RIGHT = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    struct Case { const char* what; std::vector<Step> steps; };
    const Case cases[] = {
        {"stick up walks, centre stops", {{AY, -30000, F}, {AY, 0, 0}}},
        {"stick down walks backward", {{AY, 32767, B}, {AY, 0, 0}}},
        {"stick left and right turn", {{AX, -20000, L}, {AX, 20000, R}, {AX, 0, 0}}},
        {"inside the dead zone nothing moves", {{AY, -12000, 0}, {AX, 16000, 0}, {AY, 9000, 0}}},
        {"hysteresis: pushed, eased back inside the push line, still walking",
         {{AY, -17000, F}, {AY, -9000, F}, {AY, -17000, F}, {AY, -8000, 0}}},
        {"diagonal walks and turns", {{AY, -23000, F}, {AX, 23000, F | R}, {AY, 0, R}, {AX, 0, 0}}},
        {"D-pad", {{UP, 1, F}, {LEFT, 1, F | L}, {UP, 0, L}, {LEFT, 0, 0}}},
        {"D-pad opposite held: the release goes on the held way",
         {{LEFT, 1, L}, {RIGHT, 1, R}, {LEFT, 0, R}, {RIGHT, 0, 0}}},
        {"stick and D-pad the same way: letting one go keeps walking",
         {{AY, -30000, F}, {UP, 1, F}, {AY, 0, F}, {UP, 0, 0}}},
        {"stick and D-pad against each other", {{UP, 1, F}, {AY, 30000, B}, {AY, 0, F}, {UP, 0, 0}}},
        {"D-pad down, stick flicked across", {{DOWN, 1, B}, {AX, -30000, B | L}, {AX, 30000, B | R},
                                              {DOWN, 0, R}, {AX, 0, 0}}},
    };
    for (const Case& c : cases) {
        for (const Step& s : c.steps) {
            if (s.control == AX || s.control == AY)
                pad.axis(s.control == AX ? X : Y, s.value);
            else
                pad.button(static_cast<SDL_GameControllerButton>(s.control), s.value != 0);
            tick();
            EXPECT_EQ(bombOf(LEFT_PLAYER)->motion & (F | B | L | R), s.motion)
                << c.what << ", after control " << s.control << " = " << s.value;
        }
        EXPECT_EQ(bombOf(RIGHT_PLAYER)->motion, 0) << c.what;
    }
}

TEST_F(Gamepads, ButtonsUseTheDetonatorAndChangeTheDetail)
{
    struct Used : Object {
        int uses = 0;
        Used() { use = [](Object* o) { static_cast<Used*>(o)->uses++; }; }
    };
    VirtualPad left, right;
    tick();
    ASSERT_EQ(padOfPlayer(RIGHT_PLAYER), right.id);
    const auto press = [this](VirtualPad& pad, SDL_GameControllerButton b) {
        pad.button(b, true);
        tick();
        pad.button(b, false);
        tick();
    };

    press(right, SDL_CONTROLLER_BUTTON_A);  // an empty hand: nothing happens
    Used detonator;
    bombOf(RIGHT_PLAYER)->leftHand = &detonator;
    press(right, SDL_CONTROLLER_BUTTON_A);
    press(left, SDL_CONTROLLER_BUTTON_A);  // the other player's South: not this bomb
    press(right, SDL_CONTROLLER_BUTTON_START);
    bombOf(RIGHT_PLAYER)->leftHand = nullptr;
    EXPECT_EQ(detonator.uses, 1);

    const std::pair<int, int> limits[] = {{2, 2}, {1, 2}, {0, 1}};  // from, after the right shoulder
    for (auto [from, up] : limits) {
        thisGame.detailLevel = from;
        press(left, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        EXPECT_EQ(thisGame.detailLevel, up) << "from " << from;
        press(right, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
        EXPECT_EQ(thisGame.detailLevel, up - 1) << "from " << from;
        press(right, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
        EXPECT_EQ(thisGame.detailLevel, std::max(up - 2, 0)) << "from " << from;
    }
    EXPECT_EQ(bombOf(LEFT_PLAYER)->motion | bombOf(RIGHT_PLAYER)->motion, 0) << "buttons never steer";
}

TEST_F(Gamepads, ChooseOnTheTitleScreenAndPause)
{
    VirtualPad left, right;
    tick();
    ASSERT_EQ(padOfPlayer(RIGHT_PLAYER), right.id);
    const auto press = [this](VirtualPad& pad, SDL_GameControllerButton b) {
        pad.button(b, true);
        tick();
        pad.button(b, false);
        tick();
    };
    startScreens(true);
    right.axis(Y, 30000);  // the stick down: the right player's cursor to the colour
    tick();
    right.axis(Y, 0);
    tick();
    press(right, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);  // azure, past the left player's cardinal
    press(left, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);   // against the computer
    press(left, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);   // the computer against itself
    press(left, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(left, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(left, SDL_CONTROLLER_BUTTON_DPAD_LEFT);    // hard -> medium
    EXPECT_EQ(titleRow(RIGHT_PLAYER), ROW_COLOR);
    EXPECT_EQ(titleRow(LEFT_PLAYER), ROW_DIFFICULTY);
    EXPECT_EQ(bombOf(LEFT_PLAYER)->motion | bombOf(RIGHT_PLAYER)->motion, 0) << "the title's inputs never steer";

    feedback.clear();
    press(right, SDL_CONTROLLER_BUTTON_A);  // South starts the game
    ASSERT_EQ(screen(), Screen::Play);
    const std::vector<std::pair<std::string, int>> lit{{"light", LEFT_PLAYER}, {"light", RIGHT_PLAYER}};
    EXPECT_EQ(feedback, lit) << "both pads light up in the colours chosen";
    EXPECT_EQ(thisGame.players, 0);
    EXPECT_EQ(thisGame.leftColor, CARDINAL);
    EXPECT_EQ(thisGame.rightColor, LIME);
    EXPECT_EQ(bombOf(RIGHT_PLAYER)->color, LIME);
    EXPECT_EQ(thisGame.leftDifficulty, MEDIUM);
    EXPECT_EQ(bombOf(LEFT_PLAYER)->robot + bombOf(RIGHT_PLAYER)->robot, 2);

    // Start pauses the game for both players, and either pad's Start goes on.
    press(left, SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(screen(), Screen::Paused);
    EXPECT_TRUE(gameClockPaused());
    press(right, SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(screen(), Screen::Play);
    EXPECT_FALSE(gameClockPaused());
}

TEST_F(Gamepads, PluggingInAndOutDuringPlay)
{
    auto first = std::make_unique<VirtualPad>();
    auto second = std::make_unique<VirtualPad>();
    auto third = std::make_unique<VirtualPad>();
    tick();  // three announced in the same tick: taken in the order they came
    EXPECT_EQ(padOfPlayer(LEFT_PLAYER), first->id);
    EXPECT_EQ(padOfPlayer(RIGHT_PLAYER), second->id);
    EXPECT_EQ(waitingPads(), 1);
    EXPECT_EQ(feedback, (decltype(feedback){{"light", LEFT_PLAYER}, {"light", RIGHT_PLAYER}}));

    // The waiting pad steers nothing.
    third->button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    tick();
    EXPECT_EQ(bombOf(LEFT_PLAYER)->motion, 0);

    // Unplugged while walking and turning: the bomb stops at once, and the waiting pad takes
    // the slot with what it holds.
    first->axis(Y, -30000);
    first->axis(X, 30000);
    tick();
    ASSERT_EQ(bombOf(LEFT_PLAYER)->motion, F | R);
    first->unplug();
    tick();
    EXPECT_EQ(padOfPlayer(LEFT_PLAYER), third->id);
    EXPECT_EQ(waitingPads(), 0);
    EXPECT_EQ(bombOf(LEFT_PLAYER)->motion, L);
    third->button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    tick();
    EXPECT_EQ(bombOf(LEFT_PLAYER)->motion, 0);

    // Unplugged with nobody waiting: the slot stays free for the next pad.
    second->axis(Y, 30000);
    tick();
    ASSERT_EQ(bombOf(RIGHT_PLAYER)->motion, B);
    second.reset();
    tick();
    EXPECT_EQ(bombOf(RIGHT_PLAYER)->motion, 0);
    EXPECT_EQ(padOfPlayer(RIGHT_PLAYER), -1);
    first = std::make_unique<VirtualPad>();  // plugged back in
    tick();
    EXPECT_EQ(padOfPlayer(RIGHT_PLAYER), first->id);
    first->axis(Y, -30000);
    tick();
    EXPECT_EQ(bombOf(RIGHT_PLAYER)->motion, F);
    EXPECT_EQ(bombOf(LEFT_PLAYER)->motion, 0);

    // The player's key still held when the pad goes: the key's direction goes on.
    key('a', 0, 0);
    third->button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    tick();
    ASSERT_EQ(bombOf(LEFT_PLAYER)->motion, R);
    third.reset();
    tick();
    EXPECT_EQ(bombOf(LEFT_PLAYER)->motion, L);
    upKey('a', 0, 0);
}

TEST_F(Gamepads, FloodsAndQuickPlugging)
{
    // Plugged and unplugged many times within one tick, and a flood of stick events.
    for (int i = 0; i < 40; ++i) VirtualPad flicker;
    VirtualPad pad;
    for (int i = 0; i < 5000; ++i) {
        pad.axis(Y, i % 2 ? -32768 : 32767);
        SDL_JoystickUpdate();
    }
    pad.axis(Y, -32768);
    tick();
    EXPECT_EQ(padOfPlayer(LEFT_PLAYER), pad.id);
    EXPECT_EQ(padOfPlayer(RIGHT_PLAYER), -1);
    EXPECT_EQ(waitingPads(), 0);
    EXPECT_EQ(bombOf(LEFT_PLAYER)->motion, F);

    // A pad with a stick and one button only: it takes the free slot and steers with what it has.
    VirtualPad sparse(2, 1);
    tick();
    EXPECT_EQ(padOfPlayer(RIGHT_PLAYER), sparse.id);
    sparse.axis(X, -30000);
    sparse.button(SDL_CONTROLLER_BUTTON_A, true);
    sparse.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);  // it has none: nothing
    tick();
    EXPECT_EQ(bombOf(RIGHT_PLAYER)->motion, L);
    EXPECT_EQ(bombOf(LEFT_PLAYER)->motion, F);
}

TEST_F(Gamepads, RumblesOnceWhenItsBombBlowsUp)
{
    VirtualPad pad;
    tick();
    feedback.clear();
    tick();
    blowUp(bombOf(LEFT_PLAYER), false, BlastCause::Detonator);
    tick();
    tick();
    blowUp(bombOf(RIGHT_PLAYER), false, BlastCause::Detonator);  // no pad on the right: nothing to rumble
    tick();
    EXPECT_EQ(feedback, (decltype(feedback){{"rumble", LEFT_PLAYER}}));
    clearMaze();
}

using NoGamepads = KeyboardWorld;

TEST_F(NoGamepads, WithoutSdlTheGamePlaysAsBefore)
{
    forgetHeldInputs();
    leftWindow = rightWindow = 0;
    EXPECT_FALSE(startGamepads([](std::uint32_t) { return -1; }));
    TestClock clock;
    key('w', 0, 0);
    for (int i = 1; i <= 20; ++i) {
        clock.now = 5 * i;
        idle();
    }
    EXPECT_EQ(bombOf(LEFT_PLAYER)->motion, F);
    EXPECT_LT(bombOf(LEFT_PLAYER)->z, 193.75f) << "walked north from home";
    EXPECT_EQ(padOfPlayer(LEFT_PLAYER), -1);
    upKey('w', 0, 0);
    EXPECT_EQ(heldCommand(LEFT_PLAYER).motion, 0);
    stopGamepads();
}

}  // namespace
