// The keyboard through the game's real callbacks (no windows: nothing is redisplayed): which
// key steers which bomb, and what a release does while other keys are still held.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/bomb.h"
#include "game/world.h"
#include "input/input.h"
#include "app/shell.h"
#include "audio/sound.h"
#include "draw/view.h"
#include "world_fixture.h"
#include "app/windows.h"

namespace {

class HeldKeys : public KeyboardWorld {
protected:
    void SetUp() override
    {
        KeyboardWorld::SetUp();
        forgetHeldInputs();
        leftWindow = rightWindow = 0;
    }
    void TearDown() override
    {
        forgetHeldInputs();
        KeyboardWorld::TearDown();
    }

    // Plays words such as "+w -a +Up -Left": + presses, - releases; arrows by name.
    static void play(const std::string& sequence)
    {
        std::istringstream words(sequence);
        std::string word;
        while (words >> word) {
            const bool down = word[0] == '+';
            const std::string name = word.substr(1);
            int arrow = -1;
            if (name == "Up") arrow = SPECIAL_UP;
            if (name == "Down") arrow = SPECIAL_DOWN;
            if (name == "Left") arrow = SPECIAL_LEFT;
            if (name == "Right") arrow = SPECIAL_RIGHT;
            if (arrow >= 0)
                (down ? special : specialUp)(arrow, 0, 0);
            else
                (down ? key : upKey)(static_cast<unsigned char>(name[0]), 0, 0);
        }
    }
};

constexpr int F = MOTION_FORWARD, B = MOTION_BACKWARD, L = MOTION_LEFT, R = MOTION_RIGHT;

TEST_F(HeldKeys, ReleasesGoOnInTheDirectionStillHeld)
{
    struct Case { const char* keys; int left, right; };
    const Case cases[] = {
        // one key at a time, as always
        {"+w", F, 0},
        {"+w -w", 0, 0},
        {"+a +w", F | L, 0},
        {"+Up +Right", 0, F | R},
        {"+Up +Right -Up", 0, R},
        // the newer key wins while both are held
        {"+w +s", B, 0},
        {"+a +d", R, 0},
        {"+Left +Right", 0, R},
        {"+Down +Up", 0, F},
        // releasing one of two opposite keys goes on in the held one's direction
        {"+a +d -a", R, 0},
        {"+a +d -d", L, 0},
        {"+w +s -w", B, 0},
        {"+w +s -s", F, 0},
        {"+Left +Right -Left", 0, R},
        {"+Left +Right -Right", 0, L},
        {"+Up +Down -Up", 0, B},
        {"+Up +Down -Down", 0, F},
        {"+a +d -a -d", 0, 0},
        {"+w +s -s -w", 0, 0},
        // walking and turning are apart: a release touches its own kind only
        {"+w +a +d -a", F | R, 0},
        {"+w +s +a -w", B | L, 0},
        // Shift changes the character between press and release: still the same key
        {"+W +s -S", F, 0},
        {"+A -a", 0, 0},
        // auto-repeat of the newer key while the older is held
        {"+a +d -d +d -d +d", R, 0},
        // the two players never touch each other's bomb
        {"+w +Up +s -w", B, F},
        {"+a +Right +Left -Right -a", 0, L},
        {"+Left +d -Left", R, 0},
        // keys that are no player's: nothing moves
        {"+x -x +1", 0, 0},
    };
    for (const Case& c : cases) {
        forgetHeldInputs();
        play(c.keys);
        EXPECT_EQ(heldCommand(LEFT_PLAYER).motion, c.left) << c.keys;
        EXPECT_EQ(heldCommand(RIGHT_PLAYER).motion, c.right) << c.keys;
    }
}

// While the computer drives a bomb, its player's keys still make their command (the tick leaves
// the walk and turn to the computer), so a player who takes over has it at once.
TEST_F(HeldKeys, KeysMakeTheirCommandWhileTheComputerDrives)
{
    bombOf(RIGHT_PLAYER)->robot = 1;
    play("+Left +Right -Right");
    EXPECT_EQ(heldCommand(RIGHT_PLAYER).motion, L);
    bombOf(RIGHT_PLAYER)->robot = 0;
}

}  // namespace

namespace {

// M mutes and unmutes, 9 and 0 step the volume within 0 to 100 (and unmute); the bombs do not
// notice.
TEST_F(HeldKeys, SoundKeysMuteAndStepTheVolume)
{
    setSoundVolume(20);
    setSoundMuted(false);
    struct Case { const char* keys; int volume; bool muted; };
    const Case cases[] = {
        {"+m -m", 20, true},  {"+M -M", 20, false}, {"+9 -9", 10, false}, {"+9 +9 +9", 0, false},
        {"+0", 10, false},    {"+m +0", 20, false}, {"+m +9", 10, false},
    };
    for (const Case& c : cases) {
        play(c.keys);
        EXPECT_EQ(soundVolume(), c.volume) << c.keys;
        EXPECT_EQ(soundMuted(), c.muted) << c.keys;
    }
    setSoundVolume(95);
    play("+0 +0");
    EXPECT_EQ(soundVolume(), 100);
    EXPECT_EQ(heldCommand(LEFT_PLAYER).motion | heldCommand(RIGHT_PLAYER).motion, 0);
    setSoundVolume(100);
    setSoundMuted(false);
}

}  // namespace
