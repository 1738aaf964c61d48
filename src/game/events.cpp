/*
 * Queues the game's outgoing events in the world's pending record, one capped list per kind plus
 * two counters. Everything is handed over together in one move.
 */
#include "game/events.h"

#include <utility>

#include "game/world.h"

namespace {

template <class T>
void keep(std::vector<T>& list, const T& event)
{
    if (list.size() < MAX_PENDING_EVENTS) list.push_back(event);
}

}  // namespace

void emitCue(const char* fileName)
{
    keep(world().pending.cues, fileName);
}

void emitBlast(const RoundBlast& blast)
{
    keep(world().pending.blasts, blast);
}

void emitPickup(const Pickup& pickup)
{
    keep(world().pending.pickups, pickup);
}

void emitDrawFound()
{
    world().pending.drawsFound++;
}

void emitRoundEnded()
{
    world().pending.roundsEnded++;
}

GameEvents takeEvents()
{
    GameEvents taken = std::move(world().pending);
    // Assigning a fresh record leaves every list empty and both counters at zero for the next
    // tick, whatever state the move left behind.
    world().pending = GameEvents{};
    return taken;
}
