// world: the world that both windows show (the maze, the two bombs) and the round state that
// carries a round's end into the next round's start; the game tick that moves the bombs,
// animates the walls and sets up each new round.
#pragma once

struct Maze;
struct Bomb;

extern Maze* maze;
extern Bomb* rightBomb;
extern Bomb* leftBomb;
extern unsigned char inReset;
extern float currentWallHeight;
extern int lScore;
extern int rScore;
extern unsigned char lCameraReset;
extern unsigned char rCameraReset;

// Starts the round change: the walls jump to -8 and will sink once the maze is empty.
void rebuildWorld();

// Seeds the flicker generator, creates the maze and the right, then the left bomb.
void createWorld();

// One game tick of `dt` milliseconds: walls and round change, computer steering, motion, walls
// and object contacts, bomb against bomb.
void gameTick(float dt);

// Blows a bomb up where it stands: the round-end protocol shared by every blast. The bomb is
// disabled and hidden, the round change starts, an explosion is linked into the maze and,
// when `sweep` is set, the items are swept away.
void blowUp(Bomb* bomb, bool sweep);
