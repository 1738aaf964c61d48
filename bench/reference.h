// reference: the drawing of the explosion and of the walls as the game did it before they were
// made cheaper (a flush after every particle generation, the drawing state switched on and off
// for every batch of points, every wall box sent one vertex at a time, the walls behind the
// camera included). Kept only for the benchmark's old-against-new comparison and the GL tests
// that check the game's drawing gives the same picture.
#pragma once

#include <GL/gl.h>

struct Maze;
struct Object;

// The explosion's draw operation as it was: draws and advances the explosion, and removes it
// from the maze at full size, like drawExplosion.
void referenceDrawExplosion(Object* self);

// The walls of the rooms x0 <= x < x1, y0 <= y < y1 as they were sent: every box of the block,
// one primitive each; for DrawMaze's wall seam.
void referenceWalls(const Maze* maze, GLenum primitive, float height, int x0, int x1, int y0,
                    int y1);

// Switches the game's explosion and wall drawing to the reference (true) or back (false): the
// walls through DrawMaze's seam, and every explosion lying in `maze` through its draw operation.
// Explosions made later draw the game's way.
void useReferenceDrawing(Maze* maze, bool reference);
