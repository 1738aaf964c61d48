// The screens around play, driven through the table of player actions and the main loop's pass
// (runScreens) on a world made by createWorld, with the game's clock set by hand: choosing the
// game on the title screen, the command line skipping it, the pause holding the game still, and
// a match won at its goal going back to the title screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/ai.h"
#include "game/bomb.h"
#include "base/clock.h"
#include "game/explosion.h"
#include "input/input.h"
#include "game/maze.h"
#include "game/object.h"
#include "game/objectowner.h"
#include "base/keptsettings.h"
#include "base/options.h"
#include "test_support.h"
#include "ui/screens.h"
#include "game/round.h"
#include "game/sight.h"
#include "app/shell.h"

namespace {

int colorIndex(const char* word)
{
    for (int i = 0; i < COLOR_COUNT; ++i)
        if (std::string(namedColors[i].word) == word) return i;
    return -1;
}

// Something in a hand that counts its uses.
struct Used : Object {
    int uses = 0;
    Used() { use = [](Object* o) { static_cast<Used*>(o)->uses++; }; }
};

class Screens : public ::testing::Test {
protected:
    Game savedGame = thisGame;
    TestClock clock;
    CueRecorder cues;
    int lastTime = 0;

    void SetUp() override
    {
        thisGame.players = 2;
        clock.now = 1000;
        lastTime = clock.now;
        createWorld();
        forgetHeldInputs();
    }

    void TearDown() override
    {
        startScreens(false);
        wireGame();  // the game's own press takers again
        setNetworkStarter(nullptr);
        forgetHeldInputs();
        for (Bomb*& bomb : world().bombs) {
            resetAI(bomb);
            homeBomb(bomb);
            freeBomb(bomb);
            bomb = nullptr;
        }
        RemoveObjects(world().maze);
        while (world().maze->head) destroyObject(world().maze->head);
        DeleteMaze(world().maze);
        world().maze = nullptr;
        world().inReset = 0;
        world().roundDrawn = 0;
        world().currentWallHeight = 8.0f;
        world().lScore = world().rScore = 0;
        world().lCameraReset = world().rCameraReset = 1;
        thisGame = savedGame;
    }

    // Key presses and releases as the keyboard callbacks hand them on: characters, and the
    // arrows as special keys.
    static void tap(int key, Device device = Device::Key)
    {
        pressInput(device, key);
        releaseInput(device, key);
    }

