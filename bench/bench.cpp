// The frame benchmark: opens the game's two 400 x 300 windows, runs the game's own init() and
// draws fixed scenes of the real world with the real leftDraw() and rightDraw(), left then
// right, as every game tick does. Prints, per scene, the frames per second of one window
// (median, min and max of several runs) and its share of the rate of the empty frame timed
// just before it, and the processor time per frame of one window (all of the process's
// threads, the GL driver's included: steadier than the rate when other work shares the
// machine); then every scene again in the split window of a 1920 x 1080 screen (both views in
// one window, one swap a tick, as after F11); then the cost of one tick of game logic, of one controller pump with no
// controller connected, and of one sound cue call with the cues mixed in process.
//
//   kablor_bench [--runs N] [--seconds S] [--path both|cached|plain] [--scene NAME]... [--no-tick]
//   kablor_bench --ab [--runs N] [--seconds S] [--scene NAME]...
//   kablor_bench --dump FOLDER
//   kablor_bench --count TICKS [--layout windows|split] [--scene NAME]...
//
// With --path both (the default) every run times each scene the game's way (display lists,
// batches, early hand-over: cached) and with everything sent afresh every frame (plain), one
// right after the other, so the two can be compared within the run even as the machine's
// speed drifts.
//
// With --dump it writes the frames of every scene at detail 0, 1 and 2, in the two windows and
// in the split window, as raw RGB files into FOLDER, to compare two builds pixel for pixel
// (cmp(1) on the files of the same name).
//
// With --count it draws each scene TICKS ticks to warm up and then TICKS ticks in the function
// countedTicks, for an instruction counter to count (tools/bench-instructions.sh): a measure
// of a build's work that the machine's other work and its drift do not touch.
//
// With --ab every run times each scene drawn the game's way (new) and with the reference
// drawing of the explosion and the walls that the game used before (old, bench/reference.h),
// both with the game's lists, taking turns every few ticks; it prints each path's rate, the
// median of each run's new over old rate, and how many pixels of the two windows' frames
// differ between the two paths (drawn from the same random values; every run checks again).
#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/bomb.h"
#include "base/clock.h"
#include "input/gamepad.h"
#include "draw/glutil.h"
#include "game/maze.h"
#include "reference.h"
#include "scenes.h"
#include "app/windows.h"
#include "app/shell.h"
#include "audio/sound.h"
#include "game/tick.h"
#include "draw/view.h"
#include "game/round.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Settings {
    int runs = 5;
    double seconds = 1.0;
    bool cached = true;
    bool plain = true;
    bool tick = true;
    bool ab = false;
    std::string dump;  // a folder to write every scene's frames to
    int count = 0;     // ticks to draw of each scene for an instruction counter (--count)
    bool split = false;  // --count draws in the split window
    std::vector<Scene> scenes;
};

void usage(const char* name)
{
    std::fprintf(stderr,
                 "usage: %s [--runs N] [--seconds S] [--path both|cached|plain] [--scene NAME]...\n"
                 "          [--no-tick]\n"
                 "       %s --ab [--runs N] [--seconds S] [--scene NAME]...\n"
                 "       %s --dump FOLDER\n"
                 "       %s --count TICKS [--layout windows|split] [--scene NAME]...\nscenes:",
                 name, name, name, name);
    for (const SceneInfo& s : allScenes) std::fprintf(stderr, " \"%s\"", s.name);
    std::fprintf(stderr, "\n");
    std::exit(2);
}

