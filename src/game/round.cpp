/*
 * Runs the round's rules on the shared world record. createWorld builds the maze and both bombs
 * once, and startMatch resets the scores and homes. A blast (blowUp) or a draw
 * (endRoundIfNothingCanEndIt) sets inReset and makes the wall height negative. changeRound always
 * builds a new maze and replans the computer's routes; while inReset is set it also scores the
 * survivor, swaps the corners and sends the bombs home. showWorld instead overwrites the world
 * with a host's record, unlinking the shown items and freeing the shown explosions first.
 */
#include "game/round.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "game/ai.h"
#include "game/blast.h"
#include "game/bomb.h"
#include "base/heap.h"
#include "base/clock.h"
#include "game/detonator.h"
#include "game/events.h"
#include "game/explosion.h"
#include "game/maze.h"
#include "game/objectowner.h"
#include "base/options.h"
#include "base/random.h"

namespace {

// Only sets the bomb's home fields; the bomb itself moves there when homeBomb is called.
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
    // The homes are always opposite: whichever corner the left bomb gets, the right gets the
    // other.
    setHome(bombOf(LEFT_PLAYER), leftNear ? NEAR_HOME : FAR_HOME);
    setHome(bombOf(RIGHT_PLAYER), leftNear ? FAR_HOME : NEAR_HOME);
}

}  // namespace

void blowUp(Bomb* bomb, bool sweep, BlastCause cause)
{
    // A disabled bomb is what stops nothingCanEndRound from calling a draw and what denies it the
    // point in changeRound.
    bomb->enabled = 0;
    bomb->visible = 0;
    // The blast is stored before it is emitted, so emitBlast sees the stored record; showWorld
    // compares this list's length to emit only new blasts.
    world().blasts.push_back({playerOf(bomb), cause});
    emitBlast(world().blasts.back());
    // From here endRoundIfNothingCanEndIt returns at once, and changeRound will score and swap
    // corners.
    world().inReset = 1;
    rebuildWorld();
    // If no explosion can be made, the round change still goes on without one.
    if (Explosion* explosion = CreateExplosion(bomb)) linkList(world().maze, explosion);
    if (sweep) RemoveObjects(world().maze);
}

namespace {

// A computer-driven bomb plans its way to the other player's detonator.
void planRoute(Bomb* bomb)
{
    // Only a robot value of exactly 1 plans; a player's bomb keeps its path untouched.
    if (bomb->robot == 1) bomb->path = BombAISearch(world().maze, bomb);
}

// The bombs change corners every round, so each player starts from each corner equally often:
// the maze grows from one corner, which leaves the other nearer the middle, where the items lie.
void swapHomes(Bomb* a, Bomb* b)
{
    // homeBomb must follow for the bombs themselves to move to the swapped corners.
    std::swap(a->homeX, b->homeX);
    std::swap(a->homeZ, b->homeZ);
    std::swap(a->homeHeading, b->homeHeading);
}

}  // namespace

void rebuildWorld()
{
    // The sign marks the round change; the size is unchanged, so shownWallHeight still reports
    // full height here.
    world().currentWallHeight = -WALL_HEIGHT;
}

void standWallsUp()
{
    world().currentWallHeight = WALL_HEIGHT;
}

float shownWallHeight()
{
    // For example, -3.6 and 3.6 both show as 3.0.
    return static_cast<float>(static_cast<int>(std::fabs(world().currentWallHeight)));
}

bool takeCameraReset(int player)
{
    // Any player other than RIGHT_PLAYER reads and counts the left flag.
    unsigned char& reset = player == RIGHT_PLAYER ? world().rCameraReset : world().lCameraReset;
    const bool asked = reset != 0;
    // Clearing on read answers and counts each request once.
    reset = 0;
    if (asked) world().cameraResets[player == RIGHT_PLAYER ? 1 : 0]++;
    return asked;
}

int cameraResetCount(int player)
{
    return world().cameraResets[player == RIGHT_PLAYER ? 1 : 0];
}

void seedCornerToss(std::uint64_t seed)
{
    world().cornerToss.seed(seed);
}

void seedFlicker(long seed)
{
    world().flicker.seed(seed);
}

bool tossCorners()
{
    // Only the top bit of the 64-bit draw decides the toss.
    return (world().cornerToss.next() >> 63) != 0;
}