    // The main loop for `millis` of the clock, a pass every 20 ms, with `eachFrame` after each
    // pass as the drawing would follow it.
    void run(int millis, const std::function<void()>& eachFrame = {})
    {
        for (int t = 0; t < millis; t += 20) {
            clock.now += 20;
            const int now = gameClock();
            runScreens(lastTime, now, {takeCommand(LEFT_PLAYER), takeCommand(RIGHT_PLAYER)});
            lastTime = now;
            if (eachFrame) eachFrame();
        }
    }
};

TEST_F(Screens, KeysChooseTheGameOnTheTitleScreen)
{
    startScreens(true);
    ASSERT_EQ(screen(), Screen::Title);
    EXPECT_EQ(titleRowText(ROW_MODE, LEFT_PLAYER), "Play: Two players");
    EXPECT_EQ(titleRowText(ROW_COLOR, LEFT_PLAYER), "Your colour: Cardinal");
    EXPECT_EQ(titleRowText(ROW_COLOR, RIGHT_PLAYER), "Your colour: Azure");
    EXPECT_EQ(titleRowText(ROW_DIFFICULTY, RIGHT_PLAYER), "Computer: Hard");
    EXPECT_EQ(titleRowText(ROW_GOAL, LEFT_PLAYER), "First to: Endless");

    tap('d');                                   // left: the way to play, one on
    tap('s');                                   // left: down to the colour
    tap('D');                                   // cardinal -> lime
    tap(SPECIAL_DOWN, Device::SpecialKey);      // right: down to the colour
    tap(SPECIAL_LEFT, Device::SpecialKey);      // azure -> lemon
    tap(SPECIAL_DOWN, Device::SpecialKey);      // right: the difficulty
    tap(SPECIAL_RIGHT, Device::SpecialKey);     // hard -> easy
    tap('s');
    tap('s');                                   // left: the goal
    tap('d');                                   // endless -> 3
    EXPECT_EQ(titleRow(LEFT_PLAYER), ROW_GOAL);
    EXPECT_EQ(titleRow(RIGHT_PLAYER), ROW_DIFFICULTY);
    EXPECT_EQ(titleRowText(ROW_MODE, RIGHT_PLAYER), "Play: Against the computer");
    EXPECT_EQ(titleRowText(ROW_COLOR, LEFT_PLAYER), "Your colour: Lime");
    EXPECT_EQ(titleRowText(ROW_COLOR, RIGHT_PLAYER), "Computer's colour: Lemon");
    EXPECT_EQ(titleRowText(ROW_GOAL, RIGHT_PLAYER), "First to: 3 points");
    EXPECT_EQ(bombOf(LEFT_PLAYER)->motion | bombOf(RIGHT_PLAYER)->motion, 0) << "the title's keys never steer";

    tap('q');
    ASSERT_EQ(screen(), Screen::Play);
    EXPECT_EQ(thisGame.players, 1);
    EXPECT_EQ(thisGame.leftColor, LIME);
    EXPECT_EQ(thisGame.rightColor, LEMON);
    EXPECT_EQ(thisGame.leftDifficulty, 0);
    EXPECT_EQ(thisGame.rightDifficulty, 0);
    EXPECT_EQ(matchGoal(), 3);
    EXPECT_EQ(bombOf(LEFT_PLAYER)->color, LIME);
    EXPECT_EQ(bombOf(RIGHT_PLAYER)->color, LEMON);
    EXPECT_EQ(bombOf(LEFT_PLAYER)->robot, 0);
    EXPECT_EQ(bombOf(RIGHT_PLAYER)->robot, 1);
    EXPECT_EQ(bombOf(RIGHT_PLAYER)->difficulty, 0);
    EXPECT_NE(bombOf(RIGHT_PLAYER)->path, nullptr) << "the computer has planned its route";

    // Now the keys steer again.
    pressInput(Device::Key, 'w');
    EXPECT_EQ(heldCommand(LEFT_PLAYER).motion, MOTION_FORWARD);
    releaseInput(Device::Key, 'w');
}

TEST_F(Screens, EachWayToPlayStartsItsGame)
{
    struct Case {
        int stepsRight;  // presses of the turn-right key on the first row
        int players;
        int leftRobot, rightRobot;
    };
    // Past the two ways to play over the network, the first row comes round again.
    const Case cases[] = {{0, 2, 0, 0}, {1, 1, 0, 1}, {2, 0, 1, 1}, {5, 2, 0, 0}, {-3, 0, 1, 1}};
    for (const Case& c : cases) {
        thisGame.players = 2;  // the title offers the game last played first
        startScreens(true);
        for (int i = 0; i < c.stepsRight; ++i) tap(SPECIAL_RIGHT, Device::SpecialKey);
        for (int i = 0; i < -c.stepsRight; ++i) tap(SPECIAL_LEFT, Device::SpecialKey);
        tap('\\');  // the right player starts it
        ASSERT_EQ(screen(), Screen::Play) << c.stepsRight;
        EXPECT_EQ(thisGame.players, c.players) << c.stepsRight;
        EXPECT_EQ(bombOf(LEFT_PLAYER)->robot, c.leftRobot) << c.stepsRight;
        EXPECT_EQ(bombOf(RIGHT_PLAYER)->robot, c.rightRobot) << c.stepsRight;
        EXPECT_EQ(bombOf(LEFT_PLAYER)->path != nullptr, c.leftRobot == 1) << c.stepsRight;
        EXPECT_EQ(bombOf(RIGHT_PLAYER)->path != nullptr, c.rightRobot == 1) << c.stepsRight;
    }
}

// The computer's level row offers Easy, Medium and Hard, round in either direction, and the game
// started plays at the level shown.
TEST_F(Screens, TheComputersLevelGoesRoundEasyMediumHard)
{
    const struct {
        int presses;  // of the turn-right key (negative: turn-left) on the level's row
        const char* shown;
        int level;
    } cases[] = {{0, "Computer: Hard", HARD},  {1, "Computer: Easy", EASY},
                 {2, "Computer: Medium", MEDIUM}, {-1, "Computer: Medium", MEDIUM},
                 {-2, "Computer: Easy", EASY},  {3, "Computer: Hard", HARD}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.presses);
        thisGame.players = 1;
        thisGame.leftDifficulty = thisGame.rightDifficulty = HARD;
        startScreens(true);
        tap(SPECIAL_DOWN, Device::SpecialKey);  // the right player: down to the colour ...
        tap(SPECIAL_DOWN, Device::SpecialKey);  // ... and to the level
        ASSERT_EQ(titleRow(RIGHT_PLAYER), ROW_DIFFICULTY);
        for (int i = 0; i < c.presses; ++i) tap(SPECIAL_RIGHT, Device::SpecialKey);
        for (int i = 0; i < -c.presses; ++i) tap(SPECIAL_LEFT, Device::SpecialKey);
        EXPECT_EQ(titleRowText(ROW_DIFFICULTY, LEFT_PLAYER), c.shown);
        tap('\\');
        ASSERT_EQ(screen(), Screen::Play);
        EXPECT_EQ(bombOf(RIGHT_PLAYER)->difficulty, c.level);
        EXPECT_EQ(thisGame.rightDifficulty, c.level);
    }
}

