#include "ui/screens.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "base/clock.h"
#include "base/keptsettings.h"
#include "audio/sound.h"
#include "game/bomb.h"
#include "game/round.h"
#include "game/tick.h"
#include "input/controls.h"
#include "input/gamepad.h"

namespace {

// Reached from GLUT's keyboard, idle and display callbacks (a key, a pad pumped in the idle
// pass, the title drawn), which carry no pointer of ours: the screens' state lives here.
Screen current = Screen::Play;
TitleChoices choices;
int cursor[2] = {ROW_MODE, ROW_MODE};
int goal = 0;
bool asking = false;  // a first Escape while paused asked whether to quit
int winnerShownAt = 0;
std::string winnerLine;
std::string message;
bool (*networkStarter)() = nullptr;
std::vector<std::string> waitingAddresses;
std::vector<FoundGame> found;
int foundShown = -1;
bool waitingTitle = false;

// The choices kept from the last run, and whether the title screen has been shown, so that its
// choices are the players' own and not only the command line's. Set at start-up by kablorMain
// and written back from GLUT's idle callback, which carries no pointer of ours.
bool keeping = false;
bool keptTaken = false;
KeptSettings kept;
bool titleShown = false;
int keptVolumeSeen = -1;
// The title's choices as first offered from the file, and which of them the players have changed
// since: a value the file gives is written back as it stands until its very choice is changed
// (a goal the title does not offer stays in the file). Compared in GLUT's idle callback, which
// carries no pointer of ours.
KeptSettings offered;
struct Touched {
    bool play = false, leftColor = false, rightColor = false, difficulty = false, goal = false;
} touched;

bool offeredGoal(int points)
{
    return std::find(std::begin(MATCH_GOALS), std::end(MATCH_GOALS), points) != std::end(MATCH_GOALS);
}

const char* const modeNames[] = {"Two players", "Against the computer", "Computer against computer",
                                 "Host a game", "Join a game"};
constexpr int MODE_COUNT = static_cast<int>(std::size(modeNames));
constexpr int GOAL_COUNT = static_cast<int>(std::size(MATCH_GOALS));
// The computer's levels in the order offered, EASY to HARD.
const char* const difficultyNames[] = {"Computer: Easy", "Computer: Medium", "Computer: Hard"};
constexpr int DIFFICULTY_COUNT = static_cast<int>(std::size(difficultyNames));

int wrap(int value, int count)
{
    return ((value % count) + count) % count;
}

// The choices as the settings stand (the command line's defaults, or the match just played).
void chooseFromSettings()
{
    choices.mode = thisGame.players >= 2   ? Mode::TwoPlayers
                   : thisGame.players == 1 ? Mode::AgainstComputer
                                           : Mode::ComputerAgainstComputer;
    choices.color[LEFT_PLAYER] = std::max(colorIndexOf(thisGame.leftColor), 0);
    choices.color[RIGHT_PLAYER] = std::max(colorIndexOf(thisGame.rightColor), 0);
    if (choices.color[RIGHT_PLAYER] == choices.color[LEFT_PLAYER])
        choices.color[RIGHT_PLAYER] = wrap(choices.color[LEFT_PLAYER] + 1, COLOR_COUNT);
    choices.difficulty = thisGame.rightDifficulty;
    choices.goal = goal;
}

// The first title screen offers the choices kept from the last run, where the command line
// chose nothing of the game.
void takeKeptChoices()
{
    if (!keeping || keptTaken || thisGame.choosesGame) return;
    keptTaken = true;
    if (kept.play >= 0 && kept.play < MODE_COUNT) choices.mode = static_cast<Mode>(kept.play);
    // Each colour the file gives is its side's; two the same, neither. A side whose colour the
    // file does not give moves on from the other's when they would be the same.
    const int left = kept.leftColor, right = kept.rightColor;
    if (left != right || left < 0) {
        if (left >= 0) choices.color[LEFT_PLAYER] = left;
        if (right >= 0) choices.color[RIGHT_PLAYER] = right;
        if (choices.color[LEFT_PLAYER] == choices.color[RIGHT_PLAYER]) {
            const int moves = right >= 0 ? LEFT_PLAYER : RIGHT_PLAYER;
            choices.color[moves] = wrap(choices.color[1 - moves] + 1, COLOR_COUNT);
        }
    }
    if (kept.difficulty >= EASY && kept.difficulty <= HARD)
        choices.difficulty = static_cast<Difficulty>(kept.difficulty);
    if (offeredGoal(kept.goal)) choices.goal = kept.goal;
    offered.play = static_cast<int>(choices.mode);
    offered.leftColor = choices.color[LEFT_PLAYER];
    offered.rightColor = choices.color[RIGHT_PLAYER];
    offered.difficulty = choices.difficulty;
    offered.goal = choices.goal;
}

bool overNetwork()
{
    return choices.mode == Mode::HostGame || choices.mode == Mode::JoinGame;
}

// The next row offered, going `by` (+1 down, -1 up) from `row`.
int nextRow(int row, int by)
{
    do
        row = wrap(row + by, ROW_COUNT);
    while (!titleRowShown(row));
    return row;
}

void change(int player, int by)
{
    switch (cursor[player]) {
    case ROW_MODE:
        choices.mode = static_cast<Mode>(wrap(static_cast<int>(choices.mode) + by, MODE_COUNT));
        // The other player's cursor may stand on a row this way to play does not offer.
        for (int& row : cursor)
            if (!titleRowShown(row)) row = ROW_MODE;
        break;
    case ROW_ADDRESS:
        break;
    case ROW_FOUND:
        if (found.empty()) break;
        foundShown = wrap(foundShown + by, static_cast<int>(found.size()));
        choices.address = found[foundShown].address;
        break;
    case ROW_COLOR: {
        // The two players never share a colour: the other player's is stepped over.
        const int other = choices.color[1 - player];
        int next = wrap(choices.color[player] + by, COLOR_COUNT);
        if (next == other) next = wrap(next + by, COLOR_COUNT);
        choices.color[player] = next;
        break;
    }
    case ROW_DIFFICULTY:
        choices.difficulty = static_cast<Difficulty>(wrap(choices.difficulty + by, DIFFICULTY_COUNT));
        break;
    case ROW_GOAL: {
        const int at = static_cast<int>(std::find(std::begin(MATCH_GOALS), std::end(MATCH_GOALS),
                                                  choices.goal) - std::begin(MATCH_GOALS));
        choices.goal = MATCH_GOALS[wrap(at + by, GOAL_COUNT)];
        break;
    }
    }
}

// Nothing held any more: the bombs stand from the next tick on.
void stopBombs()
{
    forgetHeldInputs();
}

// The bombs' colours and the computer's difficulty as chosen on the title.
void takeChosenLooks()
{
    setPlayerColors(*namedColors[choices.color[LEFT_PLAYER]].color,
                    *namedColors[choices.color[RIGHT_PLAYER]].color);
    setDifficulty(choices.difficulty);
}

// A game over the network starts as chosen: hosted here, or joined at the address typed in.
void startNetworkGame()
{
    // Nobody to start it, or a start already under way (joining takes a few seconds at most).
    if (!networkStarter || thisGame.netRole != NetRole::None) return;
    if (choices.mode == Mode::JoinGame) {
        if (!setJoinAddress(choices.address.c_str())) {  // the host, the port and the role
            message = choices.address.empty()
                          ? "Type the address of the game to join."
                          : "\"" + choices.address + "\" is not an address: HOST or HOST:PORT.";
            return;
        }
    } else {
        takeChosenLooks();
        setPlayers(2);
        setNetRole(NetRole::Host);
    }
    message.clear();
    if (networkStarter()) playNetworkGame(choices.goal);
}

// The game chosen on the title screen starts.
void startChosenGame()
{
    if (overNetwork()) {
        startNetworkGame();
        return;
    }
    takeChosenLooks();
    setPlayers(choices.mode == Mode::TwoPlayers ? 2 : choices.mode == Mode::AgainstComputer ? 1 : 0);
    goal = choices.goal;
    message.clear();
    forgetHeldInputs();
    startMatch();
    lightPads();
    current = Screen::Play;
}

void showTitle()
{
    stopBombs();
    pauseGameClock(false);
    asking = false;
    chooseFromSettings();
    takeKeptChoices();
    titleShown = true;
    // The next match's maze stands ready behind the title, its walls up.
    standWallsUp();
    current = Screen::Title;
}

void setPaused(bool paused)
{
    pauseGameClock(paused);
    asking = false;
    current = paused ? Screen::Paused : Screen::Play;
}

bool takeTitlePress(int player, Action action)
{
    switch (action) {
    case Action::WalkForward: cursor[player] = nextRow(cursor[player], -1); return true;
    case Action::WalkBackward: cursor[player] = nextRow(cursor[player], +1); return true;
    case Action::TurnLeft: change(player, -1); return true;
    case Action::TurnRight: change(player, +1); return true;
    case Action::Use:
    case Action::Pause:
        // On the found row, the game shown is the one joined.
        if (cursor[player] == ROW_FOUND && foundShown >= 0) choices.address = found[foundShown].address;
        startChosenGame();
        return true;
    default: return false;  // the detail level changes everywhere
    }
}

}  // namespace

