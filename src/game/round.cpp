#include "game/round.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <thread>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "game/ai.h"
#include "game/bomb.h"
#include "base/clock.h"
#include "game/detonator.h"
#include "game/explosion.h"
#include "game/maze.h"
#include "base/options.h"
#include "base/random.h"

Maze* maze = nullptr;
unsigned char inReset = 0;
float currentWallHeight = 8.0f;
int lScore = 0;
int rScore = 0;
unsigned char lCameraReset = 1;
unsigned char rCameraReset = 1;
int layoutCount = 0;
unsigned char roundDrawn = 0;

namespace {

SideRandom cornerToss;
int drawnAt = 0;  // game clock (ms) when the round was found to be a draw

// The two corners a round starts from: room (0, 0) facing +z and the far corner facing -z.
struct Home {
    float x, z, heading;
};
constexpr Home NEAR_HOME{6.25f, 6.25f, 0.0f};
constexpr Home FAR_HOME{193.75f, 193.75f, 180.0f};

void setHome(Bomb* bomb, const Home& home)
{
    bomb->homeX = home.x;
    bomb->homeZ = home.z;
    bomb->homeHeading = home.heading;
}

// The first round of a match: the corners by a coin toss, both bombs at home.
void tossForFirstCorners()
{
    const bool leftNear = tossCorners();
    setHome(leftBomb, leftNear ? NEAR_HOME : FAR_HOME);
    setHome(rightBomb, leftNear ? FAR_HOME : NEAR_HOME);
}

// What every blast sets off once the bomb is disabled and hidden: the round change starts, an
// explosion takes the bomb's place and, when `sweep` is set, the items are swept away.
void blastEndsRound(Bomb* bomb, bool sweep)
{
    inReset = 1;
    rebuildWorld();
    if (Explosion* explosion = CreateExplosion(bomb)) linkList(maze, explosion);
    if (sweep) RemoveObjects(maze);
}

// The round answers every blast, from the first one on.
[[maybe_unused]] const bool blastsEndRounds = (setBlastRoutine(blastEndsRound), true);

// A computer-driven bomb plans its way to the other player's detonator.
void planRoute(Bomb* bomb)
{
    if (bomb->robot == 1) bomb->path = BombAISearch(maze, bomb);
}

// The bombs change corners every round, so each player starts from each corner equally often:
// the maze grows from one corner, which leaves the other nearer the middle, where the items lie.
void swapHomes(Bomb* a, Bomb* b)
{
    std::swap(a->homeX, b->homeX);
    std::swap(a->homeZ, b->homeZ);
    std::swap(a->homeHeading, b->homeHeading);
}

// An explosion's draws make the GL driver allocate and free many large buffers; the pages they
// leave free stay resident, scattered among live blocks, and each round's scattering differs. The
// new round starts once the explosion has ended, so its free pages are handed back to the system
// then, and the game's memory stays flat however many rounds are played. Handing them back
// walks the whole heap (several milliseconds), so a thread of its own does it while the game
// goes on drawing the new maze.
void releaseFreedMemory()
{
#ifdef __GLIBC__
    try {
        std::thread([] { malloc_trim(0); }).detach();
    } catch (const std::system_error&) {
        malloc_trim(0);  // no thread to be had: the frame waits for it instead
    }
#endif
}

}  // namespace

void keepDriverBuffers()
{
#ifdef __GLIBC__
    // The GL driver cycles through vertex buffers of a megabyte and more while it draws. By
    // default the C library maps each such block afresh and unmaps it when freed, until a free
    // raises its threshold; either way the pages come back new, and on this kind of machine a
    // megabyte of new pages costs a frame some 5 ms. With the thresholds fixed, the blocks come
    // from the heap and freed ones are reused as they are; the new round hands free pages back.
    mallopt(M_MMAP_THRESHOLD, DRIVER_BUFFER_LIMIT);
    mallopt(M_TRIM_THRESHOLD, 2 * DRIVER_BUFFER_LIMIT);
#endif
}

void rebuildWorld()
{
    currentWallHeight = -8.0f;
}

void seedCornerToss(std::uint64_t seed)
{
    cornerToss.seed(seed);
}

bool tossCorners()
{
    return (cornerToss.next() >> 63) != 0;
}

