// clock: the game's one clock, in milliseconds since start-up. The game reads GLUT's elapsed
// time; tests put a clock of their own in its place. While the tick plays a long interval in
// steps, the clock reads the time of the step being played.
#pragma once

#include <functional>

int gameClock();
void setGameClock(std::function<int()> clock);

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
