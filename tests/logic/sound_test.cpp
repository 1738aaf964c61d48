// Sound cues: which player is chosen, that cues start without waiting, that finished players
// never pile up, and that the quit jingle cannot hold the game up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "sound.h"

namespace {

// A private folder of stand-in players; PATH points into it while the fixture lives.
struct StubPlayers : ::testing::Test {
    std::string dir;
    std::string oldPath;
    void SetUp() override
    {
        char pattern[] = "/tmp/kablor-sound-XXXXXX";
        dir = mkdtemp(pattern);
        oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", dir.c_str(), 1);
        setCueSink(nullptr);
    }
    void TearDown() override
    {
        setenv("PATH", oldPath.c_str(), 1);
        setCueSink([](const char*) {});
        setPlayer("");
        std::system(("rm -rf " + dir).c_str());
    }
    // A player that appends its argument to log.txt after `delay` seconds.
    std::string stub(const std::string& name, const char* delay = "0")
    {
        const std::string path = dir + "/" + name;
        std::ofstream(path) << "#!/bin/sh\n/bin/sleep " << delay << "\necho \"$1\" >> " << dir << "/log.txt\n";
        chmod(path.c_str(), 0755);
        return path;
    }
    std::string log()
    {
        std::stringstream s;
        s << std::ifstream(dir + "/log.txt").rdbuf();
        return s.str();
    }
};

bool noChildrenLeft()
{
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

TEST_F(StubPlayers, ChoosesTheFirstStandInOnPath)
{
    EXPECT_EQ(choosePlayer(), "") << "no player: cues are silent";
    const std::string play = stub("play");
    EXPECT_EQ(choosePlayer(), play);
    const std::string paplay = stub("paplay");
    EXPECT_EQ(choosePlayer(), paplay);
}

TEST_F(StubPlayers, CuesStartWithoutWaitingAndAreReaped)
{
    setPlayer(stub("play", "1"));
    for (int i = 0; i < 10; ++i) playAIFFFile("fuse.aiff");
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), 0) << "the players still sound after the cues returned";
    for (int i = 0; i < 250 && !noChildrenLeft(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        reapPlayers();
    }
    EXPECT_TRUE(noChildrenLeft()) << "every finished player is reaped";
    EXPECT_NE(log().find("fuse.aiff"), std::string::npos);
    std::istringstream lines(log());
    EXPECT_EQ(std::count(std::istreambuf_iterator<char>(lines), {}, '\n'), 10);
}

TEST_F(StubPlayers, MissingPlayerOrFileCostsNothing)
{
    setPlayer(dir + "/no-such-player");
    playAIFFFile("ka-boom.aiff");
    setPlayer("");
    playAIFFFile("ka-boom.aiff");
    EXPECT_TRUE(noChildrenLeft());
    setPlayer(stub("play"));
    playAIFFFile("no-such-cue.aiff");
    for (int i = 0; i < 100 && !noChildrenLeft(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        reapPlayers();
    }
    EXPECT_TRUE(noChildrenLeft());
    EXPECT_EQ(log(), "no-such-cue.aiff\n") << "a name that is found nowhere is passed on unchanged";
}

TEST_F(StubPlayers, CueFilesAreFoundFromAnyFolder)
{
    setPlayer(stub("play"));
    const std::string found = findDataFile("ka-boom.aiff");
    EXPECT_NE(found, "ka-boom.aiff");
    EXPECT_EQ(access(found.c_str(), R_OK), 0) << found;
}

TEST_F(StubPlayers, QuitJingleIsCutShort)
{
    setPlayer(stub("play", "10"));
    const auto start = std::chrono::steady_clock::now();
    playQuitSound(300);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(290));
    EXPECT_LT(took, std::chrono::seconds(3));
    EXPECT_TRUE(noChildrenLeft());
}

TEST_F(StubPlayers, QuitJinglePrefersTheWorkstationCommand)
{
    setPlayer(stub("play"));
    stub("playaiff");
    playQuitSound(3000);
    EXPECT_EQ(log(), findDataFile("ltt.aiff") + "\n");
}

TEST(CueSink, RecordsCuesInOrderInsteadOfPlaying)
{
    std::vector<std::string> cues;
    setCueSink([&](const char* name) { cues.emplace_back(name); });
    playAIFFFile("fuse.aiff");
    playAIFFFile("ka-boom.aiff");
    playQuitSound(1000);
    setCueSink([](const char*) {});
    EXPECT_EQ(cues, (std::vector<std::string>{"fuse.aiff", "ka-boom.aiff", "ltt.aiff"}));
}

}  // namespace