bool nothingCanEndRound(const Maze* inMaze, const Bomb* left, const Bomb* right)
{
    if (!left->enabled || !right->enabled) return false;
    for (const Bomb* bomb : {left, right}) {
        // A fuse at or below zero also counts as able to end the round.
        if (bomb->burning || bomb->fuse <= 0.0f) return false;
        for (const Object* held : {bomb->leftHand, bomb->rightHand})
            if (held && held->type == MATCH) return false;
    }
    for (const Object* o = inMaze->head; o; o = o->next) {
        if (o->type == MATCH || o->type == EXPLOSION) return false;
        if (o->type == DETONATOR) {
            const Color& color = static_cast<const Detonator*>(o)->color;
            // A detonator is harmless only if its colour equals both bombs' colours; with
            // differing bomb colours, any detonator in the maze keeps the round alive.
            if (!sameColor(color, left->color) || !sameColor(color, right->color)) return false;
        }
    }
    return true;
}

void endRoundIfNothingCanEndIt()
{
    // No draw is sought during a round change, so one is never found after a blast or found twice.
    if (world().inReset) return;
    // The first call that finds a draw only marks it and starts the timer; later calls wait out
    // the notice without rechecking the maze.
    if (!world().roundDrawn) {
        if (!nothingCanEndRound(world().maze, bombOf(LEFT_PLAYER), bombOf(RIGHT_PLAYER))) return;
        world().roundDrawn = 1;
        emitDrawFound();
        world().drawnAt = gameClock();
        return;
    }
    // For example, drawn at 10000 ms with the clock at 11500: 1500 < 2000, so the notice stays;
    // from 12000 on the round change starts.
    if (gameClock() - world().drawnAt < DRAW_NOTICE_MILLIS) return;
    // roundDrawn stays set through the round change, which keeps changeRound from scoring either
    // surviving bomb.
    world().inReset = 1;
    rebuildWorld();
    RemoveObjects(world().maze);
}

void createWorld()
{
    keepDriverBuffers();
    seedFlicker(std::time(nullptr));
    world().maze = CreateMaze(MAZE_ROOMS, MAZE_ROOMS, static_cast<float>(ROOM_SIZE));
    // Without a maze nothing can run, so the program stops with exit code 1.
    if (!world().maze) {
        std::fprintf(stderr, "Kablor: not enough memory for the maze.\n");
        std::exit(1);
    }
    // The right bomb is the computer's with fewer than two players, the left only with none. The
    // homes given here are overwritten by the corner toss below.
    world().bombs[RIGHT_PLAYER] = initBomb(BOMB_RADIUS, thisGame.rightColor.data(), BOMB_FUSE, BOMB_BURN_SECONDS,
                         NEAR_HOME.x, NEAR_HOME.z, NEAR_HOME.heading, BOMB_WALK_SPEED,
                         BOMB_TURN_SPEED, thisGame.players < 2 ? 1 : 0, thisGame.rightDifficulty);
    world().bombs[LEFT_PLAYER] = initBomb(BOMB_RADIUS, thisGame.leftColor.data(), BOMB_FUSE, BOMB_BURN_SECONDS,
                        FAR_HOME.x, FAR_HOME.z, FAR_HOME.heading, BOMB_WALK_SPEED,
                        BOMB_TURN_SPEED, thisGame.players == 0 ? 1 : 0, thisGame.leftDifficulty);
    // A known maze (KABLOR_SEED) is a known game: its corners and the computer's choices too.
    const auto seed = static_cast<std::uint64_t>(givenGameSeed().value_or(std::time(nullptr)));
    seedCornerToss(seed);
    // The complement gives the computer's generator a different seed that still follows from the
    // one game seed.
    seedComputerChoices(~seed);
    tossForFirstCorners();
    homeBomb(bombOf(RIGHT_PLAYER));
    homeBomb(bombOf(LEFT_PLAYER));
    planRoute(bombOf(RIGHT_PLAYER));
    planRoute(bombOf(LEFT_PLAYER));
}

