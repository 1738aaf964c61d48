// The frame-time tool: runs the real game (the game's own init(), idle tick and leftDraw() /
// rightDraw(), both 400 x 300 windows, the computer on both bombs) through whole rounds from a
// cold start and fixed seeds, and times every frame of each window with the wall clock. Prints
// per window the median, 99th and 99.9th percentile and worst frame, the game tick likewise,
// and lists every frame over three times the median with what the game was doing then: in
// play, blast (the first explosion of the run is named apart), walls sinking, new maze (the
// tick that builds it and sets up the round), walls rising; and with the page faults the whole
// process took meanwhile, since new pages are what a slow frame of play most often waits on.
//
//   kablor_frames [--rounds N] [--seed S] [--step MS] [--detail 0|1|2] [--sound] [--log FILE] [--no-warm-up]
//
// The game clock moves on by --step milliseconds every tick (default 4, about the pace of the
// game on this machine), so a run plays the same rounds on any machine; only the times differ.
// The start-up warm-up runs as in the game unless --no-warm-up is given, so its effect can be
// seen within one build. Exits 1 when a frame took longer than three times the median frame of
// a full explosion (the game's heaviest steady scene) of the same run; the first frame of each
// window counts as start-up, not play. It also sets the worst frame or tick outside the
// explosions (in play and the round changes: walls sinking, new maze, walls rising) against
// three times the 95th percentile frame in play, so that the round change shows as the hitch
// it would be among the frames around it.
//
// The GL driver keeps the code it compiles for new states in a cache on disk
// (~/.cache/mesa_shader_cache); a run with MESA_SHADER_CACHE_DISABLE=true shows what a first
// start after installing the game (or the driver) costs.
#include <GL/freeglut.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "game/ai.h"
#include "game/bomb.h"
#include "base/clock.h"
#include "game/explosion.h"
#include "game/maze.h"
#include "base/options.h"
#include "base/random.h"
#include "app/windows.h"
#include "app/shell.h"
#include "audio/sound.h"
#include "draw/view.h"
#include "app/warmup.h"
#include "game/round.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Settings {
    int rounds = 5;
    unsigned int seed = 20261213;
    int step = 4;
    int detail = 1;
    bool warmUp = true;
    bool sound = false;
    std::string log;  // every tick's times, one line each, when set
};

[[noreturn]] void usage(const char* name)
{
    std::fprintf(stderr,
                 "usage: %s [--rounds N] [--seed S] [--step MS] [--detail 0|1|2] [--sound] [--log FILE] [--no-warm-up]\n",
                 name);
    std::exit(2);
}

Settings parse(int argc, char** argv)
{
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--rounds" && hasValue) {
            s.rounds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--seed" && hasValue) {
            s.seed = static_cast<unsigned int>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--step" && hasValue) {
            s.step = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--detail" && hasValue) {
            s.detail = std::atoi(argv[++i]);
            if (s.detail < 0 || s.detail > 2) usage(argv[0]);
        } else if (arg == "--log" && hasValue) {
            s.log = argv[++i];
        } else if (arg == "--sound") {
            s.sound = true;
        } else if (arg == "--no-warm-up") {
            s.warmUp = false;
        } else {
            usage(argv[0]);
        }
    }
    return s;
}

// What the game was doing in a tick, as the listing names it.
enum class Doing { Play, FirstBlast, Blast, Sinking, NewMaze, Rising };

const char* nameOf(Doing d)
{
    switch (d) {
    case Doing::Play: return "in play";
    case Doing::FirstBlast: return "first explosion";
    case Doing::Blast: return "blast";
    case Doing::Sinking: return "walls sinking";
    case Doing::NewMaze: return "new maze";
    case Doing::Rising: return "walls rising";
    }
    return "?";
}

const Explosion* findExplosion()
{
    for (const Object* o = world().maze->head; o; o = o->next)
        if (o->type == EXPLOSION) return static_cast<const Explosion*>(o);
    return nullptr;
}

struct Sample {
    long tick;
    int gameMillis;
    Doing doing;
    bool fullExplosion;  // an explosion past three quarters of its full radius
    double tickMs;
    double leftMs;
    double rightMs;
    double tickCpu;  // processor time of the whole process (the driver's threads included)
    double leftCpu;
    double rightCpu;
    long tickFaults;  // page faults of the whole process, minor and major
    long leftFaults;
    long rightFaults;
};

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