Settings parse(int argc, char** argv)
{
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--runs" && hasValue) {
            settings.runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--seconds" && hasValue) {
            settings.seconds = std::max(0.05, std::atof(argv[++i]));
        } else if (arg == "--path" && hasValue) {
            const std::string path = argv[++i];
            if (path != "both" && path != "cached" && path != "plain") usage(argv[0]);
            settings.cached = path != "plain";
            settings.plain = path != "cached";
        } else if (arg == "--count" && hasValue) {
            settings.count = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--layout" && hasValue) {
            const std::string layout = argv[++i];
            if (layout != "windows" && layout != "split") usage(argv[0]);
            settings.split = layout == "split";
        } else if (arg == "--dump" && hasValue) {
            settings.dump = argv[++i];
        } else if (arg == "--ab") {
            settings.ab = true;
        } else if (arg == "--no-tick") {
            settings.tick = false;
        } else if (arg == "--scene" && hasValue) {
            const std::string name = argv[++i];
            const auto found = std::find_if(allScenes.begin(), allScenes.end(),
                                            [&](const SceneInfo& s) { return name == s.name; });
            if (found == allScenes.end()) usage(argv[0]);
            settings.scenes.push_back(found->scene);
        } else {
            usage(argv[0]);
        }
    }
    if (settings.scenes.empty())
        for (const SceneInfo& s : allScenes) settings.scenes.push_back(s.scene);
    // The empty frame is every other scene's yardstick: always timed, first.
    settings.scenes.erase(std::remove(settings.scenes.begin(), settings.scenes.end(), Scene::Empty),
                          settings.scenes.end());
    settings.scenes.insert(settings.scenes.begin(), Scene::Empty);
    return settings;
}

const char* nameOf(Scene scene)
{
    for (const SceneInfo& s : allScenes)
        if (s.scene == scene) return s.name;
    return "?";
}

void emptyFrame(int window)
{
    glutSetWindow(window);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
}

// One game tick's drawing: the left window, then the right one; or, split, the one window
// holding both views.
void tick(Scene scene)
{
    if (splitScreen()) {
        stepScene(scene, LEFT_PLAYER);
        stepScene(scene, RIGHT_PLAYER, false);
        leftDraw();
    } else if (scene == Scene::Empty) {
        emptyFrame(leftWindow);
        emptyFrame(rightWindow);
    } else {
        stepScene(scene, LEFT_PLAYER);
        leftDraw();
        stepScene(scene, RIGHT_PLAYER);
        rightDraw();
    }
    glutMainLoopEvent();  // what the windows' event queue holds, as the game's loop would
}

void finish()
{
    for (int window : {leftWindow, rightWindow}) {
        if (!window) continue;
        glutSetWindow(window);
        glFinish();
    }
}

// The processor time the whole process has used (the GL driver's threads included), in seconds.
double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// The processor time the calling thread (the game's, which works out and sends everything) has
// used, in seconds.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

struct Rate {
    double fps;          // frames per second of one window
    double cpuMillis;    // processor time per frame of one window, in milliseconds
};

