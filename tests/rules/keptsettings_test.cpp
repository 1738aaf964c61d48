// The settings file: the title's last choices and the volume, kept from one run to the next.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/keptsettings.h"

namespace {

// Each case parses text into a fresh KeptSettings and compares the exact problem lines and the
// result. It then writes that result with settingsText and parses it back, which must give no
// problem and an equal value. So a refused line must leave its field as a default that
// settingsText can write and read again.
TEST(KeptSettings, LinesOfTheFile)
{
    struct Case {
        const char* what;
        const char* text;
        KeptSettings want;
        std::vector<std::string> problems;
    };
    // all matches the "every line" case: play 1 is written "against the computer", difficulty 0
    // "easy", goal 5 and volume 70.
    KeptSettings all;
    all.play = 1;
    all.leftColor = 4;   // lime
    all.rightColor = 1;  // lemon
    all.difficulty = 0;
    all.goal = 5;
    all.volume = 70;
    KeptSettings onlyVolume;
    onlyVolume.volume = 30;
    // goal 0 comes only from the word endless: the "out of range" case below shows that "goal = 0"
    // is refused.
    KeptSettings endless;
    endless.goal = 0;
    KeptSettings leftLime;
    leftLime.leftColor = 4;
    const std::string tooLong = "goal = 5" + std::string(292, ' ') + "\nvolume = 30\n";
    const Case cases[] = {
        {"empty", "", KeptSettings{}, {}},
        {"every line",
         "play = against the computer\nleft colour = lime\nright colour = lemon\n"
         "computer = easy\ngoal = 5\nvolume = 70\n",
         all, {}},
        {"comments, blank lines, spaces, capitals and a line end without its newline",
         "# mine\n\n  Volume   =   30  \r\n", onlyVolume, {}},
        {"endless", "goal = endless", endless, {}},
        {"no equals sign", "volume 30\n", KeptSettings{}, {"settings:1: expected \"name = value\""}},
        {"an unknown name", "\ncolour = lime\n", KeptSettings{}, {"settings:2: unknown name \"colour\""}},
        {"a value out of range",
         "volume = 101\ngoal = 0\nleft colour = pink\nplay = alone\ncomputer = 2\nvolume = -1\n",
         KeptSettings{},
         {"settings:1: bad value \"101\" for volume: it must be a number from 0 to 100",
          "settings:2: bad value \"0\" for goal: it must be a number of points from 1 to 100, or endless",
          "settings:3: bad value \"pink\" for left colour: it must be one of the eleven colours",
          "settings:4: bad value \"alone\" for play: it must be two players, against the computer, "
          "computer against computer, host a game or join a game",
          "settings:5: bad value \"2\" for computer: it must be easy, medium or hard",
          "settings:6: bad value \"-1\" for volume: it must be a number from 0 to 100"}},
        {"a name given again: the first value stays", "left colour = lime\nleft colour = ice\n",
         leftLime,
         {"settings:2: left colour is given already on line 1; the value of line 1 stays"}},
        {"a bad line before a good one of the same name", "volume = loud\nvolume = 30\n",
         onlyVolume, {"settings:1: bad value \"loud\" for volume: it must be a number from 0 to 100"}},
        {"an editor's byte-order mark before the first name", "\xEF\xBB\xBFvolume = 30\n", onlyVolume, {}},
        {"a line too long is named; the lines after it are read",
         tooLong.c_str(), onlyVolume, {"settings:1: too long (300 bytes); passed over"}},
        {"control bytes and other bytes are echoed escaped",
         "vol\x1b[2Jume = 3\nvolume = l\xc3\xa4ut\x07\n", KeptSettings{},
         {"settings:1: unknown name \"vol\\x1b[2Jume\"",
          "settings:2: bad value \"l\\xc3\\xa4ut\\x07\" for volume: it must be a number from 0 to 100"}},
        {"what is echoed is cut short", "volume = 0123456789012345678901234567890123456789012345\n",
         KeptSettings{},
         {"settings:1: bad value \"0123456789012345678901234567890123456789...\" for volume: it must be "
          "a number from 0 to 100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeptSettings kept;
        EXPECT_EQ(readSettings(c.text, "settings", kept), c.problems);
        EXPECT_EQ(kept, c.want);
        // What is written reads back the same, without a problem.
        KeptSettings again;
        EXPECT_TRUE(readSettings(settingsText(kept), "settings", again).empty());
        EXPECT_EQ(again, kept);
    }
}

TEST(KeptSettings, ThePathFollowsTheEnvironment)
{
    EXPECT_EQ(settingsPath("/x/config", "/home/a"), "/x/config/kablor/settings");
    EXPECT_EQ(settingsPath("relative", "/home/a"), "/home/a/.config/kablor/settings");
    EXPECT_EQ(settingsPath(nullptr, "/home/a"), "/home/a/.config/kablor/settings");
    EXPECT_EQ(settingsPath(nullptr, nullptr), "");
}

// The file itself, in a folder of the test's own named by XDG_CONFIG_HOME.
struct SettingsFile : ::testing::Test {
    std::string folder;
    std::string savedXdg;
    // hadXdg tells TearDown whether to restore savedXdg or unset the variable, so the test leaves
    // XDG_CONFIG_HOME as it found it.
    bool hadXdg = false;
    void SetUp() override
    {
        // mkdtemp rewrites the XXXXXX in place, so the name must be a writable array and not a
        // string literal.
        char name[] = "/tmp/kablor-settings-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) {
            hadXdg = true;
            savedXdg = xdg;
        }
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        // Later tests show a failure is said once. Clearing that state in SetUp and TearDown keeps
        // one test's failure from silencing the next test's message.
        forgetSettingsFailure();
    }
    void TearDown() override
    {
        if (hadXdg)
            setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        forgetSettingsFailure();
        // The folder name from mkdtemp has no quote in it, so the single quotes keep the rm
        // command to this folder.
        std::system(("rm -rf '" + folder + "'").c_str());
    }
    // Counts newline bytes, which here is the number of lines written to standard error.
    static int lines(const std::string& text)
    {
        int n = 0;
        for (char c : text) n += c == '\n';
        return n;
    }
};

TEST_F(SettingsFile, WrittenThenReadBackMakingItsFolders)
{
    testing::internal::CaptureStderr();
    // The folder does not exist yet, so saveSettings must make config/kablor itself. The capture
    // spans the load and both calls below, so none of them may print anything.
    EXPECT_EQ(loadSettings(), KeptSettings{}) << "no file yet: nothing, and nothing said";
    KeptSettings kept;
    // play 3 is written as "host a game", which the file text is checked for below.
    kept.play = 3;
    kept.goal = 10;
    kept.volume = 0;
    ASSERT_TRUE(saveSettings(kept));
    EXPECT_EQ(loadSettings(), kept);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::ifstream file(folder + "/config/kablor/settings");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("play = host a game\n"), std::string::npos) << text.str();
}

TEST_F(SettingsFile, ABadLineIsNamedAndPassedOver)
{
    ASSERT_EQ(mkdir((folder + "/config").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((folder + "/config/kablor").c_str(), 0700), 0);
    std::ofstream(folder + "/config/kablor/settings") << "volume = 40\nvolume: 50\n";
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadSettings().volume, 40);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Kablor: " + folder + "/config/kablor/settings:2: expected \"name = value\"\n");
}