TEST_F(Screens, TheTwoColoursAreNeverTheSame)
{
    startScreens(true);
    tap('s');
    tap(SPECIAL_DOWN, Device::SpecialKey);
    // The left player steps once round the colours: every colour but the right player's is
    // offered, the right player's is stepped over.
    const int right = titleChoices().color[RIGHT_PLAYER];
    std::vector<bool> offered(COLOR_COUNT, false);
    for (int i = 0; i < COLOR_COUNT; ++i) {
        tap('d');
        offered[titleChoices().color[LEFT_PLAYER]] = true;
    }
    for (int c = 0; c < COLOR_COUNT; ++c)
        EXPECT_EQ(offered[c], c != right) << namedColors[c].word;

    // Both step both ways, each in turn: never the same colour.
    for (int i = 0; i < 3 * COLOR_COUNT; ++i) {
        tap(i < 2 * COLOR_COUNT ? 'd' : 'a');
        ASSERT_NE(titleChoices().color[LEFT_PLAYER], titleChoices().color[RIGHT_PLAYER]) << i;
        tap(i % 3 ? SPECIAL_RIGHT : SPECIAL_LEFT, Device::SpecialKey);
        ASSERT_NE(titleChoices().color[LEFT_PLAYER], titleChoices().color[RIGHT_PLAYER]) << i;
    }

    // Right beside the other colour, one step lands past it, either way.
    startScreens(true);
    tap('s');
    const int azure = colorIndex("azure");
    while (titleChoices().color[LEFT_PLAYER] != azure - 1) tap('d');
    tap('d');
    EXPECT_EQ(titleChoices().color[LEFT_PLAYER], azure + 1);
    tap('a');
    EXPECT_EQ(titleChoices().color[LEFT_PLAYER], azure - 1);
}

