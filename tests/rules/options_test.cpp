// The command line: what each word does to the settings, and when the usage text ends the game.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/options.h"

namespace {

// A command line as GLUT hands it on: the program name, then the words.
struct CommandLine {
    // Each word is its own string, and argv holds pointers into these strings' buffers, so the
    // words are not changed after the constructor has filled argv.
    std::vector<std::string> words;
    std::vector<char*> argv;
    explicit CommandLine(std::vector<std::string> w) : words(std::move(w))
    {
        // The program name goes first so that argc counts it as a real main's would: the words
        // {"-m", "3"} give argc 3, with the options from argv[1] on.
        words.insert(words.begin(), "kablor");
        for (std::string& word : words) argv.push_back(word.data());
        // A C argv ends with a null pointer after the last word; argc leaves this entry out.
        argv.push_back(nullptr);
    }
    // words already holds the program name, so its size is argc, one less than argv's size.
    int argc() const { return static_cast<int>(words.size()); }
};

// The CommandLine lives until scanOptions returns, so every argv pointer stays valid for the whole
// scan; the settings are written into the caller's game.
OptionsResult scan(std::vector<std::string> words, Game& game)
{
    CommandLine line(std::move(words));
    return scanOptions(line.argc(), line.argv.data(), game);
}

// One row of the parameterised test: the name becomes the test's name, the words are scanned into
// a fresh Game, and expect checks the fields afterwards.
struct SettingsCase {
    const char* name;
    std::vector<std::string> words;
    void (*expect)(const Game&);
};

// Options that take a value take the next word whatever it looks like, so "-f", "-m" and "--help"
// after "-t" become file names, as several rows below show.
const SettingsCase settingsCases[] = {
    {"no words keeps the defaults", {}, [](const Game& g) {
         EXPECT_EQ(g.leftColor, CARDINAL);
         EXPECT_EQ(g.rightColor, AZURE);
         EXPECT_EQ(g.players, 2);
         EXPECT_EQ(g.matches, 1);
         EXPECT_EQ(g.scissors, 1);
         EXPECT_EQ(g.cannons, 0);
         EXPECT_EQ(g.leftDifficulty, 2);
         EXPECT_EQ(g.rightDifficulty, 2);
         EXPECT_EQ(g.detailLevel, 1);
         EXPECT_EQ(g.texturedFloor, 0);
         EXPECT_EQ(g.detonators, 1);
         EXPECT_STREQ(g.floorFile, "");
         EXPECT_EQ(g.volume, 100);
         EXPECT_EQ(g.fullScreen, 0);
     }},
    {"-f starts in the full-screen window, title and all", {"-f"}, [](const Game& g) {
         EXPECT_EQ(g.fullScreen, 1);
         EXPECT_EQ(g.choosesGame, 0);
     }},
    {"--fullscreen in any case among other words", {"-m", "3", "--FullScreen", "-s", "2"},
     [](const Game& g) {
         EXPECT_EQ(g.fullScreen, 1);
         EXPECT_EQ(g.matches, 3);
         EXPECT_EQ(g.scissors, 2);
     }},
    {"-f as a floor file is only a file name", {"-t", "-f"}, [](const Game& g) {
         EXPECT_EQ(g.fullScreen, 0);
         EXPECT_STREQ(g.floorFile, "-f");
     }},
    {"a floor file turns on texturing and detail 2", {"-t", "floor.raw"}, [](const Game& g) {
         EXPECT_EQ(g.texturedFloor, 1);
         EXPECT_STREQ(g.floorFile, "floor.raw");
         EXPECT_EQ(g.detailLevel, 2);
     }},
    {"EASY means easy for both bombs", {"-d", "EASY"}, [](const Game& g) {
         EXPECT_EQ(g.leftDifficulty, 0);
         EXPECT_EQ(g.rightDifficulty, 0);
     }},
    {"any word but HARD or MEDIUM means easy", {"--difficulty", "tricky"}, [](const Game& g) {
         EXPECT_EQ(g.leftDifficulty, 0);
     }},
    {"MEDIUM means the middle level for both bombs", {"-d", "MEDIUM"}, [](const Game& g) {
         EXPECT_EQ(g.leftDifficulty, MEDIUM);
         EXPECT_EQ(g.rightDifficulty, MEDIUM);
     }},
    {"medium in any case", {"--difficulty", "Medium"}, [](const Game& g) {
         EXPECT_EQ(g.leftDifficulty, MEDIUM);
     }},
    {"a word that only begins like MEDIUM is easy", {"-d", "MED"}, [](const Game& g) {
         EXPECT_EQ(g.leftDifficulty, EASY);
     }},
    {"hard in any case stays hard", {"-D", "hard"}, [](const Game& g) {
         EXPECT_EQ(g.leftDifficulty, 2);
         EXPECT_EQ(g.rightDifficulty, 2);
     }},
    {"the difficulty word is read again as an option", {"-d", "-m", "4"}, [](const Game& g) {
         EXPECT_EQ(g.leftDifficulty, 0);
         EXPECT_EQ(g.matches, 4);
     }},
    {"colour words ignore case", {"-r", "Grape", "--LEFT", "ICE"}, [](const Game& g) {
         EXPECT_EQ(g.rightColor, GRAPE);
         EXPECT_EQ(g.leftColor, ICE);
     }},
    {"a value word is tested against the rows after its option", {"-t", "-m", "3"},
     [](const Game& g) {
         EXPECT_STREQ(g.floorFile, "-m");
         EXPECT_EQ(g.matches, 3);
     }},
    {"counts at their lower ends", {"-p", "0", "-m", "0", "-s", "-0"}, [](const Game& g) {
         EXPECT_EQ(g.players, 0);
         EXPECT_EQ(g.matches, 0);
         EXPECT_EQ(g.scissors, 0);
     }},
    {"counts at their upper ends", {"--players", "+2", "-M", "100", "-s", "100"}, [](const Game& g) {
         EXPECT_EQ(g.players, 2);
         // 100 matches is accepted; the bad-value cases below refuse 101 for -m.
         EXPECT_EQ(g.matches, MAX_ITEMS_OF_A_KIND);
         EXPECT_EQ(g.scissors, 100);
     }},
    {"cannons are stored and change nothing else", {"-c", "4"}, [](const Game& g) {
         EXPECT_EQ(g.cannons, 4);
         EXPECT_EQ(g.players, 2);
         EXPECT_EQ(g.detailLevel, 1);
     }},
    {"unknown words are passed over", {"--fast", "x", "-m", "2"}, [](const Game& g) {
         EXPECT_EQ(g.matches, 2);
     }},
    {"--help as a value is only a value", {"-t", "--help"}, [](const Game& g) {
         EXPECT_STREQ(g.floorFile, "--help");
     }},
    {"the volume in percent", {"--VOLUME", "0", "-m", "2"}, [](const Game& g) {
         EXPECT_EQ(g.volume, 0);
         EXPECT_EQ(g.matches, 2);
     }},
    {"full volume", {"--volume", "100"}, [](const Game& g) { EXPECT_EQ(g.volume, 100); }},
    {"a 511-character file name fits", {"-t", std::string(511, 'f')}, [](const Game& g) {
         EXPECT_EQ(std::strlen(g.floorFile), 511u);
     }},
};

// TestWithParam runs WordsSetTheFields once for each row of settingsCases.
class Settings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(Settings, WordsSetTheFields)
{
    Game game;
    // ASSERT stops the test when the scan asks for usage, so expect never checks a game that was
    // not meant to be played.
    ASSERT_EQ(scan(GetParam().words, game), OptionsResult::Play);
    GetParam().expect(game);
}

// gtest accepts only letters, digits and underscores in a test name, so this turns each other
// character of a row's name into '_'; "-f starts ..." becomes "_f_starts_...".
INSTANTIATE_TEST_SUITE_P(CommandLine, Settings, ::testing::ValuesIn(settingsCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // isalnum needs a value that fits unsigned char, so a char that might
                             // be negative is cast first.
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(CommandLine, UsageWhenAWordIsMissingOrWrong)
{
    // Each line ends in usage: --help in any case and in any place, an option with no word after
    // it, or a floor name of 512 or more characters.
    const std::vector<std::vector<std::string>> usageLines = {
        {"--help"}, {"--HELP"}, {"-m", "3", "--help"}, {"-r"}, {"--left"}, {"-p"}, {"-d"},
        {"-t"}, {"-m"}, {"-s"}, {"-c"}, {"-m", "2", "-s"}, {"-r", "-m"},
        {"-t", std::string(512, 'f')}, {"-t", std::string(4096, 'f')}, {"--volume"},
    };
    for (const auto& words : usageLines) {
        Game game;
        // The message gives the first word and the last word's length, which is enough to tell
        // apart the two long "-t" lines.
        EXPECT_EQ(scan(words, game), OptionsResult::Usage) << words.front() << " ... " << words.back().size();
        // Even when the name is refused, the last byte of floorFile is still zero, so the field
        // remains a terminated string.
        EXPECT_EQ(game.floorFile[sizeof game.floorFile - 1], '\0');
    }
}

// A bad value: one line naming the option as typed and the value, saying what it should be,
// then the usage text. A count must be a whole word of digits (with a sign) in its range.
TEST(CommandLine, ABadValueIsNamedBeforeTheUsage)
{
    // line is a piece the complaint must contain, not the whole complaint; the first case in each
    // group spells out the reason as well.
    struct Case { std::vector<std::string> words; const char* line; };
    const Case cases[] = {
        {{"-p", "two"}, "\"two\" for -p: the number of players must be 0, 1 or 2"},
        {{"--players", "3"}, "\"3\" for --players"},
        {{"-p", "-1"}, "\"-1\" for -p"},
        {{"-p", "1x"}, "\"1x\" for -p"},
        {{"-p", ""}, "\"\" for -p"},
        {{"-p", " 1"}, "\" 1\" for -p"},
        {{"-p", "-m", "3"}, "\"-m\" for -p"},
        {{"-m", "-3"}, "\"-3\" for -m: the number of matches must be from 0 to 100"},
        {{"-m", "101"}, "\"101\" for -m"},
        {{"-m", "99999999999999999999"}, "\"99999999999999999999\" for -m"},
        {{"-s", "99999"}, "\"99999\" for -s: the number of scissors must be from 0 to 100"},
        {{"--SCISSORS", "many"}, "\"many\" for --SCISSORS"},
        {{"-l", "purple"}, "\"purple\" for -l: it names none of the colours listed below"},
        {{"-r", "-l", "lemon"}, "\"-l\" for -r"},
        {{"-m", "2", "-r", "Azur"}, "\"Azur\" for -r"},
        {{"-c", "four"}, "\"four\" for -c: it must be a whole number"},
        {{"-t", std::string(512, 'f')}, "for -t: a floor file name may have at most 511 characters"},
        {{"--volume", "101"}, "\"101\" for --volume: the volume must be from 0 to 100"},
        {{"--volume", "-1"}, "\"-1\" for --volume"},
        {{"--Volume", "50%"}, "\"50%\" for --Volume"},
        {{"--volume", "1e2"}, "\"1e2\" for --volume"},
        {{"--host", "0"}, "\"0\" for --host: the port must be a number from 1 to 65535"},
        {{"--host", "65536"}, "\"65536\" for --host"},
        {{"--host", "port"}, "\"port\" for --host"},
        {{"--join", ""}, "\"\" for --join: it must be a host name or address"},
        {{"--join", "example.org:"}, "\"example.org:\" for --join"},
        {{"--join", ":29480"}, "\":29480\" for --join"},
        {{"--join", "example.org:99999"}, "\"example.org:99999\" for --join"},
        {{"--join", "example.org:+80"}, "\"example.org:+80\" for --join"},
        {{"--join", "two words"}, "\"two words\" for --join"},
        {{"--join", std::string(256, 'h')}, "for --join: it must be a host name or address of at most 255"},
    };
    for (const Case& c : cases) {
        Game game;
        std::string complaint;
        CommandLine line(c.words);
        // The fourth argument receives the complaint; the three-argument calls elsewhere in this
        // file ask for none.
        EXPECT_EQ(scanOptions(line.argc(), line.argv.data(), game, &complaint), OptionsResult::Usage)
            << c.line;
        // rfind with a start of 0 can only match at position 0, so this checks that the complaint
        // begins with the prefix.
        EXPECT_EQ(complaint.rfind("Kablor: bad value \"", 0), 0u) << complaint;
        EXPECT_NE(complaint.find(c.line), std::string::npos) << complaint;
        // The first newline must be the complaint's last character: a complaint that ends without
        // one, or has one earlier, fails here.
        EXPECT_EQ(complaint.find('\n'), complaint.size() - 1) << "one line: " << complaint;
    }
}

// Without a value, or for --help, there is nothing to name: the usage text alone.
TEST(CommandLine, AMissingValueHasNoComplaint)
{
    // A missing value and --help both end in usage, yet neither has a bad word to name.
    for (const std::vector<std::string>& words : {std::vector<std::string>{"-m"}, {"--help"}, {"-p", "1", "-r"}}) {
        Game game;
        std::string complaint;
        CommandLine line(words);
        EXPECT_EQ(scanOptions(line.argc(), line.argv.data(), game, &complaint), OptionsResult::Usage);
        EXPECT_EQ(complaint, "");
    }
}

// When the computer plays, each bomb heads for the detonator of the other colour.
TEST(CommandLine, TheSameColourForBothIsAClashOnlyWhenTheComputerPlays)
{
    // line is what colorClash must return: an empty string when there is no clash.
    struct Case { int players; Color left, right; const char* line; };
    const Case cases[] = {
        {1, AZURE, AZURE,
         "Kablor: the two players need different colours when the computer plays; both are azure.\n"},
        {0, LIME, LIME,
         "Kablor: the two players need different colours when the computer plays; both are lime.\n"},
        {2, AZURE, AZURE, ""},
        {1, CARDINAL, AZURE, ""},
    };
    for (const Case& c : cases) {
        Game game;
        game.players = c.players;
        game.leftColor = c.left;
        game.rightColor = c.right;
        // A clash needs both the same colour and a computer player; with 2 players the two azure
        // bombs give an empty string.
        EXPECT_EQ(colorClash(game), c.line) << c.players << " players";
    }
}

TEST(CommandLine, UsageTextInFull)
{
    // usageText puts the program name in exactly as given, here "./kablor", in the first line.
    EXPECT_EQ(usageText("./kablor"),
              "Usage:  ./kablor [-r color] [-l color] [-t floor] [-msp N] [-d EASY|HARD]\n"
              "\t -m or --matches\tNumber of matches\n"
              "\t -s or --scissors\tNumber of scissors\n"
              "\t -p or --players\tNumber of players (0-2)\n"
              "\t -r or --right\t\tRight player color\n"
              "\t -l or --left\t\tLeft player color\n"
              "\t -t or --textured\tTexture floor\n"
              "\t -d or --difficulty\tAI difficulty level\n\n"
              "\t Colors:\n"
              "\t\tGrape\n\t\tLemon\n\t\tAzure\n\t\tCardinal\n\t\tLime\n\t\tIce\n"
              "\t\tBrass\n\t\tCopper\n\t\tCharcoal\n\t\tChocolate\n\t\tGunmetal\n"
              "\tfloor\tFloor texture file (raw)\n"
              "\t --volume\t\tSound volume (0-100)\n"
              "\t -f or --fullscreen\tBoth players in one full-screen window\n"
              "\t --host [port]\t\tHost a game over the network (port 29480)\n"
              "\t --join host[:port]\tJoin a game hosted over the network\n");
}

// Network play: --host takes a port only when one follows; --join always takes an address,
// with a port after a colon if any. Both start the game at once; together they are refused.
TEST(CommandLine, NetworkPlayChoosesTheRoleAndThePort)
{
    // A null host stands for a 255-character name made of 'h', which is built and compared at the
    // check below.
    struct Case { std::vector<std::string> words; NetRole role; int port; const char* host; };
    const Case cases[] = {
        {{}, NetRole::None, DEFAULT_NET_PORT, ""},
        {{"--host"}, NetRole::Host, DEFAULT_NET_PORT, ""},
        {{"--host", "-m", "3"}, NetRole::Host, DEFAULT_NET_PORT, ""},
        {{"--HOST", "31000", "-l", "lime"}, NetRole::Host, 31000, ""},
        {{"--join", "192.168.1.20"}, NetRole::Join, DEFAULT_NET_PORT, "192.168.1.20"},
        {{"--join", "den.local:65535"}, NetRole::Join, 65535, "den.local"},
        {{"--join", std::string(255, 'h') + ":1"}, NetRole::Join, 1, nullptr},
    };
    for (const Case& c : cases) {
        Game game;
        CommandLine line(c.words);
        ASSERT_EQ(scanOptions(line.argc(), line.argv.data(), game), OptionsResult::Play)
            << ::testing::PrintToString(c.words);
        EXPECT_EQ(game.netRole, c.role);
        EXPECT_EQ(game.netPort, c.port);
        // For the ":1" case the port is split off at the colon and the 255-character name is kept
        // whole, which is the longest name a --join value may have.
        EXPECT_EQ(std::string(game.joinHost), c.host ? c.host : std::string(255, 'h'));
        // Either network role sets choosesGame to 1; without one it stays 0.
        EXPECT_EQ(game.choosesGame, c.role != NetRole::None ? 1 : 0);
    }
    Game game;
    std::string complaint;
    // Each flag alone gives Play; the two together are refused with a complaint of their own.
    CommandLine both({"--host", "--join", "a"});
    EXPECT_EQ(scanOptions(both.argc(), both.argv.data(), game, &complaint), OptionsResult::Usage);
    EXPECT_EQ(complaint, "Kablor: --host and --join cannot be given together.\n");
}

// The DeathTest suffix tells gtest to run this test apart from the others; EXPECT_EXIT runs the
// call in a child process.
TEST(CommandLineDeathTest, UsageEndsTheGameWithStatusZero)
{
    CommandLine line({"-m"});
    // "-m" without a number asks for usage, and setOptions then ends the process with status 0;
    // the empty pattern accepts whatever the process writes to stderr.
    EXPECT_EXIT(setOptions(line.argc(), line.argv.data()), ::testing::ExitedWithCode(0), "");
}

TEST(CommandLine, SetOptionsFillsTheGameSettings)
{
    // setOptions fills the global thisGame, so a copy is kept and put back, and later tests start
    // from the same settings.
    const Game saved = thisGame;
    CommandLine line({"-l", "lime", "-s", "3"});
    // A return of 0 means the game goes on to play.
    EXPECT_EQ(setOptions(line.argc(), line.argv.data()), 0);
    EXPECT_EQ(thisGame.leftColor, LIME);
    EXPECT_EQ(thisGame.scissors, 3);
    // EXPECT failures do not stop the test, so this restore still runs when one of the checks
    // above fails.
    thisGame = saved;
}

}  // namespace
