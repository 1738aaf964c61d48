/*
 * gameClock answers with a held time first, then the clock given to setGameClock, then GLUT's
 * elapsed milliseconds.
 */
#include "clock.h"

#include <GL/glut.h>

#include <utility>

namespace {
std::function<int()> source;
bool held = false;
int heldMillis = 0;
}  // namespace

int gameClock()
{
    if (held) return heldMillis;
    return source ? source() : glutGet(GLUT_ELAPSED_TIME);
}

// Saves the outer hold so that nested clocks, destroyed in reverse order, each put back the one
// before.
HeldClock::HeldClock(int millis) : wasHeld_(held), previous_(heldMillis)
{
    held = true;
    heldMillis = millis;
}

HeldClock::~HeldClock()
{
    held = wasHeld_;
    heldMillis = previous_;
}

void setGameClock(std::function<int()> clock)
{
    source = std::move(clock);
}