// Ticks for about `seconds`.
Rate framesPerSecond(Scene scene, double seconds)
{
    const double cpuStart = processSeconds();
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    long ticks = 0;
    auto now = start;
    do {
        tick(scene);
        ++ticks;
        now = Clock::now();
    } while (now < end);
    finish();
    now = Clock::now();
    const double cpu = processSeconds() - cpuStart;
    return {ticks / std::chrono::duration<double>(now - start).count(), 1e3 * cpu / (2.0 * ticks)};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct Series {
    std::vector<double> fps;
    std::vector<double> cpuMillis;
    std::vector<double> shareOfEmpty;  // fps / the empty frame's fps of the same run
    std::vector<double> speedup;       // cached fps / plain fps of the same run
};

// Nanoseconds per call of `step`, called in batches for about `seconds`.
template <typename Step>
double nanosecondsPerCall(double seconds, Step step)
{
    constexpr int BATCH = 1000;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    long calls = 0;
    auto now = start;
    do {
        for (int i = 0; i < BATCH; ++i) step();
        calls += BATCH;
        now = Clock::now();
    } while (now < end);
    return std::chrono::duration<double, std::nano>(now - start).count() / calls;
}

// Nanoseconds per game tick: the round in play at detail 1 with both bombs walking in circles
// in their home rooms, the clock moving on by `stepMillis` every tick.
double tickNanoseconds(double seconds, int stepMillis)
{
    setUpScene(Scene::Play1);
    // Both players hold forward and left.
    const PlayerCommand walkAndTurn{MOTION_FORWARD | MOTION_LEFT, 0};
    const TickCommands commands{walkAndTurn, walkAndTurn};
    int millis = 1000;
    setGameClock([&millis] { return millis; });
    const double ns = nanosecondsPerCall(seconds, [&millis, stepMillis, &commands] {
        millis += stepMillis;
        gameTick(static_cast<float>(stepMillis), commands);
    });
    prepareGame();  // the clock stands still again
    return ns;
}

// Nanoseconds per controller pump with no controller connected, as every tick pays it; -1 when
// SDL cannot start here (the game then pumps nothing).
double padPumpNanoseconds(double seconds)
{
    if (!startGamepads()) return -1;
    const double ns = nanosecondsPerCall(seconds, pumpGamepads);
    stopGamepads();
    return ns;
}

// Nanoseconds of single cue calls with the cues mixed in process (on SDL's dummy audio driver
// unless SDL_AUDIODRIVER names another): bursts of a few cues, a buffer's time apart, so that
// the sound thread starts them while the calls go on. Sorted; empty when no device opens.
std::vector<double> cueCallNanoseconds(int bursts)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (startSound() != SoundOutput::Mixer) return {};
    setCueSink(nullptr);
    std::vector<double> ns;
    for (int burst = 0; burst < bursts; ++burst) {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        for (const char* cue : {"ka-boom.aiff", "fuse.aiff", "match.aiff", "fuse.aiff"}) {
            const auto start = Clock::now();
            playAIFFFile(cue);
            ns.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());
        }
    }
    setCueSink([](const char*) {});
    stopSound();
    std::sort(ns.begin(), ns.end());
    return ns;
}

void openWindows()
{
    int argc = 1;
    char name[] = "kablor_bench";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(400, 300);
    glutInitWindowPosition(0, 0);
    leftWindow = glutCreateWindow("Kablor");
    glutDisplayFunc([] {});
    glutReshapeFunc(leftReshape);
    init();
    glutInitWindowPosition(410, 0);
    rightWindow = glutCreateWindow("Kablor");
    glutDisplayFunc([] {});
    glutReshapeFunc(rightReshape);
    init();
    for (int i = 0; i < 20; ++i) glutMainLoopEvent();  // mapped, reshaped
}

// The split window of a 1920 x 1080 screen: made the first time, with its own context set up as
// the game sets up each window's.
int splitWindow()
{
    static int window = 0;
    if (window) return window;
    const int current = glutGetWindow();
    glutInitWindowSize(1920, 1080);
    glutInitWindowPosition(0, 0);
    window = glutCreateWindow("Kablor");
    glutDisplayFunc([] {});
    glutReshapeFunc([](int, int) {});
    init();
    for (int i = 0; i < 20; ++i) glutMainLoopEvent();  // mapped
    glutSetWindow(current);
    return window;
}

// While it lives, the game's two views are drawn side by side in the split window, as after F11.
struct SplitLayout {
    int left = leftWindow, right = rightWindow;
    SplitLayout()
    {
        leftWindow = splitWindow();
        rightWindow = 0;
        setSplitScreen(true);
    }
    ~SplitLayout()
    {
        setSplitScreen(false);
        leftWindow = left;
        rightWindow = right;
    }
    SplitLayout(const SplitLayout&) = delete;
    SplitLayout& operator=(const SplitLayout&) = delete;
};

void printRow(const char* scene, const char* path, const Series& s, bool withShare)
{
    const auto [lo, hi] = std::minmax_element(s.fps.begin(), s.fps.end());
    std::printf("%-24s %-7s %8.1f %8.1f %8.1f", scene, path, median(s.fps), *lo, *hi);
    if (withShare)
        std::printf(" %9.1f%%", 100.0 * median(s.shareOfEmpty));
    else
        std::printf(" %10s", "");
    std::printf(" %8.3f", median(s.cpuMillis));
    if (!s.speedup.empty()) std::printf(" %8.2fx", median(s.speedup));
    std::printf("\n");
}

