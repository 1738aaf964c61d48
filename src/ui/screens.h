// screens: the screens around play. Owns which screen the game shows (the title screen, play, the
// pause, a match's winner), the title screen's choices and how each player's keys or pad move
// through them, the match's goal (first to N points, or endless), the pause (the game's clock
// stands still and the tick does not run) with the second Escape it asks for before quitting,
// and the end of a won match. Each match starts through the world, and play runs through the
// tick. Two more ways to play leave the rest to the network side: hosting a game (played to the
// goal chosen), and joining one at an address typed in on the title screen or chosen among the
// games found on the local network (which the app hands in); a match over the network shows its
// winner on both machines. The drawing of the screens is in screens_draw.cpp.
#pragma once

#include <string>
#include <vector>

#include "base/keptsettings.h"
#include "base/options.h"
#include "game/command.h"
#include "game/events.h"
#include "input/input.h"

enum class Screen { Title, Play, Paused, Winner };

// The ways to play: both bombs steered by players, the right bomb by the computer, or both; or a
// game over the network, hosted here or joined at another machine.
enum class Mode { TwoPlayers, AgainstComputer, ComputerAgainstComputer, HostGame, JoinGame };

// The title screen's rows, top to bottom; titleRowShown says which the chosen way to play offers.
enum TitleRow : int { ROW_MODE, ROW_ADDRESS, ROW_FOUND, ROW_COLOR, ROW_DIFFICULTY, ROW_GOAL, ROW_COUNT };

// The longest address typed in: a host name and a port.
constexpr std::size_t ADDRESS_SIZE = JOIN_HOST_SIZE + 6;

// The goals a match can have, in the order the title screen offers them; 0 is endless.
inline constexpr int MATCH_GOALS[] = {3, 5, 10, 0};

// How long the winner of a match is shown before the title screen comes back.
constexpr int WINNER_MILLIS = 4000;

struct TitleChoices {
    Mode mode = Mode::TwoPlayers;
    int color[2] = {};    // each player's colour: an index into namedColors, never the same
    Difficulty difficulty = HARD;  // the computer's
    int goal = 0;         // points that win the match; 0 plays on without end
    std::string address;  // the game to join: "HOST" or "HOST:PORT"
};

// Begins on the title screen when `title` is set, with the choices taken from the settings;
// otherwise in play at once, endless, with the game the command line chose. From here on the
// table of player actions hands its presses to takePress.
void startScreens(bool title);

Screen screen();
const TitleChoices& titleChoices();
// The row that a player's cursor stands on.
int titleRow(int player);
// Whether the way to play chosen offers a row: the address and the games found on the local
// network only for joining, which takes the host's settings and so offers nothing else.
bool titleRowShown(int row);
// The goal of the match being played; 0 for endless.
int matchGoal();

// A press from the table of player actions; returns whether the screen took it. On the title
// screen the walk inputs move the player's cursor, the turn inputs change the value on it, and
// use (or pause) starts the game chosen. In play, pause pauses; while paused, pause resumes and
// nothing is used. A winner being shown takes every press but the detail level's.
bool takePress(int player, Action action);

// A character typed on the keyboard while a player's cursor stands on the address: letters,
// digits and ".-_:" are typed into it, BackSpace and Delete take the last one away, Return
// joins and Tab moves on. Returns whether the screen took the character; otherwise it is a key
// of the table of player actions.
bool typeOnTitle(unsigned char character);

// A game found on the local network: HOST:PORT and its player's colour (an index into
// namedColors).
struct FoundGame {
    std::string address;
    int color = 0;
};
// The games found on the local network now, as the app finds them while "Join a game" is chosen.
// The found row's turn keys step through them, each putting its address in the address row; use
// on the found row joins the one shown. The one shown stays shown while it is still found.
void setFoundGames(const std::vector<FoundGame>& games);
const std::vector<FoundGame>& foundGames();
// The one the found row shows (an index into foundGames), or -1 when none is found.
int foundGameShown();

