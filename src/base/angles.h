// angles: the circle's constant, named once for every turn, heading and spark of the game, and the
// short way round from one heading to another.
#pragma once

#include <cmath>

constexpr double PI = 3.14159265358979323846;

// The turn from heading `from` to heading `to` (degrees) the short way round: -180 to 180.
inline float angleBetween(float from, float to)
{
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}
