#include "draw/items.h"

#include "game/explosion.h"
#include "game/object.h"

namespace {
// Empty in the game; a test or the benchmark draws the objects its own way here. drawObject
// asks it under GLUT's display callback, which carries no pointer of ours.
ObjectDrawing objectDrawing = nullptr;
}  // namespace

void setObjectDrawing(ObjectDrawing drawing)
{
    objectDrawing = drawing;
}

void drawObject(const Object& object, int player)
{
    if (objectDrawing)
        objectDrawing(object, player);
    else
        drawObjectByKind(object, player);
}

void drawObjectByKind(const Object& object, int player)
{
    switch (object.type) {
    case DETONATOR: drawDetonator(object); break;
    case MATCH: drawMatch(object); break;
    case SCISSORS: drawScissors(object); break;
    case EXPLOSION: {
        const Explosion& explosion = static_cast<const Explosion&>(object);
        drawExplosion(explosion, explosion.pictures[player == RIGHT_PLAYER ? 1 : 0]);
        break;
    }
    default: break;
    }
}
