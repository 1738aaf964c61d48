/*
 * Builds a match at a random room centre with its radius, kind and callbacks, and on a bomb's
 * touch takes it out of its owner's list and gives it to that bomb.
 */
#include "match.h"

#include <new>

#include "bomb.h"
#include "objectowner.h"
#include "random.h"

void placeItem(Object* item)
{
    // Each draw n from 0 to 9 becomes (n + 3.5) * 12.5, so 4 gives 93.75; y stays 0, on the floor.
    item->x = static_cast<float>((static_cast<float>(gameRand() % 10) + 3.5) * 12.5);
    item->y = 0.0f;
    item->z = static_cast<float>((static_cast<float>(gameRand() % 10) + 3.5) * 12.5);
}

Match* CreateMatch()
{
    Match* match = new (std::nothrow) Match;
    if (!match) return nullptr;
    placeItem(match);
    match->radius = 5.0f;
    match->type = MATCH;
    match->draw = drawMatch;
    match->destroy = destroyObject;
    match->collideAction = collideActionMatch;
    match->use = useObject;
    return match;
}

short collideActionMatch(Object* self, Bomb* bomb)
{
    unlinkList(self->owner, self);
    setObject(bomb, self, 2);
    return 0;
}