bool nothingCanEndRound(const Maze* maze, const Bomb* left, const Bomb* right)
{
    if (!left->enabled || !right->enabled) return false;
    for (const Bomb* bomb : {left, right}) {
        if (bomb->burning || bomb->fuse <= 0.0f) return false;
        for (const Object* held : {bomb->leftHand, bomb->rightHand})
            if (held && held->type == MATCH) return false;
    }
    for (const Object* o = maze->head; o; o = o->next) {
        if (o->type == MATCH || o->type == EXPLOSION) return false;
        if (o->type == DETONATOR) {
            const Color& color = static_cast<const Detonator*>(o)->color;
            if (!sameColor(color, left->color) || !sameColor(color, right->color)) return false;
        }
    }
    return true;
}

void endRoundIfNothingCanEndIt()
{
    if (inReset) return;
    if (!roundDrawn) {
        if (!nothingCanEndRound(maze, leftBomb, rightBomb)) return;
        roundDrawn = 1;
        drawnAt = gameClock();
        return;
    }
    if (gameClock() - drawnAt < DRAW_NOTICE_MILLIS) return;
    inReset = 1;
    rebuildWorld();
    RemoveObjects(maze);
}

void createWorld()
{
    keepDriverBuffers();
    srand48(std::time(nullptr));
    maze = CreateMaze(16, 16, 12.5f);
    if (!maze) {
        std::fprintf(stderr, "Kablor: not enough memory for the maze.\n");
        std::exit(1);
    }
    rightBomb = initBomb(1.8f, thisGame.rightColor.data(), 60, 60.0f, NEAR_HOME.x, NEAR_HOME.z,
                         NEAR_HOME.heading, 17.6f, 360.0f, thisGame.players < 2 ? 1 : 0,
                         thisGame.rightDifficulty);
    leftBomb = initBomb(1.8f, thisGame.leftColor.data(), 60, 60.0f, FAR_HOME.x, FAR_HOME.z,
                        FAR_HOME.heading, 17.6f, 360.0f, thisGame.players == 0 ? 1 : 0,
                        thisGame.leftDifficulty);
    const auto now = static_cast<std::uint64_t>(std::time(nullptr));
    seedCornerToss(now);
    seedComputerChoices(~now);
    tossForFirstCorners();
    homeBomb(rightBomb);
    homeBomb(leftBomb);
    planRoute(rightBomb);
    planRoute(leftBomb);
}

void startMatch()
{
    lScore = 0;
    rScore = 0;
    inReset = 0;
    roundDrawn = 0;
    currentWallHeight = 8.0f;
    tossForFirstCorners();
    struct Seat {
        Bomb* bomb;
        const Color& color;
        bool robot;
        int difficulty;
    };
    for (const Seat& seat : {Seat{rightBomb, thisGame.rightColor, thisGame.players < 2,
                                  thisGame.rightDifficulty},
                             Seat{leftBomb, thisGame.leftColor, thisGame.players == 0,
                                  thisGame.leftDifficulty}}) {
        Bomb* bomb = seat.bomb;
        resetAI(bomb);
        homeBomb(bomb);
        bomb->color = seat.color;
        bomb->robot = seat.robot ? 1 : 0;
        bomb->difficulty = seat.difficulty;
        bomb->lastActionTime = gameClock();  // its first step counts from the start, not before
        planRoute(bomb);
    }
    lCameraReset = 1;
    rCameraReset = 1;
    layoutCount++;
}

void changeRound()
{
    BuildMaze(maze);
    if (inReset) {
        inReset = 0;
        ReplaceObjects(maze);
        // A draw scores for nobody.
        if (leftBomb->enabled && !roundDrawn) lScore++;
        if (rightBomb->enabled && !roundDrawn) rScore++;
        swapHomes(leftBomb, rightBomb);
        homeBomb(rightBomb);
        homeBomb(leftBomb);
        lCameraReset = 1;
        rCameraReset = 1;
        releaseFreedMemory();
    }
    roundDrawn = 0;
    for (Bomb* bomb : {leftBomb, rightBomb}) {
        if (bomb->robot == 1) {
            resetAI(bomb);
            planRoute(bomb);
        }
    }
    layoutCount++;
}
