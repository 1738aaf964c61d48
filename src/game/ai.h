// ai: the computer opponent. Owns the route nodes, the route search that plans a way through the
// maze to the other player's detonator, and the route following that steers a bomb along it
// each tick. It drives a bomb only through the bomb's controls and heading.
#pragma once

struct Bomb;
struct Maze;

// One room of a computer opponent's route; node lists are stacks.
struct PathNode {
    int x = 0;
    int y = 0;
    unsigned char pathDirection = 0;
    PathNode* next = nullptr;
};

// Route search.
PathNode* addNodeToFront(PathNode* node, PathNode** list);
PathNode* removeNodeFromFront(PathNode** list);
int lookRight(const Maze* maze, int x, int y, int direction);
int lookForward(const Maze* maze, int x, int y, int direction);
int lookLeft(const Maze* maze, int x, int y, int direction);
int turnRight(int direction);
int turnLeft(int direction);
void walkRobotForward(const Maze* maze, PathNode** walk, PathNode** route, int direction,
                      int difficulty);
PathNode* BombAISearch(Maze* maze, Bomb* bomb);

// Route following.
void moveAI(Bomb* bomb, Maze* maze);
void resetAI(Bomb* bomb);