void startScreens(bool title)
{
    goal = 0;
    cursor[LEFT_PLAYER] = cursor[RIGHT_PLAYER] = ROW_MODE;
    pauseGameClock(false);
    asking = false;
    message.clear();
    choices.address.clear();
    if (title)
        showTitle();
    else
        current = Screen::Play;
}

Screen screen()
{
    return current;
}

const TitleChoices& titleChoices()
{
    return choices;
}

int titleRow(int player)
{
    return cursor[player == RIGHT_PLAYER ? RIGHT_PLAYER : LEFT_PLAYER];
}

bool titleRowShown(int row)
{
    switch (row) {
    case ROW_MODE: return true;
    case ROW_ADDRESS:
    case ROW_FOUND: return choices.mode == Mode::JoinGame;
    case ROW_COLOR:
    case ROW_DIFFICULTY:
    case ROW_GOAL: return choices.mode != Mode::JoinGame;
    default: return false;
    }
}

bool typeOnTitle(unsigned char character)
{
    if (current != Screen::Title || !titleRowShown(ROW_ADDRESS)) return false;
    if (cursor[LEFT_PLAYER] != ROW_ADDRESS && cursor[RIGHT_PLAYER] != ROW_ADDRESS) return false;
    switch (character) {
    case '\r':
    case '\n': startChosenGame(); return true;
    case '\t':
        for (int& row : cursor)
            if (row == ROW_ADDRESS) row = nextRow(row, +1);
        return true;
    case '\b':
    case 127:
        if (!choices.address.empty()) choices.address.pop_back();
        return true;
    default:
        if (character == 0 || !(std::isalnum(character) || std::strchr(".-_:", character))) return false;
        if (choices.address.size() < ADDRESS_SIZE) choices.address += static_cast<char>(character);
        return true;
    }
}

