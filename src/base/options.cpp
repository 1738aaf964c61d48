/*
 * Turns the command line into a Game record and holds the setters that change the global thisGame
 * afterwards. scanOptions walks the words once: it handles --help, full screen and the network
 * options itself, and passes every other option through the valueOptions table, whose apply
 * functions parse a value into one field. scanOptions never exits, so setOptions wraps it for
 * thisGame, printing the complaint and the usage text and exiting on Usage. readJoinAddress is
 * shared by the command line and setJoinAddress; the other setters copy or clamp one field each.
 */
#include "base/options.h"

#include <strings.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The settings: filled at start-up, then changed and read from GLUT's keyboard, idle and display
// callbacks (the detail keys, the title, the drawing), none of which carries a pointer of ours.
Game thisGame;

namespace {

bool readColor(const char* word, Color& color)
{
    for (const NamedColor& named : namedColors) {
        // strcasecmp makes "LIME" and "lime" the same; the colour's four values are copied into
        // the field.
        if (strcasecmp(word, named.word) == 0) {
            color = *named.color;
            return true;
        }
    }
    return false;
}

// A whole word that is a number from `low` to `high`: an optional sign and digits, nothing else.
bool readCount(const char* word, int low, int high, int& count)
{
    // The first byte must be a digit or a sign, so an empty word and leading spaces, which strtol
    // would skip, are refused. "+5" passes, "5x" fails the end test and "99999999999" fails on
    // ERANGE.
    if (!std::isdigit(static_cast<unsigned char>(*word)) && *word != '+' && *word != '-') return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(word, &end, 10);
    if (end == word || *end != '\0' || errno == ERANGE || value < low || value > high) return false;
    count = static_cast<int>(value);
    return true;
}

// One option that takes a value: its two spellings, what the value does to the settings
// (false refuses the value), what a refused value should have been, and whether the value word
// becomes the word under test for the options after it. The difficulty word does not: it is
// tested again as a word of its own.
struct ValueOption {
    const char* longForm;
    const char* shortForm;
    bool valueIsTestedNext;
    bool (*apply)(Game& game, const char* value);
    const char* wanted;
};

const ValueOption valueOptions[] = {
    {"--right", "-r", true, [](Game& g, const char* v) { return readColor(v, g.rightColor); },
     "it names none of the colours listed below"},
    {"--left", "-l", true, [](Game& g, const char* v) { return readColor(v, g.leftColor); },
     "it names none of the colours listed below"},
    {"--players", "-p", true, [](Game& g, const char* v) { return readCount(v, 0, 2, g.players); },
     "the number of players must be 0, 1 or 2"},
    {"--difficulty", "-d", false,
     [](Game& g, const char* v) {
         // HARD and MEDIUM (in any case) name their levels; any other word is the easy one.
         g.leftDifficulty = g.rightDifficulty = strcasecmp(v, "HARD") == 0     ? HARD
                                                : strcasecmp(v, "MEDIUM") == 0 ? MEDIUM
                                                                               : EASY;
         // Never refuses a value, so its empty wanted text is never printed.
         return true;
     },
     ""},
    {"--textured", "-t", true,
     [](Game& g, const char* v) {
         // A name that does not fit the field is refused rather than cut to another path.
         if (std::strlen(v) >= sizeof g.floorFile) return false;
         // 511 characters plus the terminator fill the 512-byte field; texturedFloor is set only
         // for a name that fits.
         g.texturedFloor = 1;
         std::strcpy(g.floorFile, v);
         return true;
     },
     "a floor file name may have at most 511 characters"},
    {"--matches", "-m", true,
     [](Game& g, const char* v) { return readCount(v, 0, MAX_ITEMS_OF_A_KIND, g.matches); },
     "the number of matches must be from 0 to 100"},
    {"--scissors", "-s", true,
     [](Game& g, const char* v) { return readCount(v, 0, MAX_ITEMS_OF_A_KIND, g.scissors); },
     "the number of scissors must be from 0 to 100"},
    {"--cannons", "-c", true,
     [](Game& g, const char* v) { return readCount(v, INT_MIN, INT_MAX, g.cannons); },
     "it must be a whole number"},
    {"--volume", nullptr, true,
     [](Game& g, const char* v) {
         // Marked as given before the value is read; a refused value ends in the usage text
         // anyway.
         g.volumeGiven = 1;
         return readCount(v, 0, 100, g.volume);
     },
     "the volume must be from 0 to 100"},
};

// A port number, 1 to 65535.
bool readPort(const char* word, int& port)
{
    // readCount accepts a sign, so the first-byte test refuses "+80" and leaves only plain digits.
    return readCount(word, 1, 65535, port) && word[0] != '+' && word[0] != '-';
}

std::string badValue(const char* value, const char* option, const char* wanted)
{
    return std::string("Kablor: bad value \"") + value + "\" for " + option + ": " + wanted + ".\n";
}

// These asserts tie the numbers written in the messages to the constants: changing a constant
// stops the build until the messages agree.
static_assert(DEFAULT_NET_PORT == 29480 && JOIN_HOST_SIZE == 256,
              "the messages below name these limits");

static_assert(FLOOR_FILE_SIZE == 512 && MAX_ITEMS_OF_A_KIND == 100,
              "the messages above name these limits");

}  // namespace

