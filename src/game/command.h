// command: what a player asks of their bomb for one tick, the one way into the game from outside
// it. Owns the record: the walk and the turn held (the bomb's motion bits) and the presses of the
// use key since the last tick. Keys and pads (input/), the network (net/), the tools and the
// tests fill one per player; the tick alone applies them (game/tick.h). A bomb the computer
// drives steers itself inside the tick (game/ai.h), and its walk and turn come from there.
#pragma once

#include <array>
#include <cstdint>

struct PlayerCommand {
    std::int8_t motion = 0;  // MOTION_FORWARD, MOTION_BACKWARD, MOTION_LEFT, MOTION_RIGHT held
    std::uint8_t uses = 0;   // presses of the use key: each sets off the carried detonator once
    bool operator==(const PlayerCommand& o) const { return motion == o.motion && uses == o.uses; }
};

// One tick's commands, by player (LEFT_PLAYER, RIGHT_PLAYER).
using TickCommands = std::array<PlayerCommand, 2>;

// The most presses of the use key that one command carries.
constexpr int MAX_USES_PER_TICK = 4;