void setNetworkStarter(bool (*starter)())
{
    networkStarter = starter;
}

void setFoundGames(const std::vector<FoundGame>& games)
{
    const std::string shown = foundShown >= 0 ? found[foundShown].address : std::string();
    found = games;
    foundShown = found.empty() ? -1 : 0;
    for (std::size_t i = 0; i < found.size(); ++i)
        if (found[i].address == shown) foundShown = static_cast<int>(i);
}

const std::vector<FoundGame>& foundGames()
{
    return found;
}

int foundGameShown()
{
    return foundShown;
}

void playNetworkGame(int matchGoal)
{
    goal = std::max(matchGoal, 0);
    message.clear();
    forgetHeldInputs();
    lightPads();
    current = Screen::Play;
}

void setTitleMessage(const std::string& line)
{
    message = line;
}

const std::string& titleMessage()
{
    return message;
}

int matchGoal()
{
    return goal;
}

bool takePress(int player, Action action)
{
    player = player == RIGHT_PLAYER ? RIGHT_PLAYER : LEFT_PLAYER;
    switch (current) {
    case Screen::Title:
        return takeTitlePress(player, action);
    case Screen::Play:
        if (action != Action::Pause) return false;
        setPaused(true);
        return true;
    case Screen::Paused:
        if (action == Action::Pause) {
            setPaused(false);
            return true;
        }
        // Held walks and turns are kept for when the game goes on; nothing is used meanwhile.
        return action == Action::Use;
    case Screen::Winner:
        return action != Action::DetailDown && action != Action::DetailUp;
    }
    return false;
}