// What a person wrote in the settings file stays: a goal the title does not offer is named once
// and written back as it stands until the goal's own choice is changed, and one colour alone is
// its side's.
TEST_F(Screens, HandWrittenSettingsStayUntilTheirOwnChoiceChanges)
{
    char folder[] = "/tmp/kablor-title-settings-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string savedXdg = xdg ? xdg : "";
    setenv("XDG_CONFIG_HOME", folder, 1);
    const std::string path = std::string(folder) + "/kablor/settings";
    auto fileText = [&path] {
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    };

    KeptSettings file;
    file.goal = 7;
    file.goalLine = 3;
    file.leftColor = colorIndex("lime");
    testing::internal::CaptureStderr();
    keepChoices(file);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Kablor: " + path + ":3: goal 7 is not offered on the title; kept as it is\n");
    startScreens(true);
    EXPECT_EQ(titleRowText(ROW_COLOR, LEFT_PLAYER), "Your colour: Lime") << "one colour alone is its side's";
    EXPECT_EQ(titleRowText(ROW_COLOR, RIGHT_PLAYER), "Your colour: Azure");
    EXPECT_EQ(titleRowText(ROW_GOAL, LEFT_PLAYER), "First to: Endless");

    tap('d');  // the way to play changes: the file is written, the goal as it was
    saveChangedChoices();
    std::string text = fileText();
    EXPECT_NE(text.find("play = against the computer\n"), std::string::npos) << text;
    EXPECT_NE(text.find("goal = 7\n"), std::string::npos) << text;
    EXPECT_NE(text.find("left colour = lime\n"), std::string::npos) << text;

    for (int i = 0; i < 3; ++i) tap('s');  // down to the goal
    ASSERT_EQ(titleRow(LEFT_PLAYER), ROW_GOAL);
    tap('d');  // endless -> 3: now the goal is the player's
    saveChangedChoices();
    text = fileText();
    EXPECT_NE(text.find("goal = 3\n"), std::string::npos) << text;
    tap('a');  // and back to endless: still the player's choice
    saveChangedChoices();
    text = fileText();
    EXPECT_NE(text.find("goal = endless\n"), std::string::npos) << text;

    keepChoices(KeptSettings{});
    if (xdg)
        setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    std::system(("rm -rf '" + std::string(folder) + "'").c_str());
}

TEST_F(Screens, TheCommandLineChoosingTheGameSkipsTheTitle)
{
    struct Case {
        std::vector<const char*> words;
        bool chooses;
    };
    const Case cases[] = {
        {{}, false},
        {{"-t", "floor.raw"}, false},
        {{"--cannons", "2"}, false},
        {{"-p", "1"}, true},
        {{"--left", "lime"}, true},
        {{"-r", "grape"}, true},
        {{"-d", "EASY"}, true},
        {{"--matches", "3"}, true},
        {{"-S", "0"}, true},
        {{"-t", "-m", "3"}, true},  // "-m" names the floor file and is then read as the option
    };
    for (const Case& c : cases) {
        std::vector<char*> argv{const_cast<char*>("kablor")};
        for (const char* word : c.words) argv.push_back(const_cast<char*>(word));
        Game game;
        ASSERT_EQ(scanOptions(static_cast<int>(argv.size()), argv.data(), game), OptionsResult::Play);
        EXPECT_EQ(game.choosesGame != 0, c.chooses) << (c.words.empty() ? "" : c.words[0]);
    }
    startScreens(false);
    EXPECT_EQ(screen(), Screen::Play);
    EXPECT_EQ(matchGoal(), 0);
    pressInput(Device::Key, 'w');
    EXPECT_EQ(heldCommand(LEFT_PLAYER).motion, MOTION_FORWARD) << "the keys steer at once";
    releaseInput(Device::Key, 'w');
}