// From now on every frame's back buffer (RGB, bottom row first) is appended to `pixels` just
// before it is shown, until the frame sink is taken away again.
void readFramesInto(std::vector<unsigned char>& pixels)
{
    setFrameSink([&pixels] {
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        const size_t at = pixels.size();
        pixels.resize(at + static_cast<size_t>(viewport[2]) * viewport[3] * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, viewport[2], viewport[3], GL_RGB, GL_UNSIGNED_BYTE, pixels.data() + at);
        glutSwapBuffers();
    });
}

// Both windows' frames of the scene as set up, drawn the old way or the new, from the scene's
// random values: the back buffers read just before each swap, left then right.
std::vector<unsigned char> framesOf(Scene scene, bool old)
{
    useReferenceDrawing(world().maze, old);
    std::vector<unsigned char> pixels;
    readFramesInto(pixels);
    reseedScene();
    stepScene(scene, LEFT_PLAYER);
    leftDraw();
    stepScene(scene, RIGHT_PLAYER);
    rightDraw();
    setFrameSink({});
    glutMainLoopEvent();
    return pixels;
}

long differingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    if (a.size() != b.size()) return -1;
    long count = 0;
    for (size_t i = 0; i + 2 < a.size(); i += 3)
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++count;
    return count;
}

constexpr int TICKS_PER_TURN = 6;

// The old drawing against the new, alternately in one process (see --ab above).
int compareOldAndNew(const Settings& settings)
{
    std::printf("old: the explosion and the walls drawn as before; new: the game's drawing\n");
    std::printf("%d runs of %.2f s per scene, the two paths taking turns every %d ticks\n",
                settings.runs, 2 * settings.seconds, TICKS_PER_TURN);
    struct Result {
        Series old, now;
        std::vector<double> ratio;     // new over old rate
        std::vector<double> cpuRatio;  // old over new processor time per frame
        std::vector<double> mainRatio; // the same for the game's own thread
        long worstDiff = 0;
    };
    std::vector<Result> results(settings.scenes.size());
    const double warmUp = std::min(0.2, settings.seconds);
    drawCaching = true;
    for (int run = 0; run < settings.runs; ++run) {
        for (size_t i = 0; i < settings.scenes.size(); ++i) {
            const Scene scene = settings.scenes[i];
            if (scene == Scene::Empty) continue;
            Result& result = results[i];
            setUpScene(scene);
            // A first frame lets each window take up the scene's light and lists; then the
            // two paths draw the same frame.
            framesOf(scene, false);
            const std::vector<unsigned char> oldFrames = framesOf(scene, true);
            const long diff = differingPixels(oldFrames, framesOf(scene, false));
            if (diff < 0 || diff > result.worstDiff) result.worstDiff = diff < 0 ? -1 : diff;
            // The two paths take turns every few ticks, so that whatever else the machine
            // runs weighs on both alike.
            double seconds[2] = {0, 0}, cpu[2] = {0, 0}, mainCpu[2] = {0, 0};
            long ticks[2] = {0, 0};
            for (bool old : {run % 2 == 0, run % 2 != 0}) {
                useReferenceDrawing(world().maze, old);
                framesPerSecond(scene, warmUp / 2);
            }
            const auto end = Clock::now() + std::chrono::duration<double>(2 * settings.seconds);
            for (int turn = 0; Clock::now() < end; ++turn) {
                const int path = (turn + run) % 2;  // 0 old, 1 new
                useReferenceDrawing(world().maze, path == 0);
                const double cpuStart = processSeconds();
                const double mainStart = threadSeconds();
                const auto start = Clock::now();
                for (int k = 0; k < TICKS_PER_TURN; ++k) tick(scene);
                finish();
                seconds[path] += std::chrono::duration<double>(Clock::now() - start).count();
                cpu[path] += processSeconds() - cpuStart;
                mainCpu[path] += threadSeconds() - mainStart;
                ticks[path] += TICKS_PER_TURN;
            }
            double fps[2];
            for (int path : {0, 1}) {
                fps[path] = ticks[path] / seconds[path];
                Series& series = path == 0 ? result.old : result.now;
                series.fps.push_back(fps[path]);
                series.cpuMillis.push_back(1e3 * cpu[path] / (2.0 * ticks[path]));
            }
            useReferenceDrawing(world().maze, false);
            result.ratio.push_back(fps[1] / fps[0]);
            result.cpuRatio.push_back(result.old.cpuMillis.back() / result.now.cpuMillis.back());
            result.mainRatio.push_back(mainCpu[0] / ticks[0] / (mainCpu[1] / ticks[1]));
            std::fprintf(stderr, "run %d %-24s old %8.1f  new %8.1f  %.3fx  %ld pixels differ\n",
                         run + 1, nameOf(scene), fps[0], fps[1], fps[1] / fps[0], diff);
            std::fflush(stderr);
        }
    }
    std::printf("frames per second of one window (median of the runs); cpu ms: processor time per\n"
                "frame of one window (the driver's threads included); new/old: the median (min,\n"
                "max) of each run's new over old rate; by cpu: the median of each run's old over\n"
                "new processor time (steadier on a busy machine), of the whole process and of the\n"
                "game's thread; differing: the most pixels of the two windows that differed in a\n"
                "run\n\n");
    std::printf("%-24s %8s %8s %8s %8s %8s %8s %8s %8s %8s %10s\n", "scene", "old fps", "new fps",
                "old cpu", "new cpu", "new/old", "min", "max", "by cpu", "by main", "differing");
    for (size_t i = 0; i < settings.scenes.size(); ++i) {
        const Result& r = results[i];
        if (r.ratio.empty()) continue;
        const auto [lo, hi] = std::minmax_element(r.ratio.begin(), r.ratio.end());
        std::printf("%-24s %8.1f %8.1f %8.3f %8.3f %7.3fx %7.3fx %7.3fx %7.3fx %7.3fx %10ld\n",
                    nameOf(settings.scenes[i]), median(r.old.fps), median(r.now.fps),
                    median(r.old.cpuMillis), median(r.now.cpuMillis), median(r.ratio), *lo, *hi,
                    median(r.cpuRatio), median(r.mainRatio), r.worstDiff);
    }
    tearDownScene();
    bool same = true;
    for (const Result& r : results) same = same && r.worstDiff == 0;
    return same ? 0 : 1;
}

