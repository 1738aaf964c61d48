#include "game/events.h"

#include <utility>

#include "game/world.h"

void emitCue(const char* fileName)
{
    GameEvents& pending = world().pending;
    if (pending.cues.size() < MAX_PENDING_CUES) pending.cues.push_back(fileName);
}

GameEvents takeEvents()
{
    GameEvents taken = std::move(world().pending);
    world().pending = GameEvents{};
    return taken;
}