TEST_F(Screens, APauseHoldsTheGameStill)
{
    thisGame.players = 1;  // the computer drives the right bomb: it would move without a key
    startMatch();
    startScreens(false);
    // The computer's own fuse burns: it goes on for its goal (with the other bomb's fuse burning it
    // would keep away, and might stand still).
    startFuse(bombOf(RIGHT_PLAYER));
    Explosion explosion;
    auto frame = [&] {
        stepViews(gameClock());
        explosionGrows(&explosion, gameClock());
    };
    pressInput(Device::Key, 'w');
    run(1000, frame);
    const float burntBefore = 60.0f - bombOf(RIGHT_PLAYER)->fuse;
    const int stepsBefore = explosion.steps;
    ASSERT_GT(burntBefore, 0.9f);
    ASSERT_GT(stepsBefore, 20);

    world().currentWallHeight = 2.0f;  // the walls rising after a round change
    tap('p');
    ASSERT_EQ(screen(), Screen::Paused);
    struct Still {
        float fuse, walls;
        int steps;
        float lx, lz, lh, rx, rz, rh;
        bool operator==(const Still& o) const
        {
            return fuse == o.fuse && walls == o.walls && steps == o.steps && lx == o.lx &&
                   lz == o.lz && lh == o.lh && rx == o.rx && rz == o.rz && rh == o.rh;
        }
    };
    auto now = [&] {
        return Still{bombOf(RIGHT_PLAYER)->fuse, world().currentWallHeight, explosion.steps, bombOf(LEFT_PLAYER)->x, bombOf(LEFT_PLAYER)->z,
                     bombOf(LEFT_PLAYER)->heading, bombOf(RIGHT_PLAYER)->x, bombOf(RIGHT_PLAYER)->z, bombOf(RIGHT_PLAYER)->heading};
    };
    const Still paused = now();
    Used detonator;
    bombOf(LEFT_PLAYER)->leftHand = &detonator;
    tap('q');  // nothing is used while paused
    run(5000, frame);
    EXPECT_EQ(detonator.uses, 0);
    EXPECT_TRUE(now() == paused) << "fuse " << paused.fuse << " -> " << bombOf(RIGHT_PLAYER)->fuse << ", steps "
                                 << paused.steps << " -> " << explosion.steps;

    tap('p');
    ASSERT_EQ(screen(), Screen::Play);
    run(1000, frame);
    // The pause took no game time: two seconds of play burnt twice the first second's fuse.
    EXPECT_NEAR(60.0f - bombOf(RIGHT_PLAYER)->fuse, 2.0f * burntBefore, 0.05f);
    EXPECT_NEAR(explosion.steps, 2 * stepsBefore, 2);
    EXPECT_NE(bombOf(RIGHT_PLAYER)->fuse, paused.fuse);
    EXPECT_GT(world().currentWallHeight, paused.walls);
    EXPECT_NE(bombOf(RIGHT_PLAYER)->x * 1000 + bombOf(RIGHT_PLAYER)->z, paused.rx * 1000 + paused.rz) << "the computer goes on";
    tap('q');
    run(20, frame);  // the next tick acts on the press
    EXPECT_EQ(detonator.uses, 1);
    bombOf(LEFT_PLAYER)->leftHand = nullptr;
    releaseInput(Device::Key, 'w');
}

TEST_F(Screens, EscapeWhilePausedAsksOnceMore)
{
    startScreens(false);
    EXPECT_TRUE(escapeQuits()) << "in play Escape quits at once";
    tap('P');
    EXPECT_FALSE(escapeQuits());
    EXPECT_TRUE(askingToQuit());
    EXPECT_TRUE(escapeQuits());

    // Going on forgets the question: the next pause asks again.
    startScreens(false);
    tap('p');
    EXPECT_FALSE(escapeQuits());
    tap('p');
    EXPECT_FALSE(askingToQuit());
    tap('p');
    EXPECT_FALSE(escapeQuits());

    startScreens(true);
    EXPECT_TRUE(escapeQuits()) << "on the title screen Escape quits at once";
}

TEST_F(Screens, AMatchWonAtItsGoalShowsTheWinnerThenTheTitle)
{
    startScreens(true);
    tap('s');
    tap('d');  // the left player takes lime
    tap('s');
    tap('s');
    tap('d');  // first to 3
    tap('q');
    ASSERT_EQ(matchGoal(), 3);
    world().lScore = 2;
    world().rScore = 1;

    blowUp(bombOf(RIGHT_PLAYER), true, BlastCause::Detonator);
    // The explosion leaves the maze when its last frame is drawn; without a display the test
    // takes it out by hand.
    RemoveObjects(world().maze);
    while (world().maze->head) destroyObject(world().maze->head);
    run(400);
    ASSERT_EQ(world().lScore, 3);
    ASSERT_EQ(screen(), Screen::Winner);
    EXPECT_EQ(winnerText(), "Lime wins 3:1");
    pressInput(Device::Key, 'w');
    run(WINNER_MILLIS - 300);
    EXPECT_EQ(screen(), Screen::Winner);
    EXPECT_EQ(bombOf(LEFT_PLAYER)->motion, 0) << "the winner's screen takes the keys";
    run(400);
    ASSERT_EQ(screen(), Screen::Title);
    EXPECT_EQ(world().currentWallHeight, 8.0f);
    EXPECT_EQ(titleRowText(ROW_COLOR, LEFT_PLAYER), "Your colour: Lime") << "the last game is offered again";
    EXPECT_EQ(titleRowText(ROW_GOAL, LEFT_PLAYER), "First to: 3 points");

    tap('q');
    EXPECT_EQ(screen(), Screen::Play);
    EXPECT_EQ(world().lScore + world().rScore, 0) << "a new match starts from nothing";
}