// Writes the frames of every scene at every detail level, in the two windows and in the split
// window, as raw RGB files in `folder` (SCENE-dDETAIL-windows.rgb, ...-split.rgb): the second
// frame drawn from the scene's seeds, so that two builds can be compared pixel for pixel.
int dumpFrames(const std::string& folder)
{
    drawCaching = true;
    std::vector<unsigned char> pixels;
    readFramesInto(pixels);
    int index = 0;
    for (const SceneInfo& info : allScenes) {
        ++index;
        if (info.scene == Scene::Empty) continue;
        for (int detail = 0; detail <= 2; ++detail) {
            for (bool split : {false, true}) {
                std::unique_ptr<SplitLayout> layout;
                if (split) layout = std::make_unique<SplitLayout>();
                setUpScene(info.scene);
                thisGame.detailLevel = detail;
                reseedScene();
                tick(info.scene);
                pixels.clear();
                tick(info.scene);
                const std::string name = folder + "/" + std::to_string(index) + "-d" +
                                         std::to_string(detail) + (split ? "-split" : "-windows") + ".rgb";
                if (FILE* f = std::fopen(name.c_str(), "wb")) {
                    std::fwrite(pixels.data(), 1, pixels.size(), f);
                    std::fclose(f);
                }
                std::printf("%s: %zu bytes\n", name.c_str(), pixels.size());
            }
        }
    }
    setFrameSink({});
    tearDownScene();
    return 0;
}

// Draws `ticks` ticks of the scene as set up, the game's way. Kept out of line so that an
// instruction counter can count these ticks alone (see tools/bench-instructions.sh).
[[gnu::noinline]] void countedTicks(Scene scene, int ticks)
{
    for (int i = 0; i < ticks; ++i) tick(scene);
    finish();
}

