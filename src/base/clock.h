// clock: the game's one clock, in milliseconds since start-up. Owns the clock's source, the
// pause and the held reading. The game hands in GLUT's elapsed time (without one handed in, the
// machine's steady clock counts from its first reading); tests put a clock of their own in its
// place. While the tick plays a long interval in
// steps, the clock reads the time of the step being played. While the game is paused the clock
// stands still, and after it goes on from where it stood: a pause takes no game time.
#pragma once

#include <functional>

int gameClock();
void setGameClock(std::function<int()> clock);

// Stops the game's clock (true) or lets it go on from where it stopped (false).
void pauseGameClock(bool paused);
bool gameClockPaused();

// The game's clock reads `millis` while this lives.
class HeldClock {
public:
    explicit HeldClock(int millis);
    ~HeldClock();
    HeldClock(const HeldClock&) = delete;
    HeldClock& operator=(const HeldClock&) = delete;

private:
    bool wasHeld_;
    int previous_;
};