TEST_F(Screens, EndlessPlayNeverEnds)
{
    startScreens(true);
    tap('q');
    ASSERT_EQ(matchGoal(), 0);
    world().lScore = 99;
    blowUp(bombOf(RIGHT_PLAYER), true, BlastCause::Detonator);
    RemoveObjects(world().maze);
    while (world().maze->head) destroyObject(world().maze->head);
    run(400);
    EXPECT_EQ(world().lScore, 100);
    EXPECT_EQ(screen(), Screen::Play);
}

// The network side's start, as the title screen calls it: records the settings it was called
// with and answers as told.
struct Starter {
    static inline int calls = 0;
    static inline Game seen;
    static inline bool playsAtOnce = false;
    static inline std::string fault;  // set: the start fails and says this
    static bool start()
    {
        calls++;
        seen = thisGame;
        if (fault.empty()) return playsAtOnce;
        thisGame.netRole = NetRole::None;
        setTitleMessage(fault);
        return false;
    }
    static void reset(bool atOnce, std::string failure = {})
    {
        calls = 0;
        playsAtOnce = atOnce;
        fault = std::move(failure);
        setNetworkStarter(start);
    }
};

// A key of the keyboard as the game takes it: typed into an address where one is being typed,
// a player's key otherwise.
void key(unsigned char character)
{
    if (!typeOnTitle(character)) {
        pressInput(Device::Key, character);
        releaseInput(Device::Key, character);
    }
}

std::vector<int> shownRows()
{
    std::vector<int> rows;
    for (int row = 0; row < ROW_COUNT; ++row)
        if (titleRowShown(row)) rows.push_back(row);
    return rows;
}

TEST_F(Screens, EachWayToPlayOffersItsRows)
{
    startScreens(true);
    tap(SPECIAL_DOWN, Device::SpecialKey);
    tap(SPECIAL_DOWN, Device::SpecialKey);
    tap(SPECIAL_DOWN, Device::SpecialKey);  // the right player's cursor on the goal
    ASSERT_EQ(titleRow(RIGHT_PLAYER), ROW_GOAL) << "the address is not offered for local play";
    const std::vector<int> local = {ROW_MODE, ROW_COLOR, ROW_DIFFICULTY, ROW_GOAL};
    EXPECT_EQ(shownRows(), local);

    tap('d');
    tap('d');
    tap('d');  // the left player: host a game
    EXPECT_EQ(titleRowText(ROW_MODE, LEFT_PLAYER), "Play: Host a game");
    const std::vector<int> hosting = {ROW_MODE, ROW_COLOR, ROW_DIFFICULTY, ROW_GOAL};
    EXPECT_EQ(shownRows(), hosting) << "a hosted game is played to a goal as well";
    EXPECT_EQ(titleRow(RIGHT_PLAYER), ROW_GOAL);

    tap('d');
    EXPECT_EQ(titleRowText(ROW_MODE, LEFT_PLAYER), "Play: Join a game");
    const std::vector<int> joining = {ROW_MODE, ROW_ADDRESS, ROW_FOUND};
    EXPECT_EQ(shownRows(), joining) << "a joined game takes the host's settings";
    EXPECT_EQ(titleRow(RIGHT_PLAYER), ROW_MODE) << "the other cursor leaves a row no longer offered";
    key('s');
    key('\t');
    EXPECT_EQ(titleRow(LEFT_PLAYER), ROW_FOUND) << "Tab moves on from the address to the games found";
    key('s');
    EXPECT_EQ(titleRow(LEFT_PLAYER), ROW_MODE) << "round to the top";
    key('s');
    key('s');
    EXPECT_EQ(titleRow(LEFT_PLAYER), ROW_ADDRESS) << "s is typed into the address, not a move";
    EXPECT_EQ(titleRowText(ROW_ADDRESS, LEFT_PLAYER), "Address: s");
}

