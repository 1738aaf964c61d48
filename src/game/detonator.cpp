/*
 * Makes the detonator item and gives it its contact and use actions, all decided by colour. A bomb
 * of the detonator's colour that touches it takes it out of its list into the bomb's holding, and
 * any other bomb that touches it sets off that bomb's opponent. Using it sets off whichever
 * player's bomb matches its colour.
 */
#include "game/detonator.h"

#include <new>

#include "game/bomb.h"
#include "game/objectowner.h"
#include "game/world.h"

bool sameColor(const Color& a, const Color& b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

Detonator* CreateDetonator(const float* color)
{
    Detonator* detonator = new (std::nothrow) Detonator;
    if (!detonator) return nullptr;
    // Placement draws twice from the game's generator, so the order in which items are created
    // shapes where later items land.
    placeItem(detonator);
    detonator->radius = 1.0f;
    detonator->type = DETONATOR;
    detonator->destroy = destroyObject;
    detonator->collideAction = collideActionDetonator;
    detonator->use = useDetonator;
    detonator->color = {color[0], color[1], color[2], 1.0f};
    detonator->size = 1.0f;
    return detonator;
}

short collideActionDetonator(Object* self, Bomb* bomb)
{
    Detonator* detonator = static_cast<Detonator*>(self);
    if (sameColor(detonator->color, bomb->color)) {
        unlinkList(self->owner, self);
        setObject(bomb, self, 1);
    } else {
        blowUp(otherBomb(bomb), true, BlastCause::Detonator);
    }
    // Always nonzero, so KeepDistance checks no further objects for this bomb in this pass.
    return 1;
}

void useDetonator(Object* self)
{
    Detonator* detonator = static_cast<Detonator*>(self);
    // Only the left bomb's colour is tested: a detonator matching neither bomb sets off the right
    // one.
    blowUp(sameColor(detonator->color, bombOf(LEFT_PLAYER)->color) ? bombOf(LEFT_PLAYER) : bombOf(RIGHT_PLAYER), true,
           BlastCause::Detonator);
}