bool readJoinAddress(const char* word, Game& game)
{
    // The last colon splits host from port. "box:4000" gives host "box" and port 4000, and "box"
    // takes port 29480. "box:" and ":4000" fail, and a host containing another colon is refused by
    // the loop.
    const char* colon = std::strrchr(word, ':');
    const std::size_t length = colon ? static_cast<std::size_t>(colon - word) : std::strlen(word);
    if (length == 0 || length >= sizeof game.joinHost) return false;
    for (std::size_t i = 0; i < length; ++i)
        if (!std::isgraph(static_cast<unsigned char>(word[i])) || word[i] == ':') return false;
    int port = DEFAULT_NET_PORT;
    if (colon && !readPort(colon + 1, port)) return false;
    // Nothing is written to game until every check has passed.
    std::memcpy(game.joinHost, word, length);
    game.joinHost[length] = '\0';
    game.netPort = port;
    game.netRole = NetRole::Join;
    return true;
}

OptionsResult scanOptions(int argc, char** argv, Game& game, std::string* complaint)
{
    // Each step tests the word under test against every option in turn.
    for (int i = 1; i < argc; ++i) {
        // --help asks for the usage text with no complaint.
        if (strcasecmp(argv[i], "--help") == 0) return OptionsResult::Usage;
        // No continue follows, but the word matches no other test below.
        if (strcasecmp(argv[i], "-f") == 0 || strcasecmp(argv[i], "--fullscreen") == 0)
            game.fullScreen = 1;
        // Network play: --host takes a port if one follows, --join always takes its address.
        const bool host = strcasecmp(argv[i], "--host") == 0;
        if (host || strcasecmp(argv[i], "--join") == 0) {
            // A role opposite to one already set is refused; giving the same option twice is not,
            // and the later port or address stands.
            const NetRole other = host ? NetRole::Join : NetRole::Host;
            if (game.netRole == other) {
                if (complaint) *complaint = "Kablor: --host and --join cannot be given together.\n";
                return OptionsResult::Usage;
            }
            game.choosesGame = 1;
            if (host) {
                game.netRole = NetRole::Host;
                // A next word starting with '-' is left as an option, so "--host -f" hosts on the
                // default port and still reads -f.
                if (i + 1 < argc && argv[i + 1][0] != '-') {
                    if (!readPort(argv[i + 1], game.netPort)) {
                        if (complaint)
                            *complaint = badValue(argv[i + 1], argv[i],
                                                  "the port must be a number from 1 to 65535");
                        return OptionsResult::Usage;
                    }
                    ++i;
                }
                continue;
            }
            // --join as the last word, like a value option at the end, gives the usage text with
            // no complaint.
            if (i + 1 >= argc) return OptionsResult::Usage;
            if (!readJoinAddress(argv[i + 1], game)) {
                if (complaint)
                    *complaint = badValue(argv[i + 1], argv[i],
                                          "it must be a host name or address of at most 255 "
                                          "characters, with a port from 1 to 65535 after a colon "
                                          "if any");
                return OptionsResult::Usage;
            }
            ++i;
            continue;
        }
        // Once a value is taken, i already points at it, so the table entries after the matching
        // one test the value word before the outer ++i steps past it. For -d, i stays put, and the
        // outer loop tests the difficulty word as a word of its own.
        for (const ValueOption& option : valueOptions) {
            if (strcasecmp(argv[i], option.longForm) != 0 &&
                (!option.shortForm || strcasecmp(argv[i], option.shortForm) != 0))
                continue;
            if (i + 1 >= argc) return OptionsResult::Usage;
            if (!option.apply(game, argv[i + 1])) {
                if (complaint) {
                    *complaint = std::string("Kablor: bad value \"") + argv[i + 1] + "\" for " +
                                 argv[i] + ": " + option.wanted + ".\n";
                }
                return OptionsResult::Usage;
            }
            // The players, a colour, the difficulty or the items choose the game: no title screen.
            if (option.shortForm && std::strchr("rlpdms", option.shortForm[1])) game.choosesGame = 1;
            if (option.valueIsTestedNext) ++i;
        }
    }
    // A textured floor starts at detail level 2, anything else at 1.
    game.detailLevel = game.texturedFloor ? 2 : 1;
    return OptionsResult::Play;
}

