// The duel tool: the computer against the computer, round after round, with no display. It runs
// the game's real tick on a game clock that moves a fixed step each tick, from a fixed seed, and
// after each tick both views' steps, as the game does once a frame (a running explosion grows at
// its own pace and ends at full size). Each side plays at its own level; with
// --idle-left the left bomb is a player who never touches a key, and the rounds time how long
// the computer takes to reach that player's detonator. Prints per round the winner (left,
// right, neither when both blew up, draw when nothing could end the round), how the round ended
// (fuse, or blast for a detonator or an explosion), each bomb's corner and the length of its
// planned route (rooms to the other player's detonator) and the seconds the round took; then
// the totals.
//
//   kablor_duel [--rounds N] [--seed S] [--step MS] [--left LEVEL] [--right LEVEL]
//               [--difficulty LEVEL] [--idle-left] [--quiet] [--trace-round N]
//
// LEVEL is EASY, MEDIUM or HARD (--difficulty sets both sides). The same seed plays the same
// mazes and item layouts in every build: with nothing drawn, the explosions work out no sparks
// and take nothing from the game's random sequence; the first round's corners and the medium level's wrong turns come from the seed too.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/ai.h"
#include "game/bomb.h"
#include "base/clock.h"
#include "game/explosion.h"
#include "game/maze.h"
#include "game/object.h"
#include "game/objectowner.h"
#include "base/options.h"
#include "base/random.h"
#include "base/cue.h"
#include "game/sight.h"
#include "game/tick.h"
#include "game/round.h"

namespace {

struct Settings {
    int rounds = 60;
    unsigned int seed = 20261213;
    int step = 4;
    Difficulty leftLevel = HARD;
    Difficulty rightLevel = HARD;
    bool idleLeft = false;
    bool quiet = false;
    int traceRound = 0;  // a round whose bombs are printed every quarter second
};

const char* const levelNames[] = {"EASY", "MEDIUM", "HARD"};

// A level's word, or false.
bool levelOf(const char* word, Difficulty& level)
{
    for (Difficulty each : {EASY, MEDIUM, HARD}) {
        if (std::strcmp(word, levelNames[each]) == 0) {
            level = each;
            return true;
        }
    }
    return false;
}

[[noreturn]] void usage(const char* name)
{
    std::fprintf(stderr,
                 "usage: %s [--rounds N] [--seed S] [--step MS] [--left LEVEL] [--right LEVEL]\n"
                 "       [--difficulty LEVEL] [--idle-left] [--quiet]   (LEVEL: EASY, MEDIUM or HARD)\n",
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
            s.rounds = std::atoi(argv[++i]);
            if (s.rounds < 1) usage(argv[0]);
        } else if (arg == "--seed" && hasValue) {
            s.seed = static_cast<unsigned int>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--step" && hasValue) {
            s.step = std::atoi(argv[++i]);
            if (s.step < 1 || s.step > MAX_TICK_MILLIS) usage(argv[0]);
        } else if ((arg == "--difficulty" || arg == "--left" || arg == "--right") && hasValue) {
            Difficulty level = EASY;
            if (!levelOf(argv[++i], level)) usage(argv[0]);
            if (arg != "--right") s.leftLevel = level;
            if (arg != "--left") s.rightLevel = level;
        } else if (arg == "--trace-round" && hasValue) {
            s.traceRound = std::atoi(argv[++i]);
        } else if (arg == "--idle-left") {
            s.idleLeft = true;
        } else if (arg == "--quiet") {
            s.quiet = true;
        } else {
            usage(argv[0]);
        }
    }
    return s;
}

int routeLength(const Bomb* bomb)
{
    int rooms = 0;
    for (const PathNode* node = bomb->path; node; node = node->next) ++rooms;
    return rooms;
}

// The corner a bomb starts the round in: 0 for room (0, 0), 1 for the far corner.
int cornerOf(const Bomb* bomb)
{
    return bomb->homeX < 100.0f ? 0 : 1;
}

struct Round {
    int leftCorner, rightCorner;
    int leftRoute, rightRoute;
};

Round roundStart()
{
    return {cornerOf(bombOf(LEFT_PLAYER)), cornerOf(bombOf(RIGHT_PLAYER)), routeLength(bombOf(LEFT_PLAYER)), routeLength(bombOf(RIGHT_PLAYER))};
}


