// maze: the grid of rooms and its random generation, the object list of everything lying in the
// maze, each round's item layout, keeping bombs off the walls with their object contacts, and the
// sweep and queries on the list. Drawing lives in draw/maze_draw.h.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/objectowner.h"

struct Bomb;

using Room = std::uint8_t;

// Open sides of a room; the same codes are the computer opponent's directions.
enum : Room { DIR_PLUS_Y = 1, DIR_MINUS_Y = 2, DIR_PLUS_X = 4, DIR_MINUS_X = 8 };

// The maze's rooms a side.
constexpr int MAZE_ROOMS = 16;

// Generation keeps room indices as signed 16-bit values.
constexpr int MAX_ROOMS = 32767;

struct Maze : ObjectOwner {
    int sizeX = 0;
    int sizeY = 0;
    float hallWidth = 0.0f;
    std::vector<Room> rooms;
};

// The number KABLOR_SEED gives (0 to 4294967295), when it gives one: the first game is then a
// known one, its maze and the first round's corners alike (the end-to-end tests play such games).
std::optional<unsigned int> givenGameSeed();

// Seeds the game's generator (from KABLOR_SEED, else the time), builds the walls and lays out the
// first round's items.
Maze* CreateMaze(int sizeX, int sizeY, float hallWidth);
void DeleteMaze(Maze* maze);
void BuildMaze(Maze* maze);

int GetSizeX(const Maze* maze);
int GetSizey(const Maze* maze);
Room GetRoom(const Maze* maze, int x, int y);
int FindOffset(const Maze* maze, int x, int y);
void FindRoom(const Maze* maze, int index, int* x, int* y);
int EmptyRoom(const Maze* maze, int x, int y);
int OpenWall(Maze* maze, int* x, int* y, int direction);

// Sweeps the items out of the maze and places a new round's detonators, matches and scissors.
void ReplaceObjects(Maze* maze);

// Keeps the bomb inside the free area of its room and runs the contact actions of the objects
// it touches. Returns 1 when the bomb was moved.
int KeepDistance(Maze* maze, Bomb* bomb);
// The walls' part of KeepDistance alone: keeps the bomb inside the free area of its room and
// touches nothing. Returns 1 when the bomb was moved.
int KeepOffWalls(const Maze* maze, Bomb* bomb);

void RemoveObjects(Maze* maze);
int IsMazeEmpty(const Maze* maze);
Object* FindGoal(Maze* maze, const Bomb* bomb);