bool escapeQuits()
{
    if (current != Screen::Paused || asking) return true;
    asking = true;
    return false;
}

bool askingToQuit()
{
    return asking;
}

GameEvents runScreens(int from, int now, const TickCommands& commands)
{
    if (winnerShownEnough(now)) showTitle();
    const FrameStep step{from, now, commands, current == Screen::Play, current != Screen::Title};
    GameEvents events = advance(step);
    if (step.plays && matchWon()) showWinner(now);
    return events;
}

bool matchWon()
{
    return goal > 0 && (world().lScore >= goal || world().rScore >= goal);
}

void showWinner(int now)
{
    const bool leftWins = world().lScore >= world().rScore;
    const int winner = leftWins ? world().lScore : world().rScore;
    const int loser = leftWins ? world().rScore : world().lScore;
    winnerLine = colorName(colorIndexOf(leftWins ? thisGame.leftColor : thisGame.rightColor)) +
                 " wins " + std::to_string(winner) + ":" + std::to_string(loser);
    winnerShownAt = now;
    stopBombs();
    current = Screen::Winner;
}

bool winnerShownEnough(int now)
{
    return current == Screen::Winner && now - winnerShownAt >= WINNER_MILLIS;
}

std::string colorName(int index)
{
    if (index < 0 || index >= COLOR_COUNT) return "Nobody";
    std::string name = namedColors[index].word;
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

std::string titleRowText(int row, int player)
{
    player = player == RIGHT_PLAYER ? RIGHT_PLAYER : LEFT_PLAYER;
    switch (row) {
    case ROW_MODE: return std::string("Play: ") + modeNames[static_cast<int>(choices.mode)];
    case ROW_ADDRESS: return "Address: " + choices.address;
    case ROW_FOUND:
        return foundShown < 0 ? std::string("Found: no game yet")
                              : "Found: " + found[foundShown].address + " " +
                                    colorName(found[foundShown].color);
    case ROW_COLOR:
        return (computerSide(player) ? "Computer's colour: " : "Your colour: ") +
               colorName(choices.color[player]);
    case ROW_DIFFICULTY: return difficultyNames[choices.difficulty];
    case ROW_GOAL:
        return choices.goal > 0 ? "First to: " + std::to_string(choices.goal) + " points"
                                : "First to: Endless";
    default: return "";
    }
}

std::string winnerText()
{
    return winnerLine;
}

bool computerSide(int player)
{
    switch (choices.mode) {
    case Mode::AgainstComputer: return player == RIGHT_PLAYER;
    case Mode::ComputerAgainstComputer: return true;
    default: return false;
    }
}

namespace {

// The first key that does an action for a player now, as the help names it.
std::string keyOf(int player, Action action)
{
    for (const BoundInput& input : inputsFor(player, action))
        if (input.device != Device::Pad) return inputLabel(input);
    return "?";
}

}  // namespace

std::string titleKeys(int player)
{
    return keyOf(player, Action::WalkForward) + " " + keyOf(player, Action::WalkBackward) +
           " choose   " + keyOf(player, Action::TurnLeft) + " " + keyOf(player, Action::TurnRight) +
           " change   " + keyOf(player, Action::Use) + " starts";
}

std::vector<ShownLine> roundEndLines()
{
    std::vector<ShownLine> lines;
    auto colorOf = [](int player) {
        Color color = player == LEFT_PLAYER ? thisGame.leftColor : thisGame.rightColor;
        color[3] = 1.0f;
        return color;
    };
    auto nameOf = [](int player) {
        return colorName(colorIndexOf(player == LEFT_PLAYER ? thisGame.leftColor : thisGame.rightColor));
    };
    for (const RoundBlast& blast : world().blasts) {
        const Color color = colorOf(blast.player);
        const std::string name = nameOf(blast.player);
        switch (blast.cause) {
        case BlastCause::Detonator: lines.push_back({name + "'s detonator", color}); break;
        case BlastCause::FuseBurntOut: lines.push_back({name + "'s fuse burnt out", color}); break;
        case BlastCause::CaughtInBlast: lines.push_back({"Caught in the blast", color}); break;
        }
    }
    // Who scores: the survivor of a single blast; nobody when both bombs blew up.
    if (world().blasts.size() == 1) {
        const int survivor = world().blasts[0].player == LEFT_PLAYER ? RIGHT_PLAYER : LEFT_PLAYER;
        lines.push_back({nameOf(survivor) + " scores", colorOf(survivor)});
    } else if (world().blasts.size() > 1) {
        lines.push_back({"Nobody scores", Color{0.85f, 0.85f, 0.85f, 1.0f}});
    }
    return lines;
}

std::string soundNotice(long nowMillis)
{
    // Asked from GLUT's display callback, which carries no pointer of ours: what the notice last
    // saw of the sound, and when it changed, lives on here from frame to frame.
    static bool taken = false;
    static bool muted = false;
    static int volume = 0;
    static long changedAt = 0;
    static bool changed = false;
    if (!taken || muted != soundMuted() || volume != soundVolume()) {
        changed = taken;
        changedAt = nowMillis;
        taken = true;
        muted = soundMuted();
        volume = soundVolume();
    }
    if (!changed || nowMillis - changedAt >= NOTICE_MILLIS) return "";
    return muted ? "Sound off" : "Volume " + std::to_string(volume) + "%";
}

void setWaitingHost(const std::vector<std::string>& addresses, bool fromTitle)
{
    waitingAddresses = addresses;
    waitingTitle = fromTitle;
}

bool waitingFromTitle()
{
    return waitingTitle;
}

const std::vector<std::string>& waitingHost()
{
    return waitingAddresses;
}

void returnToTitle()
{
    waitingAddresses.clear();
    stopBombs();
    pauseGameClock(false);
    asking = false;
    standWallsUp();
    current = Screen::Title;
}

void keepChoices(const KeptSettings& fromFile)
{
    keeping = true;
    keptTaken = false;
    kept = fromFile;
    touched = {};
    keptVolumeSeen = soundVolume();
    if (kept.goal >= 0 && !offeredGoal(kept.goal))
        std::fprintf(stderr, "Kablor: %s:%d: goal %d is not offered on the title; kept as it is\n",
                     settingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")).c_str(),
                     kept.goalLine, kept.goal);
}

void saveChangedChoices()
{
    if (!keeping) return;
    KeptSettings now = kept;
    if (titleShown && keptTaken) {
        // A choice the players have changed is theirs; one they have not keeps the file's value,
        // or takes the title's where the file gives none.
        auto choose = [&now](int KeptSettings::*field, bool& changed, int chosen) {
            changed = changed || chosen != offered.*field;
            if (changed || now.*field < 0) now.*field = chosen;
        };
        choose(&KeptSettings::play, touched.play, static_cast<int>(choices.mode));
        choose(&KeptSettings::leftColor, touched.leftColor, choices.color[LEFT_PLAYER]);
        choose(&KeptSettings::rightColor, touched.rightColor, choices.color[RIGHT_PLAYER]);
        choose(&KeptSettings::difficulty, touched.difficulty, choices.difficulty);
        choose(&KeptSettings::goal, touched.goal, choices.goal);
    }
    // The volume as the players changed it; the command line's stays its own.
    if (soundVolume() != keptVolumeSeen) {
        keptVolumeSeen = soundVolume();
        now.volume = keptVolumeSeen;
    }
    if (now == kept) return;
    kept = now;
    saveSettings(kept);
}
