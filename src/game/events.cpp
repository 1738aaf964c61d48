#include "game/events.h"

#include <utility>

namespace {
GameEvents pending;
}  // namespace

void emitCue(const char* fileName)
{
    if (pending.cues.size() < MAX_PENDING_CUES) pending.cues.push_back(fileName);
}

GameEvents takeEvents()
{
    GameEvents taken = std::move(pending);
    pending = GameEvents{};
    return taken;
}
