#include "clock.h"

#include <GL/glut.h>

#include <utility>

namespace {
std::function<int()> source;
}

int gameClock()
{
    return source ? source() : glutGet(GLUT_ELAPSED_TIME);
}

void setGameClock(std::function<int()> clock)
{
    source = std::move(clock);
}
