/*
 * Makes a match item in a random item room. On contact it moves out of its list into the touching
 * bomb, passed to setObject with 2.
 */
#include "game/match.h"

#include <new>

#include "game/bomb.h"
#include "game/objectowner.h"

Match* CreateMatch()
{
    Match* match = new (std::nothrow) Match;
    if (!match) return nullptr;
    placeItem(match);
    match->radius = 5.0f;
    match->type = MATCH;
    match->destroy = destroyObject;
    match->collideAction = collideActionMatch;
    match->use = useObject;
    return match;
}

short collideActionMatch(Object* self, Bomb* bomb)
{
    unlinkList(self->owner, self);
    setObject(bomb, self, 2);
    // Zero lets KeepDistance go on to the objects after this one.
    return 0;
}