std::string usageText(const char* programName)
{
    static const char* const lines[] = {
        "\t -m or --matches\tNumber of matches\n",
        "\t -s or --scissors\tNumber of scissors\n",
        "\t -p or --players\tNumber of players (0-2)\n",
        "\t -r or --right\t\tRight player color\n",
        "\t -l or --left\t\tLeft player color\n",
        "\t -t or --textured\tTexture floor\n",
        "\t -d or --difficulty\tAI difficulty level\n\n",
        "\t Colors:\n",
        "\t\tGrape\n\t\tLemon\n\t\tAzure\n\t\tCardinal\n\t\tLime\n\t\tIce\n",
        "\t\tBrass\n\t\tCopper\n\t\tCharcoal\n\t\tChocolate\n\t\tGunmetal\n",
        "\tfloor\tFloor texture file (raw)\n",
        "\t --volume\t\tSound volume (0-100)\n",
        "\t -f or --fullscreen\tBoth players in one full-screen window\n",
        "\t --host [port]\t\tHost a game over the network (port 29480)\n",
        "\t --join host[:port]\tJoin a game hosted over the network\n",
    };
    std::string text = "Usage:  ";
    // A null name, as when argc is 0, is printed as "kablor".
    text += programName ? programName : "kablor";
    text += " [-r color] [-l color] [-t floor] [-msp N] [-d EASY|HARD]\n";
    for (const char* line : lines) text += line;
    return text;
}

void setDifficulty(Difficulty difficulty)
{
    thisGame.leftDifficulty = thisGame.rightDifficulty = difficulty;
}

bool setJoinAddress(const char* word)
{
    return readJoinAddress(word, thisGame);
}

void setDetailLevel(int level)
{
    // Clamped: 5 gives 2 and -1 gives 0.
    thisGame.detailLevel = level < 0 ? 0 : level > 2 ? 2 : level;
}

std::string colorClash(const Game& game)
{
    // There is no clash with two human players or with different colours.
    if (game.players >= 2 || game.leftColor != game.rightColor) return "";
    const char* word = "the same";
    // The last table entry equal to the colour names it; a colour outside the table keeps "the
    // same".
    for (const NamedColor& named : namedColors) {
        if (*named.color == game.leftColor) word = named.word;
    }
    return std::string("Kablor: the two players need different colours when the computer plays; "
                       "both are ") + word + ".\n";
}

int setOptions(int argc, char** argv)
{
    std::string complaint;
    // The exit status is 0 even for a bad value; the complaint is empty for --help or a missing
    // value, and nothing is then written.
    if (scanOptions(argc, argv, thisGame, &complaint) == OptionsResult::Usage) {
        std::fputs(complaint.c_str(), stderr);
        const std::string text = usageText(argc > 0 ? argv[0] : nullptr);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        std::exit(0);
    }
    // An empty clash line prints nothing; a clash is only a warning, and the options stand.
    std::fputs(colorClash(thisGame).c_str(), stderr);
    return 0;
}

void setNetRole(NetRole role)
{
    thisGame.netRole = role;
}

void setPlayerColors(const Color& left, const Color& right)
{
    thisGame.leftColor = left;
    thisGame.rightColor = right;
}

void setVolume(int percent)
{
    // Clamped like the detail level: 150 gives 100 and -5 gives 0.
    thisGame.volume = percent < 0 ? 0 : percent > 100 ? 100 : percent;
}

void setPlayers(int players)
{
    thisGame.players = players;
}

int colorIndexOf(const Color& color)
{
    // All four floats must be exactly equal, and the first equal entry's index is returned, so
    // only colours copied from the table are found.
    for (int i = 0; i < COLOR_COUNT; ++i)
        if (*namedColors[i].color == color) return i;
    return -1;
}