long pageFaults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
}

double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p / 100.0 * (v.size() - 1) + 0.5));
    return v[i];
}

// Milliseconds since the process started (its start time in /proc, in clock ticks since boot).
double processAgeMs()
{
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1.0;
    const char* p = text.c_str() + close + 2;
    // Fields from the 3rd (state) on; the start time is the 22nd.
    for (int field = 3; field < 22 && *p; ++field) {
        p = std::strchr(p, ' ');
        if (!p) return -1.0;
        ++p;
    }
    const double startTicks = std::strtod(p, nullptr);
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    return (boot.tv_sec + boot.tv_nsec * 1e-9) * 1e3 - startTicks * 1e3 / sysconf(_SC_CLK_TCK);
}

void openWindow(int x, int& window, void (*reshapeWindow)(int, int))
{
    glutInitWindowPosition(x, 0);
    glutInitWindowSize(400, 300);
    window = glutCreateWindow("Kablor");
    glutDisplayFunc([] {});  // the tool draws the windows itself, timed
    glutReshapeFunc(reshapeWindow);
    init();
}

void printRow(const char* what, const std::vector<double>& v)
{
    std::printf("  %-13s %9.2f %9.2f %9.2f %9.2f %8zu\n", what, percentile(v, 50), percentile(v, 99),
                percentile(v, 99.9), *std::max_element(v.begin(), v.end()), v.size());
}

}  // namespace

