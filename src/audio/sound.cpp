#include "audio/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

extern char** environ;

namespace {

// The sound player and the cues it runs: GLUT's idle callback starts and reaps them and its
// keyboard callback plays the quit jingle on Escape; neither carries a pointer of ours.
std::optional<std::string> chosenPlayer;
std::vector<pid_t> players;

// Set at start-up, then changed by the mute and volume keys from GLUT's keyboard callbacks (and
// pads in its idle one) and read by its display callback; none carries a pointer of ours.
int volumePercent = 100;
bool muted = false;

// The cues the mixer plays, loaded once when the device opens; the quit jingle is the last.
// SDL_mixer's music hook, set with no user pointer, reads them on the sound thread, and GLUT's
// idle and keyboard callbacks, which carry none of ours either, play them.
constexpr std::array<const char*, 4> cueNames{"ka-boom.aiff", "fuse.aiff", "match.aiff", "ltt.aiff"};
constexpr int QUIT_CUE = 3;
std::array<Mix_Chunk*, cueNames.size()> cueChunks{};
bool mixerOpen = false;

// Samples per channel in one mixed buffer: about 12 ms at 44.1 kHz.
constexpr int BUFFER_FRAMES = 512;
constexpr int CUE_CHANNELS = 16;

// Cues on their way to the mixer. The game's thread only writes an index into a slot and moves
// `queued` on, so a cue never waits for the sound thread; the sound thread starts the queued
// cues at the start of each buffer it mixes. A full queue drops the cue. Neither end has a
// pointer of ours: GLUT's idle callback queues, SDL_mixer's music hook (no user pointer) starts.
constexpr unsigned CUE_QUEUE = 32;
std::array<std::atomic<int>, CUE_QUEUE> cueQueue{};
std::atomic<unsigned> queued{0};
std::atomic<unsigned> started{0};

// Runs on the sound thread with the device locked, just before the playing cues are mixed
// into `stream`; the stream itself is left as it is.
void SDLCALL startQueuedCues(void*, Uint8*, int)
{
    const unsigned end = queued.load(std::memory_order_acquire);
    unsigned next = started.load(std::memory_order_relaxed);
    for (; next != end; ++next) {
        const int cue = cueQueue[next % CUE_QUEUE].load(std::memory_order_relaxed);
        if (cueChunks[static_cast<size_t>(cue)]) Mix_PlayChannel(-1, cueChunks[static_cast<size_t>(cue)], 0);
    }
    started.store(next, std::memory_order_release);
}

// Hands a cue to the sound thread without waiting; false when the queue is full.
bool queueCue(int cue)
{
    const unsigned next = queued.load(std::memory_order_relaxed);
    if (next - started.load(std::memory_order_acquire) >= CUE_QUEUE) return false;
    cueQueue[next % CUE_QUEUE].store(cue, std::memory_order_relaxed);
    queued.store(next + 1, std::memory_order_release);
    return true;
}

int cueIndex(const char* fileName)
{
    for (size_t i = 0; i < cueNames.size(); ++i)
        if (std::strcmp(fileName, cueNames[i]) == 0) return static_cast<int>(i);
    return -1;
}

bool audible()
{
    return !muted && volumePercent > 0;
}

void applyVolume()
{
    if (mixerOpen) Mix_MasterVolume(muted ? 0 : (volumePercent * MIX_MAX_VOLUME + 50) / 100);
}

void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// ALSA's library prints its own lines on standard error when it finds no sound card; the game
// says once, in its own words, that sound is off. Reached through the loader, so the game
// needs ALSA neither to build nor to run.
void silenceAlsa()
{
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    // Loaded once for the run, the first time the mixer opens (startSound, at start-up); no
    // callback reaches it, and ALSA's error handler quietAlsa reads nothing.
    static void* alsa = dlopen("libasound.so.2", RTLD_NOW);
    if (!alsa) return;
    if (auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        setHandler(quietAlsa);
}

// Opens the audio device and loads the cues; on failure says why in `reason`.
bool openMixer(std::string& reason)
{
    silenceAlsa();
    // Ctrl-C and kill must go on ending the game, not turn into SDL quit events nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        SDL_ClearError();
        return false;
    }
    if (Mix_OpenAudioDevice(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, BUFFER_FRAMES, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        reason = Mix_GetError();
        SDL_ClearError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(CUE_CHANNELS);
    for (size_t i = 0; i < cueNames.size(); ++i) {
        // A cue file that is missing or unreadable stays silent; the others play.
        cueChunks[i] = Mix_LoadWAV(findDataFile(cueNames[i]).c_str());
    }
    SDL_ClearError();
    started.store(queued.load());
    mixerOpen = true;
    applyVolume();
    Mix_HookMusic(startQueuedCues, nullptr);
    return true;
}

std::string oneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

bool isExecutable(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string findOnPath(const char* program)
{
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string dirs = path;
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/" + program;
        if (isExecutable(candidate)) return candidate;
        start = end + 1;
    }
    return {};
}

const std::string& player()
{
    if (!chosenPlayer) chosenPlayer = choosePlayer();
    return *chosenPlayer;
}

// Starts `program file` with its output kept off the game's terminal; 0 when it cannot start.
pid_t startPlayer(const std::string& program, const std::string& file)
{
    if (program.empty()) return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(file.c_str()),
                          nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace

std::string choosePlayer()
{
    if (isExecutable("/usr/sbin/sfplay")) return "/usr/sbin/sfplay";
    for (const char* standIn : {"paplay", "play"}) {
        std::string found = findOnPath(standIn);
        if (!found.empty()) return found;
    }
    return {};
}

// The game's data folders, most specific first: beside an installed executable (wherever it
// was installed), the configured install folder, and the source tree of a build.
static const std::vector<std::string>& dataFolders()
{
    static const std::vector<std::string> folders = [] {
        std::vector<std::string> list;
        char exe[4096];
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n > 0) {
            std::string path(exe, static_cast<size_t>(n));
            path = path.substr(0, path.find_last_of('/'));
            list.push_back(path + "/../share/kablor");
        }
        list.push_back(KABLOR_INSTALLED_DATA_DIR);
        list.push_back(KABLOR_SOURCE_DATA_DIR);
        return list;
    }();
    return folders;
}

std::string findDataFile(const char* name)
{
    if (access(name, R_OK) == 0) return name;
    for (const std::string& dir : dataFolders()) {
        std::string path = dir + "/" + name;
        if (access(path.c_str(), R_OK) == 0) return path;
    }
    return name;
}

namespace {

// The cue output: the mixer when the device is open, else the player.
void playCue(const char* fileName)
{
    if (mixerOpen) {
        const int cue = cueIndex(fileName);
        if (cue >= 0) queueCue(cue);
        return;
    }
    reapPlayers();
    if (!audible()) return;
    if (pid_t pid = startPlayer(player(), findDataFile(fileName))) players.push_back(pid);
}

}  // namespace

void setPlayer(const std::string& program)
{
    chosenPlayer = program;
    setCueOutput(playCue);
}

void reapPlayers()
{
    for (size_t i = 0; i < players.size();) {
        if (waitpid(players[i], nullptr, WNOHANG) != 0) {
            players[i] = players.back();
            players.pop_back();
        } else {
            ++i;
        }
    }
}

SoundOutput startSound()
{
    setCueOutput(playCue);
    if (mixerOpen) return SoundOutput::Mixer;
    std::string reason;
    if (openMixer(reason)) return SoundOutput::Mixer;
    setPlayer(choosePlayer());
    if (!player().empty()) return SoundOutput::Player;
    std::fprintf(stderr, "Kablor: sound is off: no audio device opens (%s) and no sound player "
                         "(paplay or sox's play) is installed\n",
                 oneLine(reason).c_str());
    return SoundOutput::Silent;
}

void stopSound()
{
    if (!mixerOpen) return;
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (Mix_Chunk*& chunk : cueChunks) {
        Mix_FreeChunk(chunk);
        chunk = nullptr;
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
}

void setSoundVolume(int percent)
{
    volumePercent = std::clamp(percent, 0, 100);
    applyVolume();
}

int soundVolume()
{
    return volumePercent;
}

void changeSoundVolume(int steps)
{
    muted = false;
    setSoundVolume(volumePercent + steps * VOLUME_STEP);
}

void setSoundMuted(bool on)
{
    muted = on;
    applyVolume();
}

bool soundMuted()
{
    return muted;
}

void playQuitSound(int maxMillis)
{
    if (cueTakenBySink("ltt.aiff")) return;
    if (mixerOpen) {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(maxMillis);
        const int channel = audible() && cueChunks[QUIT_CUE] ? Mix_PlayChannel(-1, cueChunks[QUIT_CUE], 0) : -1;
        if (channel >= 0) {
            while (Mix_Playing(channel) && Clock::now() < deadline) SDL_Delay(5);
            // The jingle's last buffers still have to leave the device.
            const auto tail = std::min(Clock::now() + std::chrono::milliseconds(50), deadline);
            while (Clock::now() < tail) SDL_Delay(5);
        }
        stopSound();
        return;
    }
    if (!audible()) return;
    std::string program = findOnPath("playaiff");
    if (program.empty()) program = player();
    const pid_t pid = startPlayer(program, findDataFile("ltt.aiff"));
    if (pid == 0) return;
    for (int waited = 0; waited < maxMillis; waited += 10) {
        if (waitpid(pid, nullptr, WNOHANG) != 0) return;
        usleep(10 * 1000);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}