TEST_F(Screens, AnAddressTypedInJoinsTheGameThere)
{
    Starter::reset(false);
    startScreens(true);
    tap('a');  // back round to the last way to play: joining
    tap('s');
    ASSERT_EQ(titleRow(LEFT_PLAYER), ROW_ADDRESS);

    // Return with nothing typed, or with what is not an address, stays on the title and says why.
    struct Case {
        const char* typed;
        const char* says;
    };
    const Case bad[] = {
        {"", "Type the address of the game to join."},
        {"host:99999", "\"host:99999\" is not an address: HOST or HOST:PORT."},
        {"host:", "\"host:\" is not an address: HOST or HOST:PORT."},
        {":80", "\":80\" is not an address: HOST or HOST:PORT."},
    };
    for (const Case& c : bad) {
        for (const char* t = c.typed; *t; ++t) EXPECT_TRUE(typeOnTitle(static_cast<unsigned char>(*t))) << *t;
        EXPECT_TRUE(typeOnTitle('\r'));
        EXPECT_EQ(screen(), Screen::Title) << c.typed;
        EXPECT_EQ(titleMessage(), c.says);
        EXPECT_EQ(Starter::calls, 0) << c.typed;
        while (!titleChoices().address.empty()) typeOnTitle('\b');
    }

    // Only what an address holds is typed; other keys stay the players'.
    for (unsigned char c : {' ', '/', '\\', '@', '\0'}) EXPECT_FALSE(typeOnTitle(c)) << c;
    const std::string longest(ADDRESS_SIZE + 5, 'x');
    for (char c : longest) typeOnTitle(static_cast<unsigned char>(c));
    EXPECT_EQ(titleChoices().address.size(), ADDRESS_SIZE) << "the field stops at its size";
    for (std::size_t i = 0; i < ADDRESS_SIZE + 1; ++i) typeOnTitle(127);
    EXPECT_TRUE(titleChoices().address.empty()) << "Delete empties it, one more does no harm";

    for (char c : std::string("Game-Box.local:29500")) typeOnTitle(static_cast<unsigned char>(c));
    typeOnTitle('\r');
    ASSERT_EQ(Starter::calls, 1);
    EXPECT_EQ(Starter::seen.netRole, NetRole::Join);
    EXPECT_STREQ(Starter::seen.joinHost, "Game-Box.local");
    EXPECT_EQ(Starter::seen.netPort, 29500);
    EXPECT_EQ(screen(), Screen::Title) << "the title stays while the host is reached";
    key('\\');
    EXPECT_EQ(Starter::calls, 1) << "no second start while one is under way";

    playNetworkGame(5);
    EXPECT_EQ(screen(), Screen::Play);
    EXPECT_EQ(matchGoal(), 5) << "the host's goal";
    EXPECT_TRUE(titleMessage().empty());
}

TEST_F(Screens, HostingStartsAtOnceOrSaysWhyNot)
{
    for (const std::string fault : {"Port 29480 is in use; choose another with --host PORT.", ""}) {
        Starter::reset(true, fault);
        thisGame.players = 1;
        thisGame.leftColor = CARDINAL;
        thisGame.netRole = NetRole::None;
        startScreens(true);
        tap('s');
        tap('s');
        tap('s');
        tap('d');  // the left player: a goal of 3 for local play
        tap('w');
        tap('w');
        tap('w');
        tap('d');
        tap('d');  // against the computer -> host a game
        tap('s');
        tap('d');  // the left player's colour: cardinal -> lime
        tap('q');
        ASSERT_EQ(Starter::calls, 1);
        EXPECT_EQ(Starter::seen.netRole, NetRole::Host);
        EXPECT_EQ(Starter::seen.players, 2) << "the right bomb is the other player's";
        EXPECT_EQ(Starter::seen.leftColor, LIME);
        if (!fault.empty()) {
            EXPECT_EQ(screen(), Screen::Title);
            EXPECT_EQ(titleMessage(), fault);
            tap('w');
            tap('a');
            tap('a');  // back to against the computer, which starts here
            tap('q');
            EXPECT_EQ(screen(), Screen::Play);
            EXPECT_EQ(matchGoal(), 3);
            EXPECT_TRUE(titleMessage().empty());
            continue;
        }
        EXPECT_EQ(screen(), Screen::Play) << "a host waits for its player in play";
        EXPECT_EQ(matchGoal(), 3) << "a hosted game is played to the goal chosen";
    }
}

