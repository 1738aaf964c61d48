#include "game/round.h"

#include <cmath>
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
#include "game/explosion.h"
#include "game/maze.h"
#include "game/objectowner.h"
#include "base/options.h"

Maze* maze = nullptr;
unsigned char inReset = 0;
float currentWallHeight = WALL_HEIGHT;
int lScore = 0;
int rScore = 0;
unsigned char lCameraReset = 1;
unsigned char rCameraReset = 1;
int layoutCount = 0;

namespace {

std::vector<RoundBlast> blasts;

// What every blast sets off once the bomb is disabled and hidden: what blew it up is kept for
// the views to say, the round change starts, an explosion takes the bomb's place and, when
// `sweep` is set, the items are swept away.
void blastEndsRound(Bomb* bomb, bool sweep, BlastCause cause)
{
    blasts.push_back({bomb == leftBomb ? LEFT_PLAYER : RIGHT_PLAYER, cause});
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
    currentWallHeight = -WALL_HEIGHT;
}

float shownWallHeight()
{
    return static_cast<float>(static_cast<int>(std::fabs(currentWallHeight)));
}

namespace {
int cameraResets[2] = {0, 0};
}  // namespace

bool takeCameraReset(int player)
{
    unsigned char& reset = player == RIGHT_PLAYER ? rCameraReset : lCameraReset;
    const bool asked = reset != 0;
    reset = 0;
    if (asked) cameraResets[player == RIGHT_PLAYER ? 1 : 0]++;
    return asked;
}

int cameraResetCount(int player)
{
    return cameraResets[player == RIGHT_PLAYER ? 1 : 0];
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
    planRoute(rightBomb);
    leftBomb = initBomb(1.8f, thisGame.leftColor.data(), 60, 60.0f, FAR_HOME.x, FAR_HOME.z,
                        FAR_HOME.heading, 17.6f, 360.0f, thisGame.players == 0 ? 1 : 0,
                        thisGame.leftDifficulty);
    planRoute(leftBomb);
}

const std::vector<RoundBlast>& roundBlasts()
{
    return blasts;
}

void startMatch()
{
    blasts.clear();
    lScore = 0;
    rScore = 0;
    inReset = 0;
    currentWallHeight = WALL_HEIGHT;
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
        blasts.clear();
        ReplaceObjects(maze);
        if (leftBomb->enabled) lScore++;
        if (rightBomb->enabled) rScore++;
        swapHomes(leftBomb, rightBomb);
        homeBomb(rightBomb);
        homeBomb(leftBomb);
        lCameraReset = 1;
        rCameraReset = 1;
        releaseFreedMemory();
    }
    for (Bomb* bomb : {leftBomb, rightBomb}) {
        if (bomb->robot == 1) {
            resetAI(bomb);
            planRoute(bomb);
        }
    }
    layoutCount++;
}

void showWorld(const ShownWorld& shown)
{
    if (shown.replacesOwn) {
        for (Bomb* bomb : {leftBomb, rightBomb}) homeBomb(bomb);
        RemoveObjects(maze);
        leftBomb->robot = rightBomb->robot = 0;
    }
    for (Bomb* bomb : {leftBomb, rightBomb}) {
        bomb->leftHand = nullptr;
        bomb->rightHand = nullptr;
    }
    // The items leave the maze's list; the explosions there were shown here and end here.
    for (Object* o = maze->head; o;) {
        Object* next = o->next;
        if (o->type == EXPLOSION) {
            delete o;
        } else {
            o->next = nullptr;
            o->owner = nullptr;
        }
        o = next;
    }
    maze->head = nullptr;
    maze->count = 0;
    if (shown.round) {
        maze->rooms = shown.round->rooms;
        setPlayerColors(shown.round->leftColor, shown.round->rightColor);
        leftBomb->color = thisGame.leftColor;
        rightBomb->color = thisGame.rightColor;
    }
    if (!shown.moment) return;
    const ShownMoment& m = *shown.moment;
    currentWallHeight = m.wallHeight;
    lScore = m.leftScore;
    rScore = m.rightScore;
    if (m.resetRightCamera) rCameraReset = 1;
    for (int side = 0; side < 2; ++side) {
        Bomb& bomb = side == 0 ? *leftBomb : *rightBomb;
        const ShownBomb& s = m.bombs[side];
        bomb.x = s.x;
        bomb.y = s.y;
        bomb.z = s.z;
        bomb.heading = s.heading;
        bomb.armAngle = s.armAngle;
        bomb.legAngle = s.legAngle;
        bomb.fuse = s.fuse;
        bomb.fullFuse = s.fullFuse;
        bomb.burning = s.burning ? 1 : 0;
        bomb.enabled = s.enabled ? 1 : 0;
        bomb.visible = s.visible ? 1 : 0;
        bomb.homeX = s.homeX;
        bomb.homeZ = s.homeZ;
        bomb.homeHeading = s.homeHeading;
        bomb.leftHand = s.leftHand;
        bomb.rightHand = s.rightHand;
    }
    // New objects go to the front of the list: the first item is linked last.
    for (auto item = m.itemsInMaze.rbegin(); item != m.itemsInMaze.rend(); ++item)
        linkList(maze, *item);
    for (const ShownExplosion& e : m.explosions) {
        Explosion* explosion = NewExplosion(e.x, e.y, e.z, e.radius);
        if (!explosion) break;
        // Shown, never touched: the host's explosion does what it does there.
        explosion->collideAction = nullptr;
        explosion->frame = e.frame;
        explosion->shownFrame = e.shownFrame;
        // Drawn as the host drew it: the next step falls due a step's time from now.
        explosion->steps = 1;
        explosion->paceStart = gameClock();
        linkList(maze, explosion);
    }
}
