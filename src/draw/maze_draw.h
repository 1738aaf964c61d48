// maze_draw: the drawing of the maze: the floor, the walls of the rooms around a view circle at
// the height they stand, and the objects lying in view, each as that player's view shows it.
#pragma once

struct Maze;

// Draws the floor, the walls of the rooms around the view circle (cx, cz, r) and the objects
// in view, as `player`'s view shows them. With the walls down (height 0) nothing lying in the
// maze is drawn.
void DrawMaze(const Maze* maze, float wallHeight, unsigned char texturedFloor, float cx, float cy,
              float cz, float r, int player);

// Sends the walls of the rooms x0 <= x < x1, y0 <= y < y1 with the GL primitive given, at the
// given height. DrawMaze sends them its own way; the benchmark and the GL tests put another
// sender in its place to compare the two. Null gives the walls back to DrawMaze.
using WallSender = void (*)(const Maze* maze, unsigned int primitive, float height, int x0,
                            int x1, int y0, int y1);
void setWallSender(WallSender sender);
