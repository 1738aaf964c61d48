// items: the drawing of everything that lies in the maze or in a bomb's hand, chosen by the
// object's kind: the detonator, the match, the scissors and the explosion. Each drawing reads its
// object and changes nothing of it; an explosion draws the picture that the view's step made,
// working its sparks out from where that step took their draws.
#pragma once

struct Object;
struct Detonator;
struct Explosion;
struct ExplosionPicture;
class SparkWalker;

// Draws an object as `player`'s view shows it: an item lying in the maze at its place, one held
// in a hand (no list) where the hand is; an explosion as that view's picture of it.
void drawObject(const Object& object, int player);

void drawDetonator(const Object& detonator);
void drawMatch(const Object& match);
void drawScissors(const Object& scissors);
// One blade of the scissors, with its handle, in its own frame.
void blade();
// The bubble and sparks of one view's picture of the explosion; nothing when it is not shown.
void drawExplosion(const Explosion& explosion, const ExplosionPicture& picture);
// The sparks of the picture alone, at the current place, worked out generation by generation
// from where the picture's draws begin.
void drawSparks(const ExplosionPicture& picture);
// One generation of sparks from `walker`, at the current place, as drawSparks sends it: generation
// 0 lays the walker's streams out afresh (ring at frames / 2); a later one continues them, and
// sends nothing before any generation 0. The material is left as drawSparks leaves it.
void drawSparkGeneration(SparkWalker& walker, int generation, int frames);

// drawObject's own work: the drawing of the object's kind.
void drawObjectByKind(const Object& object, int player);

// How objects are drawn: the benchmark and the GL tests put a drawing of their own in place of
// drawObjectByKind (the explosion as the game drew it before, to compare the two; a recorder of
// where carried objects are drawn); null gives the objects back to drawObjectByKind.
using ObjectDrawing = void (*)(const Object& object, int player);
void setObjectDrawing(ObjectDrawing drawing);
