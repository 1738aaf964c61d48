#include "base/clock.h"

#include <GL/glut.h>

#include <utility>

namespace {
std::function<int()> source;
bool held = false;
int heldMillis = 0;
bool paused = false;
int pausedAt = 0;     // the source's reading when the pause began
int pausedTotal = 0;  // the source's milliseconds spent in earlier pauses

int sourceClock()
{
    return source ? source() : glutGet(GLUT_ELAPSED_TIME);
}
}  // namespace

int gameClock()
{
    if (held) return heldMillis;
    return (paused ? pausedAt : sourceClock()) - pausedTotal;
}

void pauseGameClock(bool pause)
{
    if (pause == paused) return;
    if (pause)
        pausedAt = sourceClock();
    else
        pausedTotal += sourceClock() - pausedAt;
    paused = pause;
}

bool gameClockPaused()
{
    return paused;
}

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
    // A new clock starts afresh, outside any pause.
    paused = false;
    pausedAt = 0;
    pausedTotal = 0;
}
