/*
 * Gives objects a do-nothing use action and places new items at the centre of a random room in a
 * ten-by-ten block that starts at room 3, drawing x and then z from the game's generator.
 */
#include "game/object.h"

#include "base/options.h"
#include "base/random.h"
#include "game/world.h"

void useObject(Object*) {}

namespace {

// Items land in the block of rooms 3 to 12 along each axis.
constexpr int ITEM_ROOMS_PER_SIDE = 10;
static_assert(ITEM_ROOMS_PER_SIDE * ITEM_ROOMS_PER_SIDE == MAX_ITEMS_OF_A_KIND,
              "the command line lets a round lay out as many of a kind as there are item rooms");

}  // namespace

void placeItem(Object* item)
{
    // For example, a draw of 7 puts x at (7 + 3.5) · 12.5 = 131.25.
    item->x = static_cast<float>((static_cast<float>(gameRand() % ITEM_ROOMS_PER_SIDE) + 3.5) * ROOM_SIZE);
    item->y = 0.0f;
    item->z = static_cast<float>((static_cast<float>(gameRand() % ITEM_ROOMS_PER_SIDE) + 3.5) * ROOM_SIZE);
}
