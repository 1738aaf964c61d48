#include "base/clock.h"

#include <chrono>
#include <utility>

namespace {
// The game's clock: its source set once by kablorMain, then held by the tick and paused by the
// screens. Read deep in the game from GLUT's idle, keyboard and display callbacks, which carry
// no pointer of ours.
std::function<int()> source;
bool held = false;
int heldMillis = 0;
bool paused = false;
int pausedAt = 0;     // the source's reading when the pause began
int pausedTotal = 0;  // the source's milliseconds spent in earlier pauses

// Without a clock handed in: milliseconds of the machine's steady clock since the first reading.
int steadyMillis()
{
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    return static_cast<int>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

int sourceClock()
{
    return source ? source() : steadyMillis();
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