TEST_F(Screens, GamesFoundOnTheLocalNetworkAreChosenWithTheMenuKeys)
{
    Starter::reset(false);
    startScreens(true);
    tap('a');  // joining
    tap('s');
    tap('s');
    ASSERT_EQ(titleRow(LEFT_PLAYER), ROW_FOUND);
    EXPECT_EQ(foundGameShown(), -1);
    EXPECT_EQ(titleRowText(ROW_FOUND, LEFT_PLAYER), "Found: no game yet");
    tap('d');
    tap('q');
    EXPECT_EQ(Starter::calls, 0) << "nothing found, nothing typed: nothing to join";
    EXPECT_EQ(titleMessage(), "Type the address of the game to join.");

    setFoundGames({{"10.0.0.2:29480", 3}, {"10.0.0.7:29500", 4}});
    EXPECT_EQ(titleRowText(ROW_FOUND, LEFT_PLAYER), "Found: 10.0.0.2:29480 Cardinal");
    tap('d');
    EXPECT_EQ(titleRowText(ROW_FOUND, LEFT_PLAYER), "Found: 10.0.0.7:29500 Lime");
    EXPECT_EQ(titleChoices().address, "10.0.0.7:29500") << "the game chosen fills in the address";
    // The list as found again, in another order and with a newcomer: the one shown stays shown;
    // a game gone is stepped over.
    setFoundGames({{"10.0.0.9:29480", 1}, {"10.0.0.7:29500", 4}});
    EXPECT_EQ(foundGameShown(), 1);
    tap('d');
    EXPECT_EQ(titleRowText(ROW_FOUND, LEFT_PLAYER), "Found: 10.0.0.9:29480 Lemon");
    tap('a');
    tap('a');  // round the list backwards
    EXPECT_EQ(titleRowText(ROW_FOUND, LEFT_PLAYER), "Found: 10.0.0.9:29480 Lemon");

    // Use on the found row joins the game shown, even with another address typed in.
    tap('w');
    for (char c : std::string("xyz")) typeOnTitle(static_cast<unsigned char>(c));
    tap('s');
    tap('q');
    ASSERT_EQ(Starter::calls, 1);
    EXPECT_EQ(Starter::seen.netRole, NetRole::Join);
    EXPECT_STREQ(Starter::seen.joinHost, "10.0.0.9");
    EXPECT_EQ(Starter::seen.netPort, 29480);
    setFoundGames({});
    EXPECT_EQ(foundGameShown(), -1);
}

TEST_F(Screens, AJoinedMatchShowsItsHostsWinner)
{
    // A joining game plays no tick: the host's scores arrive, and the winner is shown from them.
    startScreens(false);
    thisGame.leftColor = CARDINAL;
    thisGame.rightColor = LIME;
    playNetworkGame(3);
    world().lScore = 1;
    world().rScore = 2;
    EXPECT_FALSE(matchWon());
    world().rScore = 3;
    ASSERT_TRUE(matchWon());
    showWinner(1000);
    EXPECT_EQ(screen(), Screen::Winner);
    EXPECT_EQ(winnerText(), "Lime wins 3:1");
    EXPECT_FALSE(winnerShownEnough(1000 + WINNER_MILLIS - 1));
    EXPECT_TRUE(winnerShownEnough(1000 + WINNER_MILLIS));

    // Endless over the network too, when the host chose so.
    startScreens(false);
    playNetworkGame(0);
    world().lScore = 99;
    EXPECT_FALSE(matchWon());
}

}  // namespace