void startMatch()
{
    // Clearing blasts and inReset drops any round change in progress.
    world().blasts.clear();
    world().lScore = 0;
    world().rScore = 0;
    world().inReset = 0;
    world().roundDrawn = 0;
    world().currentWallHeight = WALL_HEIGHT;
    tossForFirstCorners();
    // Seat refers to thisGame's colours rather than copying them; the right seat goes first, as in
    // createWorld.
    struct Seat {
        Bomb* bomb;
        const Color& color;
        bool robot;
        Difficulty difficulty;
    };
    for (const Seat& seat : {Seat{bombOf(RIGHT_PLAYER), thisGame.rightColor, thisGame.players < 2,
                                  thisGame.rightDifficulty},
                             Seat{bombOf(LEFT_PLAYER), thisGame.leftColor, thisGame.players == 0,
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
    // takeCameraReset clears each flag when a camera reads it.
    world().lCameraReset = 1;
    world().rCameraReset = 1;
    world().layoutCount++;
}

void driveByComputer(int player, bool computer)
{
    Bomb* bomb = bombOf(player);
    resetAI(bomb);
    bomb->robot = computer ? 1 : 0;
    // With its goal already taken there is no way to a detonator to plan.
    if (computer && FindGoal(world().maze, bomb)) bomb->path = BombAISearch(world().maze, bomb);
}

void changeRound()
{
    // A new maze is built on every call, whether or not a blast or a draw started the round
    // change.
    BuildMaze(world().maze);
    if (world().inReset) {
        world().inReset = 0;
        world().blasts.clear();
        emitRoundEnded();
        ReplaceObjects(world().maze);
        // A draw scores for nobody.
        if (bombOf(LEFT_PLAYER)->enabled && !world().roundDrawn) world().lScore++;
        if (bombOf(RIGHT_PLAYER)->enabled && !world().roundDrawn) world().rScore++;
        // Swapped after scoring and before homeBomb, so each bomb goes to the corner the other
        // held.
        swapHomes(bombOf(LEFT_PLAYER), bombOf(RIGHT_PLAYER));
        homeBomb(bombOf(RIGHT_PLAYER));
        homeBomb(bombOf(LEFT_PLAYER));
        world().lCameraReset = 1;
        world().rCameraReset = 1;
        releaseFreedMemory();
    }
    // Cleared only after the scoring above has read it.
    world().roundDrawn = 0;
    for (Bomb* bomb : world().bombs) {
        // Only computer-driven bombs get a fresh AI state and route for the new maze.
        if (bomb->robot == 1) {
            resetAI(bomb);
            planRoute(bomb);
        }
    }
    world().layoutCount++;
}

void showWorld(const ShownWorld& shown)
{
    if (shown.replacesOwn) {
        for (Bomb* bomb : world().bombs) homeBomb(bomb);
        RemoveObjects(world().maze);
        bombOf(LEFT_PLAYER)->robot = bombOf(RIGHT_PLAYER)->robot = 0;
    }
    for (Bomb* bomb : world().bombs) {
        // Held items belong to the joining side; the moment sets the hands afresh.
        bomb->leftHand = nullptr;
        bomb->rightHand = nullptr;
    }
    // The items leave the maze's list; the explosions there were shown here and end here.
    for (Object* o = world().maze->head; o;) {
        // next is read first, so the walk survives deleting the current explosion.
        Object* next = o->next;
        if (o->type == EXPLOSION) {
            delete o;
        } else {
            // Items are only unlinked, not freed, with next and owner cleared for relinking.
            o->next = nullptr;
            o->owner = nullptr;
        }
        o = next;
    }
    // Reset by hand because the walk bypassed unlinkList.
    world().maze->head = nullptr;
    world().maze->count = 0;
    if (shown.round) {
        world().maze->rooms = shown.round->rooms;
        setPlayerColors(shown.round->leftColor, shown.round->rightColor);
        bombOf(LEFT_PLAYER)->color = thisGame.leftColor;
        bombOf(RIGHT_PLAYER)->color = thisGame.rightColor;
    }
    // Without a moment, the maze's list stays empty.
    if (!shown.moment) return;
    const ShownMoment& m = *shown.moment;
    world().currentWallHeight = m.wallHeight;
    world().lScore = m.leftScore;
    world().rScore = m.rightScore;
    // Only the right camera can be reset from a moment.
    if (m.resetRightCamera) world().rCameraReset = 1;
    world().roundDrawn = m.drawn ? 1 : 0;
    // The blasts shown for the first time are this game's events too (a pad rumbles at them).
    if (m.blasts.size() > world().blasts.size())
        for (std::size_t i = world().blasts.size(); i < m.blasts.size(); ++i) emitBlast(m.blasts[i]);
    // For example, with 1 blast held and 3 shown, only indices 1 and 2 were emitted; then the
    // whole list is copied.
    world().blasts = m.blasts;
    for (int side = 0; side < 2; ++side) {
        Bomb& bomb = side == 0 ? *bombOf(LEFT_PLAYER) : *bombOf(RIGHT_PLAYER);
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
        linkList(world().maze, *item);
    for (const ShownExplosion& e : m.explosions) {
        Explosion* explosion = NewExplosion(e.x, e.y, e.z, e.radius);
        // If an explosion cannot be made, it and every later one are skipped.
        if (!explosion) break;
        // Shown, never touched: the host's explosion does what it does there.
        explosion->collideAction = nullptr;
        explosion->frame = e.frame;
        explosion->shownFrame = e.shownFrame;
        // Drawn as the host drew it: the next step falls due a step's time from now.
        explosion->steps = 1;
        explosion->paceStart = gameClock();
        linkList(world().maze, explosion);
    }
}
