// angles: the circle's constant, named once for every turn, heading and spark of the game.
#pragma once

constexpr double PI = 3.14159265358979323846;