// Each scene: as many ticks to warm up (lists made, the driver's code compiled), then the
// counted ticks.
int countTicks(const Settings& settings)
{
    drawCaching = true;
    for (const Scene scene : settings.scenes) {
        if (scene == Scene::Empty && settings.scenes.size() > 1) continue;
        std::unique_ptr<SplitLayout> layout;
        if (settings.split) layout = std::make_unique<SplitLayout>();
        setUpScene(scene);
        for (int i = 0; i < settings.count; ++i) tick(scene);
        finish();
        countedTicks(scene, settings.count);
        std::printf("%s: %d ticks counted after %d to warm up\n", nameOf(scene), settings.count,
                    settings.count);
    }
    tearDownScene();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const Settings settings = parse(argc, argv);
    prepareGame();
    openWindows();
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    if (settings.ab) return compareOldAndNew(settings);
    if (!settings.dump.empty()) return dumpFrames(settings.dump);
    if (settings.count) return countTicks(settings);
    std::printf("%d runs of %.2f s per scene and path\n", settings.runs, settings.seconds);

    std::vector<Series> cached(settings.scenes.size());
    std::vector<Series> plain(settings.scenes.size());
    const double warmUp = std::min(0.2, settings.seconds);
    // Times the scene that is set up, along one path, after a short warm-up.
    const auto measure = [&](Scene scene, bool withLists) {
        drawCaching = withLists;
        framesPerSecond(scene, warmUp);
        return framesPerSecond(scene, settings.seconds);
    };
    // The empty frame is timed along one path only: the game's, unless only plain is asked for.
    const bool emptyWithLists = settings.cached;
    Series& emptySeries = emptyWithLists ? cached[0] : plain[0];
    for (int run = 0; run < settings.runs; ++run) {
        double empty = 0;
        for (size_t i = 0; i < settings.scenes.size(); ++i) {
            const Scene scene = settings.scenes[i];
            if (scene != Scene::Empty) {
                // The yardstick of this scene: the empty frame timed again just before it, so
                // that the machine's drift between the two stays as small as it can be.
                setUpScene(Scene::Empty);
                const Rate rate = measure(Scene::Empty, emptyWithLists);
                empty = rate.fps;
                emptySeries.fps.push_back(rate.fps);
                emptySeries.cpuMillis.push_back(rate.cpuMillis);
            }
            setUpScene(scene);
            double cachedFps = 0;
            double plainFps = 0;
            // The two paths take turns at going first, so that neither always follows the other.
            const bool order[2] = {run % 2 == 0, run % 2 != 0};
            for (bool withLists : order) {
                if (withLists ? !settings.cached : !settings.plain) continue;
                if (scene == Scene::Empty && withLists != emptyWithLists) continue;
                const Rate rate = measure(scene, withLists);
                const double fps = rate.fps;
                if (scene == Scene::Empty) empty = fps;
                Series& series = withLists ? cached[i] : plain[i];
                series.fps.push_back(fps);
                series.cpuMillis.push_back(rate.cpuMillis);
                series.shareOfEmpty.push_back(fps / empty);
                (withLists ? cachedFps : plainFps) = fps;
            }
            if (cachedFps > 0 && plainFps > 0) cached[i].speedup.push_back(cachedFps / plainFps);
            std::fprintf(stderr, "run %d %-24s cached %8.1f  plain %8.1f\n", run + 1,
                         nameOf(scene), cachedFps, plainFps);
            std::fflush(stderr);
        }
    }
    drawCaching = true;

    // The same scenes in the split window of a 1920 x 1080 screen: both views drawn into one
    // back buffer and shown with one swap a tick.
    std::vector<Series> split(settings.scenes.size());
    for (int run = 0; run < settings.runs; ++run) {
        for (size_t i = 0; i < settings.scenes.size(); ++i) {
            const Scene scene = settings.scenes[i];
            if (scene == Scene::Empty || !settings.cached) continue;
            setUpScene(scene);
            const SplitLayout layout;
            const Rate rate = measure(scene, true);
            split[i].fps.push_back(rate.fps);
            split[i].cpuMillis.push_back(rate.cpuMillis);
            std::fprintf(stderr, "run %d %-24s split %8.1f\n", run + 1, nameOf(scene), rate.fps);
            std::fflush(stderr);
        }
    }

    std::printf("frames per second of one window (median, min, max of the runs; the empty\n"
                "frame is timed before every scene); of empty: the median of each run's rate\n"
                "over the rate of the empty frame timed just before it; cpu ms: processor time\n"
                "per frame of one window; speed-up: the median of each run's cached over plain\n"
                "rate\n\n");
    std::printf("%-24s %-7s %8s %8s %8s %10s %8s %9s\n", "scene", "path", "median", "min", "max",
                "of empty", "cpu ms", "speed-up");
    for (size_t i = 0; i < settings.scenes.size(); ++i) {
        const bool isEmpty = settings.scenes[i] == Scene::Empty;
        if (!cached[i].fps.empty()) printRow(nameOf(settings.scenes[i]), isEmpty ? "" : "cached", cached[i], !isEmpty);
        if (!plain[i].fps.empty()) printRow(nameOf(settings.scenes[i]), isEmpty ? "" : "plain", plain[i], !isEmpty);
    }
    std::printf("\nthe split window of a 1920 x 1080 screen, both views in one frame and one swap:\n"
                "frames per second of the window (each showing both views), cpu ms per view\n\n");
    for (size_t i = 0; i < settings.scenes.size(); ++i)
        if (!split[i].fps.empty()) printRow(nameOf(settings.scenes[i]), "split", split[i], false);

    if (!settings.tick) {
        tearDownScene();
        return 0;
    }
    // One window's frame in play at detail 1, when that scene was timed: the yardstick of the
    // per-tick costs below.
    const auto play = std::find(settings.scenes.begin(), settings.scenes.end(), Scene::Play1);
    double frameNs = 0;
    if (play != settings.scenes.end()) {
        const Series& s = cached[play - settings.scenes.begin()].fps.empty()
                              ? plain[play - settings.scenes.begin()]
                              : cached[play - settings.scenes.begin()];
        frameNs = 1e9 / median(s.fps);
    }
    const auto printCost = [frameNs](const char* what, const std::vector<double>& ns) {
        std::printf("%s: %.0f ns median (min %.0f, max %.0f)", what, median(ns),
                    *std::min_element(ns.begin(), ns.end()), *std::max_element(ns.begin(), ns.end()));
        if (frameNs > 0)
            std::printf(", %.3f%% of one window's frame in play at detail 1", 100.0 * median(ns) / frameNs);
        std::printf("\n");
    };

    std::vector<double> tickNs;
    for (int run = 0; run < settings.runs; ++run) tickNs.push_back(tickNanoseconds(settings.seconds / 2, 4));
    std::printf("\n");
    printCost("game tick (bombs walking, 4 ms steps)", tickNs);
    std::vector<double> pumpNs;
    for (int run = 0; run < settings.runs; ++run) pumpNs.push_back(padPumpNanoseconds(settings.seconds / 2));
    if (*std::min_element(pumpNs.begin(), pumpNs.end()) < 0)
        std::printf("controller pump: SDL cannot start here, so the game pumps nothing\n");
    else
        printCost("controller pump (no controller connected)", pumpNs);
    const std::vector<double> cueNs = cueCallNanoseconds(100 * settings.runs);
    if (cueNs.empty())
        std::printf("cue call: no audio device opens here, not even SDL's dummy one\n");
    else
        std::printf("cue call (mixed in process, %zu calls while the sound thread plays them): %.0f ns "
                    "median, %.0f ns 99th percentile, %.0f ns max\n",
                    cueNs.size(), cueNs[cueNs.size() / 2], cueNs[cueNs.size() * 99 / 100], cueNs.back());
    tearDownScene();
    return 0;
}
