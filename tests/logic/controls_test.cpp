// The controls file: a table of good and bad lines against the keys they leave bound and the
// messages they give; the file's path; and the keys by their place on the keyboard's layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bomb.h"
#include "audio/sound.h"
#include "input/controls.h"
#include "input/input.h"
#include "app/shell.h"
#include "draw/view.h"
#include "world_fixture.h"
#include "app/windows.h"

namespace {

// The keys of an action as the help shows them, joined by ", " (pad inputs left out).
std::string keysOf(int player, Action action)
{
    std::string out;
    for (const BoundInput& input : inputsFor(player, action)) {
        if (input.device == Device::Pad) continue;
        out += (out.empty() ? "" : ", ") + inputLabel(input);
    }
    return out;
}

class OwnKeys : public KeyboardWorld {
protected:
    void SetUp() override
    {
        KeyboardWorld::SetUp();
        forgetHeldInputs();
        leftWindow = rightWindow = 0;
    }
    void TearDown() override
    {
        bindOwnKeys({});
        bindPlaces({});
        forgetHeldInputs();
        KeyboardWorld::TearDown();
    }
};

constexpr int L = LEFT_PLAYER, R = RIGHT_PLAYER, BOTH = BOTH_PLAYERS;

TEST_F(OwnKeys, FileLinesAgainstTheKeysAndMessages)
{
    struct Bound { int player; Action action; const char* keys; };
    struct Case {
        const char* text;
        std::vector<std::string> messages;
        std::vector<Bound> bound;
    };
    const std::string keeps = " keeps its default key";
    const Case cases[] = {
        // no lines: the defaults
        {"", {},
         {{L, Action::WalkForward, "W"}, {L, Action::Use, "Q"}, {R, Action::Use, "\\, Right Ctrl"},
          {R, Action::WalkForward, "Up"}, {BOTH, Action::DetailUp, "+, ="},
          {BOTH, Action::DetailDown, "-, _"}, {BOTH, Action::Help, "F1"}}},
        // comments, blank lines, spaces, a DOS line end, names in any case
        {"# my keys\n\n   LEFT-Walk-Forward  =  i \r\n\t# more\n", {},
         {{L, Action::WalkForward, "I"}, {L, Action::WalkBackward, "S"}}},
        // named keys, F-keys, punctuation by character and by name, a capital letter
        {"right-use = control_l\ndetail-up = F5\ndetail-down = semicolon\nleft-use = E\n"
         "right-walk-back = =\nright-turn-left = Shift_R\nright-turn-right = space",
         {},
         {{R, Action::Use, "Left Ctrl"}, {BOTH, Action::DetailUp, "F5"},
          {BOTH, Action::DetailDown, ";"}, {L, Action::Use, "E"}, {R, Action::WalkBackward, "="},
          {R, Action::TurnLeft, "Right Shift"}, {R, Action::TurnRight, "Space"}}},
        // a letter of Latin-1, written in UTF-8
        {"left-use = \xc3\xa9", {}, {{L, Action::Use, "\xc9"}}},
        // keys swap between actions that both get one of their own
        {"left-use = w\nleft-walk-forward = q", {},
         {{L, Action::Use, "W"}, {L, Action::WalkForward, "Q"}}},
        {"left-walk-forward = Up\nright-walk-forward = w", {},
         {{L, Action::WalkForward, "Up"}, {R, Action::WalkForward, "W"}}},
        // a key that stays another action's
        {"left-use = w",
         {"controls:1: key \"w\" is already left-walk-forward's key; left-use" + keeps},
         {{L, Action::Use, "Q"}, {L, Action::WalkForward, "W"}}},
        {"left-use = F1", {"controls:1: key \"F1\" is already help's key; left-use" + keeps},
         {{L, Action::Use, "Q"}}},
        {"left-use = F11", {"controls:1: key \"F11\" is already full screen's key; left-use" + keeps},
         {{L, Action::Use, "Q"}}},
        {"right-use = Down",
         {"controls:1: key \"Down\" is already right-walk-back's key; right-use" + keeps},
         {{R, Action::Use, "\\, Right Ctrl"}}},
        // a bad line gives its action's key back, which takes it from a good line too
        {"left-use = w\nleft-walk-forward = banana",
         {"controls:1: key \"w\" is already left-walk-forward's key; left-use" + keeps,
          "controls:2: unknown key \"banana\"; left-walk-forward" + keeps},
         {{L, Action::Use, "Q"}, {L, Action::WalkForward, "W"}}},
        // lines that mean nothing
        {"jump = space\nleft-use w\nleft-use =\nleft-use = F13\nleft-use = F0\n= q",
         {"controls:1: unknown action \"jump\"", "controls:2: expected \"action = key\"",
          "controls:3: no key given; left-use" + keeps,
          "controls:4: unknown key \"F13\"; left-use" + keeps,
          "controls:5: unknown key \"F0\"; left-use" + keeps, "controls:6: unknown action \"\""},
         {{L, Action::Use, "Q"}}},
        // an action or a key twice: the first line holds
        {"left-use = e\nleft-use = r\nright-use = e",
         {"controls:2: left-use is bound already on line 1; the key of line 1 stays",
          "controls:3: key \"e\" is bound already on line 1; right-use" + keeps},
         {{L, Action::Use, "E"}, {R, Action::Use, "\\, Right Ctrl"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(applyControls(c.text, "controls"), c.messages);
        for (const Bound& b : c.bound) EXPECT_EQ(keysOf(b.player, b.action), b.keys);
    }
}

TEST_F(OwnKeys, TheFilesKeysDriveTheBombs)
{
    applyControls("left-use = w\nleft-walk-forward = q\nright-use = Control_L", "controls");
    key('Q', 0, 0);
    EXPECT_EQ(heldCommand(LEFT_PLAYER).motion, MOTION_FORWARD);
    upKey('q', 0, 0);
    EXPECT_EQ(heldCommand(LEFT_PLAYER).motion, 0);
    takeCommand(LEFT_PLAYER);
    key('w', 0, 0);
    EXPECT_EQ(takeCommand(LEFT_PLAYER), (PlayerCommand{0, 1})) << "w is the left player's use key";
    EXPECT_FALSE(pressInput(Device::SpecialKey, SPECIAL_CTRL_R)) << "Right Ctrl was replaced";
}

// The volume's 9 and 0 are keys of the number row: on AZERTY they give ç and à without Shift and
// the digits with it, and both turn the volume; the help names them by their digits, as the keys
// show them. On US they are the digits alone.
TEST_F(OwnKeys, TheVolumeKeysByTheirPlaceOnTheNumberRow)
{
    std::array<int, PLACE_COUNT> azerty{};
    azerty[static_cast<int>(Place::Nine)] = 0xe7;  // ç
    azerty[static_cast<int>(Place::Zero)] = 0xe0;  // à
    struct Case {
        const char* layout;
        std::array<int, PLACE_COUNT> places;
        unsigned char down, up;
    };
    const Case cases[] = {
        {"AZERTY without Shift", azerty, 0xe7, 0xe0},
        {"AZERTY with Shift", azerty, '9', '0'},
        {"US", {}, '9', '0'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        bindPlaces(c.places);
        setSoundMuted(false);
        setSoundVolume(50);
        key(c.down, 0, 0);
        upKey(c.down, 0, 0);
        EXPECT_EQ(soundVolume(), 50 - VOLUME_STEP);
        key(c.up, 0, 0);
        key(c.up, 0, 0);
        EXPECT_EQ(soundVolume(), 50 + VOLUME_STEP);
        EXPECT_EQ(keysOf(L, Action::VolumeDown), "9");
        EXPECT_EQ(keysOf(L, Action::VolumeUp), "0");
    }
    bindPlaces({});
    setSoundVolume(100);
}

TEST_F(OwnKeys, KeysByTheirPlaceOnTheLayout)
{
    // The characters of the French layout at the places of W, A, S, D, Q and backslash.
    std::array<int, PLACE_COUNT> azerty{};
    azerty[static_cast<int>(Place::W)] = 'z';
    azerty[static_cast<int>(Place::A)] = 'q';
    azerty[static_cast<int>(Place::S)] = 's';
    azerty[static_cast<int>(Place::D)] = 'd';
    azerty[static_cast<int>(Place::Q)] = 'a';
    azerty[static_cast<int>(Place::Backslash)] = '*';
    bindPlaces(azerty);
    EXPECT_EQ(keysOf(L, Action::WalkForward), "Z");
    EXPECT_EQ(keysOf(L, Action::TurnLeft), "Q");
    EXPECT_EQ(keysOf(L, Action::Use), "A");
    EXPECT_EQ(keysOf(R, Action::Use), "*, Right Ctrl");

    key('Z', 0, 0);
    key('q', 0, 0);
    EXPECT_EQ(heldCommand(LEFT_PLAYER).motion, MOTION_FORWARD | MOTION_LEFT);
    key('w', 0, 0);
    key('a', 0, 0);
    EXPECT_EQ(heldCommand(LEFT_PLAYER).motion, MOTION_FORWARD | MOTION_LEFT) << "w and a are no keys here";

    // Back to US while Z and Q are held: their keys' bindings changed, so they count as let go.
    bindPlaces({});
    EXPECT_EQ(heldCommand(LEFT_PLAYER).motion, 0);
    key('a', 0, 0);
    upKey('q', 0, 0);
    EXPECT_EQ(heldCommand(LEFT_PLAYER).motion, MOTION_LEFT) << "q is the left player's detonator again";
    EXPECT_EQ(keysOf(L, Action::WalkForward), "W");
    EXPECT_EQ(keysOf(R, Action::Use), "\\, Right Ctrl");

    // A place that gives no character the game can see keeps its US key.
    std::array<int, PLACE_COUNT> partial{};
    partial[static_cast<int>(Place::W)] = 'z';
    bindPlaces(partial);
    EXPECT_EQ(keysOf(L, Action::WalkForward), "Z");
    EXPECT_EQ(keysOf(L, Action::WalkBackward), "S");

    // A player's own key wins over a default that the layout puts on it.
    bindPlaces({});
    EXPECT_TRUE(applyControls("left-use = z", "controls").empty());
    bindPlaces(azerty);
    EXPECT_EQ(keysOf(L, Action::Use), "Z");
    EXPECT_EQ(keysOf(L, Action::WalkForward), "");
}

TEST(ControlsFile, PathFromTheEnvironment)
{
    struct Case { const char* xdg; const char* home; const char* path; };
    const Case cases[] = {
        {"/x/config", "/home/p", "/x/config/kablor/controls"},
        {nullptr, "/home/p", "/home/p/.config/kablor/controls"},
        {"", "/home/p", "/home/p/.config/kablor/controls"},
        {"relative/config", "/home/p", "/home/p/.config/kablor/controls"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(controlsPath(c.xdg, c.home), c.path) << (c.xdg ? c.xdg : "(unset)");
}

}  // namespace