// Whatever a person's editor or a stray copy left there, the game says a few lines and reads what
// it can: a first line of 100 kB does not hide the good lines after it, and a file of random bytes
// gives at most a few lines and a count, none of them with a control byte.
TEST_F(SettingsFile, ManyBadLinesGiveAFewLinesAndACount)
{
    ASSERT_EQ(mkdir((folder + "/config").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((folder + "/config/kablor").c_str(), 0700), 0);
    const std::string path = folder + "/config/kablor/settings";
    std::ofstream(path) << std::string(100 * 1024, 'x') << "\nvolume = 40\ngoal = 5\n";
    testing::internal::CaptureStderr();
    const KeptSettings read = loadSettings();
    EXPECT_EQ(read.volume, 40);
    EXPECT_EQ(read.goal, 5);
    // goalLine keeps the line the goal was read from, here 3, counted in spite of the long first
    // line.
    EXPECT_EQ(read.goalLine, 3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Kablor: " + path + ":1: too long (102400 bytes); passed over\n");

    std::string noise;
    // The fixed seed makes the 8192 bytes the same on every run, so the test repeats exactly.
    unsigned state = 12345;
    for (int i = 0; i < 8192; ++i) {
        state = state * 1103515245u + 12345u;
        // Each step keeps one byte of the shifted state, so newlines, control bytes and bytes
        // above 127 all occur in the file.
        noise += static_cast<char>(state >> 16);
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << noise;
    testing::internal::CaptureStderr();
    loadSettings();
    const std::string said = testing::internal::GetCapturedStderr();
    // At most MAX_SETTINGS_PROBLEMS named lines plus one line giving the count of the rest.
    EXPECT_LE(lines(said), static_cast<int>(MAX_SETTINGS_PROBLEMS) + 1) << said;
    EXPECT_NE(said.find(" more bad lines passed over\n"), std::string::npos) << said;
    // Only newlines and printable ASCII may come out, because bytes from the file are echoed
    // escaped, as the "control bytes" case shows.
    for (char c : said)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << "byte " << static_cast<int>(static_cast<unsigned char>(c));
}

TEST_F(SettingsFile, AnUnreadableFileIsNamedOnce)
{
    // A folder where the file should be: it opens, but cannot be read.
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "/config/kablor/settings'").c_str()), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadSettings(), KeptSettings{});
    const std::string said = testing::internal::GetCapturedStderr();
    // Exactly one line that starts with the path and "cannot read: ". The system's reason after it
    // is not compared.
    EXPECT_EQ(lines(said), 1) << said;
    EXPECT_EQ(said.rfind("Kablor: " + folder + "/config/kablor/settings: cannot read: ", 0), 0u) << said;
}

TEST_F(SettingsFile, AFolderThatCannotBeWrittenIsNamedOnceAndTheGameGoesOn)
{
    // The game's folder is a plain file: no file can be made in it, even by root.
    ASSERT_EQ(mkdir((folder + "/config").c_str(), 0700), 0);
    // With kablor a plain file, the settings file's parent cannot be a folder.
    std::ofstream(folder + "/config/kablor") << "not a folder\n";
    KeptSettings kept;
    kept.volume = 50;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(saveSettings(kept));
    kept.volume = 60;
    // Two failing saves with different values still give one line: a repeated write failure is not
    // said again until forgetSettingsFailure.
    EXPECT_FALSE(saveSettings(kept));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines(said), 1) << "named once: " << said;
    EXPECT_EQ(said.rfind("Kablor: " + folder + "/config/kablor/settings: cannot write: ", 0), 0u) << said;
}

}  // namespace
