// random: the game's shared random sequence (maze generation, item layout and explosion
// particles). It yields exactly the C library's rand() sequence for the same seed, without the
// library's lock, and counts its draws so tests can check how many each step takes.
#pragma once

#include <cstdint>

constexpr int GAME_RAND_MAX = 2147483647;

void gameSrand(unsigned int seed);
int gameRand();
// A random fraction in [0, 1]: one draw divided by the largest draw.
double randomFraction();
// The next `count` fractions of the sequence into `out`, in order: the same values, and the same
// count of draws, as `count` calls of randomFraction, at a fraction of the cost per value.
void randomFractions(double* out, int count);
// Draws taken since start-up; only tests read it.
long gameRandCalls();

// The whole state of the sequence, so that work which must leave it untouched (the start-up
// warm-up) can put it back afterwards.
struct GameRandomState {
    std::int32_t state[31];
    int front;
    int rear;
    long calls;
};
GameRandomState saveGameRandom();
void restoreGameRandom(const GameRandomState& saved);