// The network side's start of a game over the network, chosen on the title screen: called with
// the settings holding the choices (netRole; the address as joinHost and netPort). It returns
// whether play begins now (a host waits for its player in play); otherwise the title screen
// stays until the network side calls playNetworkGame, or says why on the title screen.
void setNetworkStarter(bool (*starter)());
// Leaves the title screen for a game over the network, played to `goal` points (the host's
// choice; 0 plays on without end).
void playNetworkGame(int goal);
// A game over the network has ended, or a hosted game that nobody joined was left: the title
// screen comes back, its choices as they were.
void returnToTitle();
// A line on the title screen under its choices: that a game is being joined, or why a game over
// the network could not start. Empty for none; a game starting clears it.
void setTitleMessage(const std::string& line);
const std::string& titleMessage();

// Escape was pressed: whether the game quits now. While paused the first Escape only asks
// ("Escape again to quit"); the second quits.
bool escapeQuits();
bool askingToQuit();

// One pass of the main loop, the clock having moved from `from` to `now`: in play, the game is
// played through that interval with the players' `commands` (what happened is returned), and a
// match whose goal a player has reached shows its winner; after WINNER_MILLIS the title screen
// comes back. Paused or on the title, the game stands still. While the game is shown the views
// take their step, after the interval (game/tick.h: advance).
GameEvents runScreens(int from, int now, const TickCommands& commands);

// The match being played has a goal and a player has reached it.
bool matchWon();
// The match's winner is shown from `now` on (the higher score wins), the bombs stopped. A game
// joined over the network shows it so when its host's match is won, since it plays no tick.
void showWinner(int now);
// The winner has been shown for WINNER_MILLIS at `now`.
bool winnerShownEnough(int now);

// What the screens say: a title row as a player sees it ("Play: Two players"), a colour's name
// ("Cardinal"), and the winner of the match ("Cardinal wins 3:1").
std::string titleRowText(int row, int player);
std::string colorName(int index);
std::string winnerText();

// Whether the computer plays `player`'s bomb in the way to play chosen on the title screen: that
// side's colour is the computer's, and its view shows no keys.
bool computerSide(int player);

// The keys as a player's title screen names them, from the keys bound now (the keyboard's
// layout and the controls file): "W S choose   A D change   Q starts".
std::string titleKeys(int player);

// What a view says over the game, each line in a colour.
struct ShownLine {
    std::string text;
    Color color;
};

// While the walls sink after a blast: what happened, a line a blast in the colour of the bomb
// that blew up ("Azure's detonator", "Cardinal's fuse burnt out", "Caught in the blast"), then
// who scores ("Cardinal scores" in the survivor's colour, or "Nobody scores"). Empty otherwise.
std::vector<ShownLine> roundEndLines();

// A short notice after the sound was muted or its volume changed ("Sound off", "Volume 70%"),
// for NOTICE_MILLIS of `nowMillis` (a clock that runs while paused, too) after the change;
// empty otherwise. Watches the sound's settings itself: the first call only takes them.
constexpr int NOTICE_MILLIS = 1500;
std::string soundNotice(long nowMillis);

// A hosted game waits for its player: the view says so, with the addresses (HOST:PORT) this
// machine can be joined at, and that Escape goes back to the title screen (`fromTitle`) or quits.
// Empty when nobody waits.
void setWaitingHost(const std::vector<std::string>& addresses, bool fromTitle);
const std::vector<std::string>& waitingHost();
bool waitingFromTitle();

// The choices kept from the last run (base/keptsettings.h): the first title screen offers them
// where the command line chose nothing of the game. From then on saveChangedChoices, once a
// pass, writes the title's choices (once the title has been shown) and the volume (once the
// players changed it) whenever they change.
void keepChoices(const KeptSettings& fromFile);
void saveChangedChoices();

// Hands the view routine the drawing of the screens (screens_draw.cpp).
void installScreenDrawing();