int main(int argc, char** argv)
{
    const Settings settings = parse(argc, argv);
    wireGame();  // as the game does first thing
    int millis = 0;
    setGameClock([&millis] { return millis; });
    if (!settings.sound) setCueSink([](const char*) {});
    thisGame.players = 0;
    thisGame.detailLevel = settings.detail;

    const auto start = Clock::now();
    int glutArgc = 1;
    char name[] = "kablor_frames";
    char* glutArgv[] = {name, nullptr};
    glutInit(&glutArgc, glutArgv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    if (settings.sound) startSound();
    openWindow(0, leftWindow, leftReshape);
    openWindow(410, rightWindow, rightReshape);
    if (settings.warmUp) warmUp(reshape);
    const double warmUpDone = msSince(start);
    // The windows' first events (mapping, the reshape that sets each projection), as the
    // game's main loop handles them before its first tick.
    for (int i = 0; i < 20; ++i) glutMainLoopEvent();

    // The rounds from the fixed seeds: the maze and items again from the game's sequence, the
    // first corners and the computer's choices from theirs, the flicker from its own.
    gameSrand(settings.seed);
    seedCornerToss(settings.seed);
    seedComputerChoices(~static_cast<std::uint64_t>(settings.seed));
    BuildMaze(world().maze);
    ReplaceObjects(world().maze);
    startMatch();
    seedFlicker(settings.seed);

    std::vector<Sample> samples;
    int roundsDone = 0;
    bool seenExplosion = false;
    bool firstExplosionRunning = false;
    double startUpMs = -1.0;
    const int gameLimitMillis = settings.rounds * 20 * 60 * 1000;
    for (long tick = 0; millis < gameLimitMillis; ++tick) {
        millis += settings.step;
        const float heightBefore = world().currentWallHeight;
        const unsigned char resetBefore = world().inReset;
        const long f0 = pageFaults();
        const double c0 = cpuMs();
        const auto t0 = Clock::now();
        idle();
        const double tickMs = msSince(t0);
        const double c1 = cpuMs();
        const long f1 = pageFaults();

        const Explosion* explosion = findExplosion();
        Doing doing = Doing::Play;
        const bool newMaze = heightBefore < 0.0f && world().currentWallHeight >= 0.0f;
        if (explosion) {
            if (!seenExplosion) firstExplosionRunning = true;
            seenExplosion = true;
            doing = firstExplosionRunning ? Doing::FirstBlast : Doing::Blast;
        } else {
            firstExplosionRunning = false;
            if (newMaze)
                doing = Doing::NewMaze;
            else if (world().currentWallHeight < 0.0f)
                doing = Doing::Sinking;
            else if (world().currentWallHeight < 8.0f)
                doing = Doing::Rising;
        }
        const bool full = explosion && explosion->radius >= 0.75f * EXPLOSION_FULL_RADIUS;

        const auto t1 = Clock::now();
        leftDraw();
        const double leftMs = msSince(t1);
        const double c2 = cpuMs();
        const long f2 = pageFaults();
        const auto t2 = Clock::now();
        rightDraw();
        const double rightMs = msSince(t2);
        const double c3 = cpuMs();
        const long f3 = pageFaults();
        if (startUpMs < 0) startUpMs = processAgeMs();
        glutMainLoopEvent();
        samples.push_back({tick, millis, doing, full, tickMs, leftMs, rightMs, c1 - c0, c2 - c1, c3 - c2,
                           f1 - f0, f2 - f1, f3 - f2});

        if (newMaze && resetBefore) {
            ++roundsDone;
            std::fprintf(stderr, "round %d done at %.1f s of game clock\n", roundsDone, millis / 1000.0);
        }
        if (roundsDone >= settings.rounds && world().currentWallHeight == 8.0f) break;
    }

    if (!settings.log.empty()) {
        if (FILE* f = std::fopen(settings.log.c_str(), "w")) {
            std::fprintf(f, "tick\tgame_ms\tdoing\ttick_ms\tleft_ms\tright_ms\ttick_cpu\tleft_cpu\tright_cpu\t"
                            "tick_faults\tleft_faults\tright_faults\n");
            for (const Sample& s : samples)
                std::fprintf(f, "%ld\t%d\t%s\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%ld\t%ld\t%ld\n",
                             s.tick, s.gameMillis, nameOf(s.doing), s.tickMs, s.leftMs, s.rightMs,
                             s.tickCpu, s.leftCpu, s.rightCpu, s.tickFaults, s.leftFaults,
                             s.rightFaults);
            std::fclose(f);
        }
    }
    // The first frame of each window is part of start-up (reported above), not of play.
    const Sample first = samples.front();
    samples.erase(samples.begin());
    std::vector<double> left, right, ticks, leftCpu, rightCpu, tickCpu, fullFrames, fullCpu;
    for (const Sample& s : samples) {
        left.push_back(s.leftMs);
        right.push_back(s.rightMs);
        ticks.push_back(s.tickMs);
        leftCpu.push_back(s.leftCpu);
        rightCpu.push_back(s.rightCpu);
        tickCpu.push_back(s.tickCpu);
        if (s.fullExplosion) {
            fullFrames.insert(fullFrames.end(), {s.leftMs, s.rightMs});
            fullCpu.insert(fullCpu.end(), {s.leftCpu, s.rightCpu});
        }
    }
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("seed %u, %d ms of game clock per tick, detail %d, warm-up %s, sound %s\n",
                settings.seed, settings.step, settings.detail, settings.warmUp ? "on" : "off",
                settings.sound ? "played" : "silent");
    std::printf("start-up: windows set up%s in %.0f ms; both windows drawn %.0f ms after the "
                "process started\n",
                settings.warmUp ? " and warmed up" : "", warmUpDone, startUpMs);
    std::printf("first frame (start-up): left %.2f ms, right %.2f ms (processor %.2f, %.2f)\n",
                first.leftMs, first.rightMs, first.leftCpu, first.rightCpu);
    std::printf("%d rounds played in %.1f s of game clock, %zu ticks\n\n", roundsDone,
                millis / 1000.0, samples.size());
    std::printf("wall clock, ms  %9s %9s %9s %9s %8s\n", "median", "p99", "p99.9", "worst", "frames");
    printRow("left window", left);
    printRow("right window", right);
    printRow("game tick", ticks);
    std::printf("processor time of the process (all its threads), ms\n");
    printRow("left window", leftCpu);
    printRow("right window", rightCpu);
    printRow("game tick", tickCpu);
    const double fullMedian = percentile(fullFrames, 50);
    const double fullCpuMedian = percentile(fullCpu, 50);
    std::printf("full explosion: median frame %.2f ms wall, %.2f ms processor (both windows, "
                "explosion past 3/4 of its size)\n",
                fullMedian, fullCpuMedian);

    const double median = std::max(percentile(left, 50), percentile(right, 50));
    std::printf("\nframes and ticks over 3 x the median frame (%.2f ms wall), with their "
                "processor time:\n",
                3 * median);
    int listed = 0;
    double worst = 0.0, worstCpu = 0.0;
    for (const Sample& s : samples) {
        worst = std::max({worst, s.leftMs, s.rightMs, s.tickMs});
        worstCpu = std::max({worstCpu, s.leftCpu, s.rightCpu, s.tickCpu});
        const struct { const char* what; double ms; double cpu; long faults; } parts[] = {
            {"left", s.leftMs, s.leftCpu, s.leftFaults},
            {"right", s.rightMs, s.rightCpu, s.rightFaults},
            {"tick", s.tickMs, s.tickCpu, s.tickFaults}};
        for (const auto& part : parts) {
            if (part.ms <= 3 * median) continue;
            std::printf("  tick %6ld  game %8.3f s  %-5s %7.2f ms (cpu %7.2f, %4ld page faults)  %s\n",
                        s.tick, s.gameMillis / 1000.0, part.what, part.ms, part.cpu, part.faults,
                        nameOf(s.doing));
            ++listed;
        }
    }
    if (!listed) std::printf("  none\n");
    // A frame that another process kept waiting shows in the wall clock but not in the
    // processor time: on a busy machine the second verdict is the one to judge by.
    const bool hitch = fullMedian > 0 && worst > 3 * fullMedian;
    const bool cpuHitch = fullCpuMedian > 0 && worstCpu > 3 * fullCpuMedian;
    std::printf("\nworst frame or tick, wall clock: %.2f ms = %.2f x the full explosion's median: %s\n",
                worst, fullMedian > 0 ? worst / fullMedian : 0.0,
                fullMedian <= 0 ? "no explosion seen" : hitch ? "HITCH (over 3 x)" : "no hitch (within 3 x)");
    std::printf("worst frame or tick, processor time: %.2f ms = %.2f x the full explosion's median: %s\n",
                worstCpu, fullCpuMedian > 0 ? worstCpu / fullCpuMedian : 0.0,
                fullCpuMedian <= 0 ? "no explosion seen" : cpuHitch ? "HITCH (over 3 x)" : "no hitch (within 3 x)");
    // The round change against play: the worst frame or tick while no explosion runs.
    std::vector<double> playFrames, playCpu, playFaults;
    for (const Sample& s : samples) {
        if (s.doing != Doing::Play) continue;
        playFrames.insert(playFrames.end(), {s.leftMs, s.rightMs});
        playCpu.insert(playCpu.end(), {s.leftCpu, s.rightCpu});
        playFaults.insert(playFaults.end(), {static_cast<double>(s.leftFaults),
                                             static_cast<double>(s.rightFaults)});
    }
    const double playP95 = percentile(playFrames, 95);
    const double playCpuP95 = percentile(playCpu, 95);
    const Sample* worstCalm = nullptr;
    const Sample* worstCalmCpu = nullptr;
    double calm = 0.0, calmCpu = 0.0;
    for (const Sample& s : samples) {
        if (s.doing == Doing::FirstBlast || s.doing == Doing::Blast) continue;
        const double ms = std::max({s.leftMs, s.rightMs, s.tickMs});
        const double cpu = std::max({s.leftCpu, s.rightCpu, s.tickCpu});
        if (ms > calm) calm = ms, worstCalm = &s;
        if (cpu > calmCpu) calmCpu = cpu, worstCalmCpu = &s;
    }
    std::printf("in play: 95th percentile frame %.2f ms wall, %.2f ms processor; page faults per "
                "frame: median %.0f, 99th percentile %.0f, most %.0f\n",
                playP95, playCpuP95, percentile(playFaults, 50), percentile(playFaults, 99),
                percentile(playFaults, 100));
    if (worstCalm)
        std::printf("worst frame or tick in play and round changes, wall clock: %.2f ms (%s) = %.2f x "
                    "the p95 of play: %s\n",
                    calm, nameOf(worstCalm->doing), calm / playP95,
                    calm > 3 * playP95 ? "over 3 x" : "within 3 x");
    if (worstCalmCpu)
        std::printf("worst frame or tick in play and round changes, processor time: %.2f ms (%s) = "
                    "%.2f x the p95 of play: %s\n",
                    calmCpu, nameOf(worstCalmCpu->doing), calmCpu / playCpuP95,
                    calmCpu > 3 * playCpuP95 ? "over 3 x" : "within 3 x");
    double load[1] = {0};
    if (getloadavg(load, 1) == 1) std::printf("load average at the end: %.2f\n", load[0]);
    if (roundsDone < settings.rounds) {
        std::printf("only %d of %d rounds finished within the game-clock limit\n", roundsDone,
                    settings.rounds);
        return 1;
    }
    return hitch || fullMedian <= 0 ? 1 : 0;
}
