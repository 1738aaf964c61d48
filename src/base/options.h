// options: the game's settings record `thisGame`, the eleven player colours and the command line.
// Everything a player can choose on the command line lands here once, before any window opens;
// after that `thisGame` changes only through the named functions below (the detail keys, the
// title screen's choices, a game over the network).
#pragma once

#include <array>
#include <iterator>
#include <string>

#include "base/player.h"

using Color = std::array<float, 4>;

inline constexpr Color GRAPE{0.7f, 0.0f, 1.0f, 0.5f};
inline constexpr Color LEMON{1.0f, 1.0f, 0.0f, 0.5f};
inline constexpr Color AZURE{0.0f, 0.0f, 0.5f, 0.5f};
inline constexpr Color CARDINAL{0.7f, 0.0f, 0.0f, 0.5f};
inline constexpr Color LIME{0.2f, 1.0f, 0.2f, 0.5f};
inline constexpr Color BRASS{0.9f, 0.8f, 0.2f, 0.5f};
inline constexpr Color COPPER{0.7f, 0.5f, 0.2f, 0.5f};
inline constexpr Color CHARCOAL{0.1f, 0.1f, 0.1f, 0.5f};
inline constexpr Color CHOCOLATE{0.5f, 0.3f, 0.1f, 0.5f};
inline constexpr Color ICE{0.8f, 0.8f, 0.9f, 0.5f};
inline constexpr Color GUNMETAL{0.0f, 0.0f, 0.1f, 0.5f};

// The eleven colours with their command-line words, in the order the words are tried.
struct NamedColor {
    const char* word;
    const Color* color;
};
inline constexpr NamedColor namedColors[] = {
    {"grape", &GRAPE},     {"lemon", &LEMON},         {"azure", &AZURE},
    {"cardinal", &CARDINAL}, {"lime", &LIME},         {"brass", &BRASS},
    {"copper", &COPPER},   {"charcoal", &CHARCOAL},   {"chocolate", &CHOCOLATE},
    {"ice", &ICE},         {"gunmetal", &GUNMETAL},
};
inline constexpr int COLOR_COUNT = static_cast<int>(std::size(namedColors));

constexpr int FLOOR_FILE_SIZE = 512;

// The most matches, and the most scissors, a round lays out: items land at the centres of the
// 10 x 10 rooms in the middle of the maze, so 100 of a kind can fill every one of them.
constexpr int MAX_ITEMS_OF_A_KIND = 100;

// Network play: this game hosts one (plays the left bomb and runs the game) or joins one (plays
// the right bomb and shows what the host sends).
enum class NetRole : unsigned char { None, Host, Join };
constexpr int DEFAULT_NET_PORT = 29480;
constexpr int JOIN_HOST_SIZE = 256;

// The computer opponent's levels, kept as the numbers 0, 1 and 2. The command line knows only
// HARD (any other word means EASY); the title screen offers all three.
enum Difficulty : int { EASY = 0, MEDIUM = 1, HARD = 2 };

struct Game {
    Color leftColor = CARDINAL;
    Color rightColor = AZURE;
    unsigned char texturedFloor = 0;
    unsigned char detonators = 1;
    int players = 2;
    int matches = 1;
    int scissors = 1;
    int cannons = 0;
    int detailLevel = 1;
    Difficulty leftDifficulty = HARD;
    Difficulty rightDifficulty = HARD;
    int volume = 100;  // of the sound cues, in percent
    unsigned char volumeGiven = 0;  // the command line gave the volume
    char floorFile[FLOOR_FILE_SIZE] = {};
    // The command line chose the game (players, a colour, difficulty, matches or scissors):
    // it starts at once, without the title screen.
    unsigned char choosesGame = 0;
    unsigned char fullScreen = 0;  // start with both views in one full-screen window
    // Play over the network: host a game on `netPort`, or join the one at `joinHost`:`netPort`.
    NetRole netRole = NetRole::None;
    int netPort = DEFAULT_NET_PORT;
    char joinHost[JOIN_HOST_SIZE] = {};
};

extern Game thisGame;

// What a scan of the command line decided: go on with the settings, or show the usage text.
enum class OptionsResult { Play, Usage };

// Reads "HOST" or "HOST:PORT" (a host name or IPv4 address that fits `joinHost`, no spaces; a port
// from 1 to 65535) into `game` as the game to join; false, leaving `game` as it was, otherwise.
bool readJoinAddress(const char* word, Game& game);

// Scans the words after the program name into `game`. Never ends the process, so it can be
// tested and fuzzed. A bad value (a count that is not a whole number in its range, an unknown
// colour word, a file name too long for `floorFile`) asks for the usage text and, given
// `complaint`, puts there one line naming the option and the value.
OptionsResult scanOptions(int argc, char** argv, Game& game, std::string* complaint = nullptr);

// One line saying that the two players need different colours, when the computer plays and
// both have the same one; otherwise empty.
std::string colorClash(const Game& game);

// The usage text for the given program name, exactly as printed.
std::string usageText(const char* programName);

// The detail level of the drawing, kept within 0 to 2 (the detail keys; the warm-up draws each).
void setDetailLevel(int level);

// Fills `thisGame` from the command line; on bad usage prints the complaint, if any, on
// standard error and the usage text, and exits with 0. Warns of a colour clash and goes on.
int setOptions(int argc, char** argv);

// Named changes of `thisGame` after the command line: a game over the network takes its role, a
// joining game the players' colours its host sends, a host plays with two players (or none).
void setNetRole(NetRole role);
void setPlayerColors(const Color& left, const Color& right);
// The volume of the cues in percent, 0 to 100 (the kept one, where the command line gave none).
void setVolume(int percent);
void setPlayers(int players);
// The computer's difficulty for both bombs, as the title screen chooses it.
void setDifficulty(Difficulty difficulty);
// A game to join at "HOST" or "HOST:PORT" (readJoinAddress): the settings take the address and
// the joining role; false, leaving them as they were, for a word that is no address.
bool setJoinAddress(const char* word);

// The index in namedColors of a colour, or -1.
int colorIndexOf(const Color& color);
