// reference: the drawing of the explosion and of the walls as the game did it before they were
// made cheaper (a flush after every particle generation, the drawing state switched on and off
// for every batch of points, every wall box sent one vertex at a time, the walls behind the
// camera included). Kept only for the benchmark's old-against-new comparison and the GL tests
// that check the game's drawing gives the same picture.
#pragma once

#include <GL/gl.h>

struct Maze;
struct Object;

// The explosion's drawing as it was: grows the explosion when a step is due and draws it with
// sparks from the game's random sequence, marking it ended at full size.
struct Explosion;
void referenceDrawExplosion(const Explosion& explosion, int player);

// The walls of the rooms x0 <= x < x1, y0 <= y < y1 as they were sent: every box of the block,
// one primitive each; for DrawMaze's wall seam.
void referenceWalls(const Maze* maze, GLenum primitive, float height, int x0, int x1, int y0,
                    int y1);

// Switches the game's explosion and wall drawing to the reference (true) or back (false), through
// the drawing's seams for the walls and the explosions. With the reference, the views take no
// step of their own for the explosion (the reference grows it as it draws).
void useReferenceDrawing(Maze* maze, bool reference);
bool referenceDrawingUsed();
