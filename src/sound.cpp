/*
 * Plays sound cues by starting a player program as a child process, with its standard input and
 * output set to /dev/null, and records each child's pid so that later calls can reap it without
 * blocking. The player program is chosen on first use unless setPlayer chose it earlier. Once a
 * cue sink is set, cues go to the sink and no process starts. Data files are looked up in the
 * working directory first, then in the game's folders. The quit sound is the only one the game
 * waits for, and only for a bounded time.
 */
#include "sound.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

// Handed to posix_spawn so that each player gets the game's environment.
extern char** environ;

namespace {

std::function<void(const char*)> cueSink;
// Empty until a player is first needed; an empty string stays chosen and keeps every cue silent.
std::optional<std::string> chosenPlayer;
// Pids of started players that have not yet been reaped.
std::vector<pid_t> players;

// A directory or a file that cannot be executed is passed over, even when its name matches.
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
    // The test uses <= so that a trailing colon still yields one last empty entry: with "/bin:",
    // start reaches 5, the string's size, and "./program" is tried.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        // An empty PATH entry stands for the current directory.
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
    // posix_spawn does not search PATH, so the program must be a path, as choosePlayer returns it;
    // on failure pid is set to 0, meaning no child.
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
    // Built once, on the first call.
    static const std::vector<std::string> folders = [] {
        std::vector<std::string> list;
        char exe[4096];
        // readlink adds no terminator, so only the n bytes it returns are used; when it fails,
        // this folder is left out.
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n > 0) {
            std::string path(exe, static_cast<size_t>(n));
            path = path.substr(0, path.find_last_of('/'));
            // For example, /usr/local/bin/kablor gives /usr/local/bin/../share/kablor.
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
    // A name that is readable as given, relative to the working directory or absolute, is used
    // before any of the game's folders.
    if (access(name, R_OK) == 0) return name;
    for (const std::string& dir : dataFolders()) {
        std::string path = dir + "/" + name;
        if (access(path.c_str(), R_OK) == 0) return path;
    }
    return name;
}

void setPlayer(const std::string& program)
{
    chosenPlayer = program;
}

void setCueSink(std::function<void(const char*)> sink)
{
    cueSink = std::move(sink);
}

void reapPlayers()
{
    for (size_t i = 0; i < players.size();) {
        // A finished child or an error both drop the pid. The last pid is moved into its slot and
        // i is not advanced, so the moved pid is checked next.
        if (waitpid(players[i], nullptr, WNOHANG) != 0) {
            players[i] = players.back();
            players.pop_back();
        } else {
            ++i;
        }
    }
}

void playAIFFFile(const char* fileName)
{
    if (cueSink) {
        cueSink(fileName);
        return;
    }
    // Reaping first keeps the list from growing with finished players; a pid of 0 is not stored.
    reapPlayers();
    if (pid_t pid = startPlayer(player(), findDataFile(fileName))) players.push_back(pid);
}

void playQuitSound(int maxMillis)
{
    if (cueSink) {
        cueSink("ltt.aiff");
        return;
    }
    std::string program = findOnPath("playaiff");
    if (program.empty()) program = player();
    const pid_t pid = startPlayer(program, findDataFile("ltt.aiff"));
    if (pid == 0) return;
    // The player is checked every 10 ms. With maxMillis 25 it is checked at 0, 10 and 20 ms and
    // stopped after about 30 ms.
    for (int waited = 0; waited < maxMillis; waited += 10) {
        if (waitpid(pid, nullptr, WNOHANG) != 0) return;
        usleep(10 * 1000);
    }
    // Ending the player and then waiting for it, blocking, leaves no unreaped child.
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}
