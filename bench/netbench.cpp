// The network messages' share of a tick: the size of the world the host sends each tick, in play
// and during an explosion (two at once, the most a round has), and the cost of encoding it on the
// host and of reading it (every field checked) on the joining side; the size of the round sent
// at each round start and of an input. Prints the bytes per second each way at the host's
// sending rate (messages only; tools/netbench.sh measures the live link, headers included).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "net/wire.h"

namespace {

using Clock = std::chrono::steady_clock;

// The world of a round with the most items the game lays out: two detonators, 100 matches and
// 100 scissors; both bombs walking with lit fuses, one carrying a match.
NetRound fullRound()
{
    NetRound round;
    round.round = 1;
    round.sizeX = round.sizeY = 16;
    round.rooms.assign(256, 5);
    round.items.push_back({NET_DETONATOR, 3, 43.75f, 56.25f});
    round.items.push_back({NET_DETONATOR, 2, 156.25f, 43.75f});
    for (int i = 0; i < 200; ++i)
        round.items.push_back({i < 100 ? NET_MATCH : NET_SCISSORS, 0, 43.75f + 12.5f * (i % 10),
                               43.75f + 12.5f * ((i / 10) % 10)});
    return round;
}

NetState tickState(std::uint32_t sequence, int explosions)
{
    NetState state;
    state.sequence = sequence;
    state.sentAt = sequence * 15;
    state.round = 1;
    state.wallHeight = 8.0f;
    for (NetBomb& bomb : state.bombs) {
        bomb.x = 100.0f + static_cast<float>(sequence % 1000) * 0.01f;  // walks, inside the maze
        bomb.z = 80.0f;
        bomb.heading = 90.0f;
        bomb.fuse = 40.0f;
        bomb.fullFuse = 60;
        bomb.flags = NET_BOMB_BURNING | NET_BOMB_ENABLED | NET_BOMB_VISIBLE;
    }
    state.bombs[0].rightHand = 5;
    state.itemsInMaze.assign(202, true);
    state.itemsInMaze[5] = false;
    for (int i = 0; i < explosions; ++i) state.explosions.push_back({90.0f, 0.0f, 90.0f, 9.0f, 20.0f, 19.55f});
    return state;
}

struct Cost {
    double encodeMicros;
    double readMicros;
};

Cost measure(int explosions, int ticks)
{
    NetReceiver receiver;
    NetMessage message;
    const std::vector<std::uint8_t> round = encodeRound(fullRound());
    receiver.read(round.data(), round.size(), message);
    std::vector<double> encode, read;
    for (int i = 1; i <= ticks; ++i) {
        const NetState state = tickState(static_cast<std::uint32_t>(i), explosions);
        const auto t0 = Clock::now();
        const std::vector<std::uint8_t> bytes = encodeState(state);
        const auto t1 = Clock::now();
        const bool fine = receiver.read(bytes.data(), bytes.size(), message);
        const auto t2 = Clock::now();
        if (!fine) std::fprintf(stderr, "netbench: a state was refused\n");
        encode.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        read.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    std::sort(encode.begin(), encode.end());
    std::sort(read.begin(), read.end());
    return {encode[encode.size() / 2], read[read.size() / 2]};
}

}  // namespace

int main()
{
    constexpr double STATES_PER_SECOND = 1000.0 / 15.0;  // the host's most frequent sending
    const std::size_t roundBytes = encodeRound(fullRound()).size();
    const std::size_t inputBytes = encodeInput({1, 1, 0}).size();
    std::printf("round message: %zu bytes, once a round (202 items)\n", roundBytes);
    std::printf("input message: %zu bytes, every pass of the joining side's main loop\n", inputBytes);
    for (int explosions : {0, 2}) {
        const std::size_t bytes = encodeState(tickState(1, explosions)).size();
        const Cost cost = measure(explosions, 20000);
        std::printf("%s: state %zu bytes; host to joining side %.0f bytes/s of messages at %.0f "
                    "states a second; encode %.2f us, read %.2f us per state (median)\n",
                    explosions ? "two explosions" : "in play", bytes, bytes * STATES_PER_SECOND,
                    STATES_PER_SECOND, cost.encodeMicros, cost.readMicros);
    }
    return 0;
}
