/*
 * Holds the one World record and the wrappers over its shared random sequence, and merges batches
 * of events. world() builds the record on its first call. Every random wrapper reads or steps
 * world().random, so mazes, layouts and sparks all draw from one state. gameSrand reseeds that
 * state but keeps its running count of draws.
 */
#include "game/world.h"

#include <cmath>

#include "base/angles.h"

namespace {

// The camera's start point for a home: CAMERA_TRAIL behind it.
Sight sightFrom(Player player, const Home& home)
{
    // The heading is in degrees. Stepping back CAMERA_TRAIL along it from NEAR_HOME (6.25, 6.25,
    // heading 0) gives sin 0 = 0 and cos 0 = 1, so x stays 6.25 and z becomes 4.25. The start
    // point and the camera begin at the same place.
    const double heading = home.heading * PI / 180.0;
    const float x = static_cast<float>(home.x - CAMERA_TRAIL * std::sin(heading));
    const float z = static_cast<float>(home.z - CAMERA_TRAIL * std::cos(heading));
    return Sight{player, x, CAMERA_HEIGHT, z, x, CAMERA_HEIGHT, z, {}, {}};
}

}  // namespace

std::array<Sight, 2> firstSights()
{
    return {sightFrom(LEFT_PLAYER, FAR_HOME), sightFrom(RIGHT_PLAYER, NEAR_HOME)};
}

void GameEvents::add(GameEvents&& later)
{
    cues.insert(cues.end(), later.cues.begin(), later.cues.end());
    blasts.insert(blasts.end(), later.blasts.begin(), later.blasts.end());
    pickups.insert(pickups.end(), later.pickups.begin(), later.pickups.end());
    drawsFound += later.drawsFound;
    roundsEnded += later.roundsEnded;
}

World& world()
{
    static World theWorld;
    return theWorld;
}

void gameSrand(unsigned int seed)
{
    GameRandomState& random = world().random;
    // The seed resets the draws but not the count that gameRandCalls reports.
    const long calls = random.calls;
    random = seededGameRandom(seed);
    random.calls = calls;
}

int gameRand()
{
    return stepGameRandom(world().random);
}

double randomFraction()
{
    return static_cast<double>(gameRand()) / GAME_RAND_MAX;
}

void randomFractions(double* out, int count)
{
    fractionsOf(world().random, out, count);
}

void skipGameRandom(long count)
{
    skipDraws(world().random, count);
}

long gameRandCalls()
{
    return world().random.calls;
}

GameRandomState saveGameRandom()
{
    return world().random;
}

void restoreGameRandom(const GameRandomState& saved)
{
    world().random = saved;
}
