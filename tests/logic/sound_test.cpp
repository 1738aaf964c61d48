// Sound cues: mixed in process (what leaves the mixer, how soon, how loud), and where no audio
// device opens, which player is chosen, that cues start without waiting, that finished players
// never pile up, and that the quit jingle cannot hold the game up.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <vector>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "audio/sound.h"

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

namespace {

// The game's cues mixed in process, through SDL's disk audio driver: the device writes the
// mixed samples to a file, and a tap after the mixer sees every buffer as it leaves, in order.
struct MixedCues : ::testing::Test {
    std::string file;
    std::mutex lock;
    std::vector<Sint16> mixed;      // every sample that left the mixer, in order
    std::atomic<size_t> bufferSamples{0};  // samples in one mixed buffer

    static void SDLCALL tap(void* self, Uint8* stream, int len)
    {
        auto* t = static_cast<MixedCues*>(self);
        const auto* samples = reinterpret_cast<const Sint16*>(stream);
        std::lock_guard<std::mutex> hold(t->lock);
        t->mixed.insert(t->mixed.end(), samples, samples + len / 2);
        t->bufferSamples = static_cast<size_t>(len / 2);
    }
    void SetUp() override
    {
        char pattern[] = "/tmp/kablor-mixed-XXXXXX";
        close(mkstemp(pattern));
        file = pattern;
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        setCueSink(nullptr);
        setSoundVolume(100);
        setSoundMuted(false);
        ASSERT_EQ(startSound(), SoundOutput::Mixer) << SDL_GetError();
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
        ASSERT_EQ(format, AUDIO_S16SYS);
        Mix_SetPostMix(tap, this);
        samplesFrom(0, 1);  // the device is running and the buffer's length known
    }
    void TearDown() override
    {
        Mix_SetPostMix(nullptr, nullptr);
        stopSound();
        setSoundVolume(100);
        setSoundMuted(false);
        setCueSink([](const char*) {});
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        std::remove(file.c_str());
    }
    size_t samplesSoFar()
    {
        std::lock_guard<std::mutex> hold(lock);
        return mixed.size();
    }
    // The samples from `from` on, once `count` of them have left the mixer.
    std::vector<Sint16> samplesFrom(size_t from, size_t count)
    {
        while (samplesSoFar() < from + count) SDL_Delay(5);
        std::lock_guard<std::mutex> hold(lock);
        return {mixed.begin() + static_cast<long>(from), mixed.begin() + static_cast<long>(from + count)};
    }
    // Plays `cues` in one go and returns what the mixer put out from the buffer that follows
    // the call, `count` samples, after the previous sounds have died away.
    std::vector<Sint16> play(std::initializer_list<const char*> cues, size_t count = 8192)
    {
        Mix_HaltChannel(-1);
        samplesFrom(samplesSoFar() + 2 * bufferSamples, 0);
        const size_t from = samplesSoFar();
        for (const char* cue : cues) playAIFFFile(cue);
        std::vector<Sint16> out = samplesFrom(from, 2 * bufferSamples + count);
        // The cues start at the first buffer mixed after the call: this one or the next.
        if (std::all_of(out.begin(), out.begin() + static_cast<long>(bufferSamples),
                        [](Sint16 s) { return s == 0; }))
            out.erase(out.begin(), out.begin() + static_cast<long>(bufferSamples));
        out.resize(count);
        return out;
    }
};

size_t firstSound(const std::vector<Sint16>& samples)
{
    return static_cast<size_t>(std::find_if(samples.begin(), samples.end(), [](Sint16 s) { return s != 0; }) -
                               samples.begin());
}

long loudness(const std::vector<Sint16>& samples)
{
    long sum = 0;
    for (Sint16 s : samples) sum += std::abs(s);
    return sum;
}

TEST_F(MixedCues, ABlastSoundsWithinOneBufferOfTheCall)
{
    for (int round = 0; round < 5; ++round) {
        Mix_HaltChannel(-1);
        samplesFrom(samplesSoFar() + 2 * bufferSamples, 0);
        const size_t atCall = samplesSoFar();
        playAIFFFile("ka-boom.aiff");
        const std::vector<Sint16> out = samplesFrom(atCall, 4 * bufferSamples);
        // The blast's own first samples are nearly silent: allow it a millisecond (88 samples).
        EXPECT_LE(firstSound(out), bufferSamples + 88)
            << "the blast started " << firstSound(out) << " samples after the call; one buffer is "
            << bufferSamples;
    }
    stopSound();
    std::ifstream written(file, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(written), {}};
    const auto* samples = reinterpret_cast<const Sint16*>(bytes.data());
    EXPECT_GT(loudness({samples, samples + bytes.size() / 2}), 1000000) << "the device's file holds the blasts";
}

TEST_F(MixedCues, CuesAtOnceAreMixedAndTheVolumeScalesThem)
{
    const std::vector<Sint16> blast = play({"ka-boom.aiff"});
    const std::vector<Sint16> fuse = play({"fuse.aiff"});
    const std::vector<Sint16> both = play({"ka-boom.aiff", "fuse.aiff"});
    ASSERT_GT(loudness(blast), 0);
    ASSERT_GT(loudness(fuse), 0);
    for (size_t i = 0; i < both.size(); ++i) {
        const int sum = std::clamp(blast[i] + fuse[i], -32768, 32767);
        ASSERT_EQ(both[i], sum) << "sample " << i;
    }

    setSoundVolume(50);
    const std::vector<Sint16> half = play({"ka-boom.aiff"});
    for (size_t i = 0; i < half.size(); ++i) ASSERT_EQ(half[i], blast[i] * 64 / 128) << "sample " << i;

    setSoundMuted(true);
    EXPECT_EQ(loudness(play({"ka-boom.aiff", "fuse.aiff", "match.aiff"})), 0) << "muted is silent";
    changeSoundVolume(-5);
    EXPECT_FALSE(soundMuted()) << "a volume key unmutes";
    setSoundVolume(0);
    EXPECT_EQ(loudness(play({"ka-boom.aiff"})), 0) << "volume 0 is silent";
}

TEST_F(MixedCues, QuitJinglePlaysInProcessThenTheDeviceCloses)
{
    const size_t from = samplesSoFar();
    const auto start = std::chrono::steady_clock::now();
    playQuitSound(3000);
    const auto took = std::chrono::steady_clock::now() - start;
    // The device takes the samples at their own pace: 0.8 s of jingle cannot leave it sooner.
    EXPECT_GE(took, std::chrono::milliseconds(700)) << "the game waits for the jingle (0.8 s)";
    EXPECT_LT(took, std::chrono::seconds(6)) << "and never much past its limit";
    EXPECT_GT(loudness(samplesFrom(from, samplesSoFar() - from)), 0);
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "the device is closed";
    playAIFFFile("ka-boom.aiff");  // after the device closed: nothing, no crash
}

// Where no audio device opens: the player, else silence and one line saying why.
TEST_F(StubPlayers, NoAudioDeviceFallsBackToThePlayerThenSilence)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const std::string play = stub("play");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(startSound(), SoundOutput::Player);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    playAIFFFile("match.aiff");
    setSoundMuted(true);
    playAIFFFile("fuse.aiff");
    setSoundMuted(false);
    for (int i = 0; i < 100 && !noChildrenLeft(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        reapPlayers();
    }
    EXPECT_EQ(log(), findDataFile("match.aiff") + "\n") << "the muted cue started no player";

    unlink(play.c_str());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(startSound(), SoundOutput::Silent);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("sound is off"), std::string::npos) << said;
    EXPECT_NE(said.find("no-such-driver"), std::string::npos) << "says why: " << said;
    playAIFFFile("ka-boom.aiff");
    playQuitSound(1000);
    EXPECT_TRUE(noChildrenLeft());
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