// Where the bombs stand and what the computer aims at, for following a round that goes wrong.
void traceBombs(int roundMillis)
{
    std::printf("%7.2f s", roundMillis / 1000.0);
    for (const Bomb* bomb : world().bombs) {
        const PathNode* w = bomb->waypoint;
        std::printf("  %s (%6.2f, %6.2f) heading %7.1f motion %d waypoint (%d, %d) %s%s", bomb == bombOf(LEFT_PLAYER) ? "L" : "R",
                    bomb->x, bomb->z, bomb->heading, bomb->motion, w ? w->x : -1, w ? w->y : -1,
                    bomb->fetchingMatch ? "fetching" : "", bomb->keepingAway ? "away" : "");
    }
    std::printf("\n");
}

// What a tick saw of the round's end: the first blast (which bomb, whether by its fuse) or the
// call of a draw.
struct RoundEnd {
    bool ended = false;
    bool byFuse = false;
    bool drawn = false;
};

void noteRoundEnd(RoundEnd* end, unsigned char resetBefore)
{
    if (end->ended || resetBefore || !world().inReset) return;
    end->ended = true;
    end->drawn = world().roundDrawn != 0;
    for (const Bomb* bomb : world().bombs)
        if (!bomb->enabled && bomb->fuse <= 0.0f) end->byFuse = true;
}

