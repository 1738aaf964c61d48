/*
 * Builds a scissors item (placed by placeItem, radius 5). The bomb that touches it has its fuse
 * snuffed and halved, and the item destroys itself.
 */
#include "game/scissors.h"

#include <new>

#include "game/bomb.h"
#include "game/events.h"
#include "game/objectowner.h"

Scissors* CreateScissors()
{
    Scissors* scissors = new (std::nothrow) Scissors;
    if (!scissors) return nullptr;
    placeItem(scissors);
    scissors->radius = 5.0f;
    scissors->type = SCISSORS;
    scissors->destroy = destroyObject;
    scissors->collideAction = collideActionScissors;
    scissors->use = useObject;
    return scissors;
}

short collideActionScissors(Object* self, Bomb* bomb)
{
    emitPickup({playerOf(bomb), SCISSORS});
    snuffFuse(bomb);
    // For example, a fuse of 30 becomes 15.
    bomb->fuse = static_cast<float>(bomb->fuse * 0.5);
    self->destroy(self);
    return 1;
}
