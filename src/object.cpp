/*
 * Puts an item on the floor at a random spot; using an object does nothing.
 */
#include "object.h"

#include "random.h"

void useObject(Object*) {}

void placeItem(Object* item)
{
    // A draw of 0 gives (0 + 3.5) * 12.5 = 43.75 and a draw of 9 gives 156.25, so x and z each
    // take one of ten values 12.5 apart.
    item->x = static_cast<float>((static_cast<float>(gameRand() % 10) + 3.5) * 12.5);
    item->y = 0.0f;
    item->z = static_cast<float>((static_cast<float>(gameRand() % 10) + 3.5) * 12.5);
}
