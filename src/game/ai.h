// ai: the computer opponent. Owns the route nodes, the route search that plans a way through the
// maze to the other player's detonator, and the route following that steers a bomb along it
// each tick. With its goal gone it plays on with a match; after lighting the other bomb it keeps
// out of reach of the explosion. It drives a bomb only through the bomb's controls and heading.
#pragma once

#include <cstdint>

#include "base/options.h"

struct Bomb;
struct Maze;

// One room of a computer opponent's route; node lists are stacks.
struct PathNode {
    int x = 0;
    int y = 0;
    unsigned char pathDirection = 0;
    PathNode* next = nullptr;
};

// The levels (EASY, MEDIUM, HARD in options.h). Hard takes the direct route; easy the wall
// follower's whole walk, dead ends included. Medium takes the direct route, but at each junction
// on it turns wrong with this chance, up to this many rooms into the side passage and back, and
// stands this long in every junction it comes into.
constexpr double WRONG_TURN_CHANCE = 0.6;
constexpr int WRONG_TURN_ROOMS = 5;
constexpr int HESITATE_MILLIS = 1000;

// Where the computer keeps away from a burning bomb: the explosion reaches 18.75 from the bomb,
// and touches another bomb 1.35 body radii (2.43) further, measured from the floor to its centre;
// a little more for the walk.
constexpr double KEEP_AWAY_DISTANCE = 23.0;

// Head on: a bomb passes the other with this gap between their contact circles, and starts to
// step aside once the other is this much nearer than the passing distance ahead of it.
constexpr double PASSING_GAP = 0.5;
constexpr double PASSING_LOOKAHEAD = 3.0;
// Two bombs can still hold each other fast where a passage bends. A computer bomb that has stayed
// within this gap of touching the other this long gives way for the second time: it withdraws
// into a neighbouring room away from the other, then goes on. Of two computer bombs only the left
// one gives way.
constexpr double HELD_FAST_GAP = 1.5;
constexpr int STUCK_MILLIS = 1500;
constexpr int GIVE_WAY_MILLIS = 1200;
// A person who stands in the computer's only way (a doorway, a passage) would hold it up for
// ever: having given way this many times within a room's width of where it first did, the
// computer pushes on instead (bombs push each other apart).
constexpr int MAX_GIVE_WAYS = 2;
// A computer bomb that has walked this long without getting STILL_DISTANCE from where it stood
// (into a wall or a corner post, on its way past the other bomb) stops stepping aside for a while
// and walks at its waypoint, sliding along what held it.
constexpr double STILL_DISTANCE = 1.0;
constexpr int SIDE_STEPS_OFF_MILLIS = 3000;

// Seeds the computer's own choices (the medium level's wrong turns); kept apart from the game's
// shared sequence.
void seedComputerChoices(std::uint64_t seed);

// Route search.
PathNode* addNodeToFront(PathNode* node, PathNode** list);
PathNode* removeNodeFromFront(PathNode** list);
int lookRight(const Maze* maze, int x, int y, int direction);
int lookForward(const Maze* maze, int x, int y, int direction);
int lookLeft(const Maze* maze, int x, int y, int direction);
int turnRight(int direction);
int turnLeft(int direction);
void walkRobotForward(const Maze* maze, PathNode** walk, PathNode** route, int direction,
                      Difficulty difficulty);
PathNode* BombAISearch(Maze* maze, Bomb* bomb);

// Route following.
void moveAI(Bomb* bomb, Maze* maze);
void resetAI(Bomb* bomb);