double quantile(std::vector<double> values, double q)
{
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char** argv)
{
    const Settings settings = parse(argc, argv);
    int millis = 0;
    setGameClock([&millis] { return millis; });
    setCueSink([](const char*) {});
    setSparksShown(false);
    thisGame.players = settings.idleLeft ? 1 : 0;
    thisGame.leftDifficulty = settings.leftLevel;
    thisGame.rightDifficulty = settings.rightLevel;
    createWorld();

    // The first round again from the fixed seed: maze, items, the corners' toss and the routes.
    gameSrand(settings.seed);
    seedFlicker(settings.seed);
    seedCornerToss(settings.seed);
    seedComputerChoices(~static_cast<std::uint64_t>(settings.seed));
    BuildMaze(world().maze);
    ReplaceObjects(world().maze);
    startMatch();

    const char* cornerName[] = {"(0,0)", "(15,15)"};
    int leftWins = 0, rightWins = 0, neither = 0, drawn = 0, unfinished = 0;
    int fuseRounds = 0, fuseNoWinner = 0;
    int winsFromCorner[2] = {0, 0};
    long routeSum[2] = {0, 0};
    int routeCount[2] = {0, 0};
    long playerRouteSum[2] = {0, 0};  // left, right
    int shorterWon = 0, routesDiffered = 0;
    std::vector<double> idleSeconds;  // with an idle left player: the rounds the computer won
    const int roundLimitMillis = 10 * 60 * 1000;
    // The computer drives its bombs inside the tick; an idle player presses nothing.
    const TickCommands idle{};

    if (!settings.quiet)
        std::printf("round  winner      ended  left from  route  right from  route  seconds\n");
    for (int round = 1; round <= settings.rounds; ++round) {
        const Round r = roundStart();
        routeSum[r.leftCorner] += r.leftRoute;
        routeSum[r.rightCorner] += r.rightRoute;
        ++routeCount[r.leftCorner];
        ++routeCount[r.rightCorner];
        playerRouteSum[0] += r.leftRoute;
        playerRouteSum[1] += r.rightRoute;

        const int startMillis = millis;
        const int leftBefore = world().lScore, rightBefore = world().rScore;
        RoundEnd end;
        int endMillis = millis;
        bool done = false;
        while (!done && millis - startMillis < roundLimitMillis) {
            const int from = millis;
            millis += settings.step;
            const float heightBefore = world().currentWallHeight;
            const unsigned char resetBefore = world().inReset;
            const bool endedBefore = end.ended;
            advance({from, millis, idle, true, true});
            noteRoundEnd(&end, resetBefore);
            if (end.ended && !endedBefore) endMillis = millis;
            done = resetBefore && heightBefore < 0.0f && world().currentWallHeight >= 0.0f;
            if (round == settings.traceRound && (millis - startMillis) % 250 < settings.step)
                traceBombs(millis - startMillis);
        }
        const double seconds = (endMillis - startMillis) / 1000.0;
        const char* winner = "neither";
        const bool won = done && (world().lScore > leftBefore || world().rScore > rightBefore);
        if (!done) {
            winner = "unfinished";
            ++unfinished;
        } else if (world().lScore > leftBefore) {
            winner = "left";
            ++leftWins;
            ++winsFromCorner[r.leftCorner];
        } else if (world().rScore > rightBefore) {
            winner = "right";
            ++rightWins;
            ++winsFromCorner[r.rightCorner];
            if (settings.idleLeft) idleSeconds.push_back(seconds);
        } else if (end.drawn) {
            winner = "draw";
            ++drawn;
        } else {
            ++neither;
        }
        if (done && end.byFuse) {
            ++fuseRounds;
            if (!won) ++fuseNoWinner;
        }
        if (done && r.leftRoute != r.rightRoute) {
            ++routesDiffered;
            const bool leftShorter = r.leftRoute < r.rightRoute;
            if ((leftShorter && world().lScore > leftBefore) || (!leftShorter && world().rScore > rightBefore))
                ++shorterWon;
        }
        if (!settings.quiet)
            std::printf("%5d  %-10s  %-5s  %-9s  %5d  %-10s  %5d  %7.1f\n", round, winner,
                        !done ? "-" : end.byFuse ? "fuse" : end.drawn ? "draw" : "blast",
                        cornerName[r.leftCorner], r.leftRoute, cornerName[r.rightCorner],
                        r.rightRoute, done ? seconds : (millis - startMillis) / 1000.0);
        if (!done) {
            std::printf("no bomb won: the left bomb stands at (%.1f, %.1f), the right at (%.1f, %.1f), "
                        "%.1f apart\n",
                        bombOf(LEFT_PLAYER)->x, bombOf(LEFT_PLAYER)->z, bombOf(RIGHT_PLAYER)->x, bombOf(RIGHT_PLAYER)->z,
                        std::hypot(bombOf(LEFT_PLAYER)->x - bombOf(RIGHT_PLAYER)->x, bombOf(LEFT_PLAYER)->z - bombOf(RIGHT_PLAYER)->z));
            for (const Bomb* bomb : world().bombs) {
                std::printf("the %s bomb %s, its goal %s, %s%s, fuse %.1f%s\n",
                            bomb == bombOf(LEFT_PLAYER) ? "left" : "right",
                            bomb->motion ? "walks" : "stands",
                            FindGoal(world().maze, bomb) ? "lies in the maze" : "is gone",
                            bomb->leftHand ? "carrying its detonator" : "no detonator",
                            bomb->rightHand ? " and a match" : "", bomb->fuse,
                            bomb->burning ? " burning" : "");
            }
            int matches = 0;
            for (const Object* o = world().maze->head; o; o = o->next) matches += o->type == MATCH;
            std::printf("%d match%s in the maze\n", matches, matches == 1 ? "" : "es");
            break;
        }
        // Let the walls rise before the next round starts.
        while (world().currentWallHeight != 8.0f) {
            const int from = millis;
            millis += settings.step;
            advance({from, millis, idle, true, true});
        }
    }

    const int played = leftWins + rightWins + neither + drawn;
    std::printf("\nseed %u, left %s%s, right %s, %d ms of game clock per tick, %d rounds played%s\n",
                settings.seed, settings.idleLeft ? "idle player" : "computer ",
                settings.idleLeft ? "" : levelNames[settings.leftLevel],
                levelNames[settings.rightLevel], settings.step, played,
                unfinished ? " (the last one unfinished)" : "");
    std::printf("score: left %d, right %d, neither %d, drawn %d (left won %.0f%% of the rounds won)\n",
                leftWins, rightWins, neither, drawn,
                leftWins + rightWins ? 100.0 * leftWins / (leftWins + rightWins) : 0.0);
    std::printf("rounds a fuse decided %d, with no winner %d\n", fuseRounds, fuseNoWinner);
    std::printf("wins by the corner the winner started in: (0,0) %d, (15,15) %d\n",
                winsFromCorner[0], winsFromCorner[1]);
    for (int corner = 0; corner < 2; ++corner)
        std::printf("mean route from %-8s %6.1f rooms over %d starts\n", cornerName[corner],
                    routeCount[corner] ? static_cast<double>(routeSum[corner]) / routeCount[corner] : 0.0,
                    routeCount[corner]);
    const int rounds = routeCount[0] + routeCount[1] > 0 ? (routeCount[0] + routeCount[1]) / 2 : 1;
    std::printf("mean route of the left player %.1f rooms, of the right player %.1f rooms\n",
                static_cast<double>(playerRouteSum[0]) / rounds,
                static_cast<double>(playerRouteSum[1]) / rounds);
    std::printf("the shorter route won %d of the %d finished rounds whose routes differed\n",
                shorterWon, routesDiffered);
    if (settings.idleLeft)
        std::printf("time to the idle player's detonator: median %.1f s, p10 %.1f s, p90 %.1f s\n",
                    quantile(idleSeconds, 0.5), quantile(idleSeconds, 0.1), quantile(idleSeconds, 0.9));
    return unfinished ? 1 : 0;
}
